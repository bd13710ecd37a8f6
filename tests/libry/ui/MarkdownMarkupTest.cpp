#include <MarkdownMarkup.h>

#include <gtest/gtest.h>

using ry::MarkdownMarkup::Run;

namespace
{
const juce::String bullet = juce::String::fromUTF8 ("\xe2\x80\xa2") + "\t";

juce::String describe (const std::vector<Run>& runs)
{
    juce::String s;

    for (auto& r : runs)
        s << (r.bold ? "B[" : "R[") << r.text << "]";

    return s;
}

juce::String shown (const char* markdown)
{
    return describe (ry::MarkdownMarkup::runsFromMarkup (ry::MarkdownMarkup::convertFromMarkdown (markdown)));
}
} // namespace

TEST (Markdown, EachConstructShowsAsItsRuns)
{
    struct Case
    {
        const char* markdown;
        const char* runs;
    };
    const Case cases[] = {
        { "", "" },
        { "plain text", "R[plain text]" },
        { "a **bold** word", "R[a ]B[bold]R[ word]" },
        { "a __bold__ word", "R[a ]B[bold]R[ word]" },
        { "an *italic* and _italic_ word", "R[an italic and italic word]" },
        { "****", "" },
        { "one *unmatched", "R[one unmatched]" },
        // Inside words, between blanks and escaped, "*" and "_" are text.
        { "raise band_gain and low_shelf_freq", "R[raise band_gain and low_shelf_freq]" },
        { "2 * 3 = 6", "R[2 * 3 = 6]" },
        { "a \\*literal\\* star", "R[a *literal* star]" },
        { "**band_gain** up", "B[band_gain]R[ up]" },
        // Lists: bullets of every marker, flattened; numbers keep their digits.
        { "* first\n+ second\n  - nested",
          "R[\xe2\x80\xa2\t]R[first]R[\n]R[\xe2\x80\xa2\t]R[second]R[\n]R[\xe2\x80\xa2\t]R[nested]" },
        { "text - not a list", "R[text - not a list]" },
        { "12. twelfth **step**", "R[12.\t]R[twelfth ]B[step]" },
        { "version 1.2. notes", "R[version 1.2. notes]" },
        // Headings of every level look alike; "#" without a space is text.
        { "# Title\n##### Small", "B[Title]R[\n]B[Small]" },
        { "#tag", "R[#tag]" },
        // Two backslashes break a plain line.
        { "left\\\\right", "R[left\nright]" },
        // Links, images and autolinks are inert tokens.
        { "see [the guide](https://x.test/a_b) and [more](https://y.test)",
          "R[see [[https://x.test/a_b|the guide]] and [[https://y.test|more]]]" },
        { "![alt](https://x.test/i.png)next", "R[{{https://x.test/i.png}}next]" },
        { "go <https://x.test/p> now", "R[go [[https://x.test/p]] now]" },
        { "a < b then <https://x.test>", "R[a < b then <https://x.test>]" },
        { "strip <color=red>this</c> tag", "R[strip this tag]" },
        // Tables: the header row gets "^", its separator row goes, body rows stay.
        { "| a | b |\n|---|---|\n| 1 | 2 |", "R[^ a ^ b ^]R[\n]R[| 1 | 2 |]" },
        { "| a | b |\n|:--|---|\n| 1 | 2 |", "R[| a | b |]R[\n]R[|:--|---|]R[\n]R[| 1 | 2 |]" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.markdown);
        EXPECT_EQ (shown (c.markdown), juce::String::fromUTF8 (c.runs));
    }
}

TEST (Markdown, LineBreaksOfEveryKindSplitLinesAndATrailingOneLeavesAnEmptyLast)
{
    EXPECT_EQ (ry::MarkdownMarkup::convertFromMarkdown ("a\r\nb\rc\n"), "a\nb\nc\n");
    EXPECT_EQ (shown ("a\r\nb"), "R[a]R[\n]R[b]");
}
