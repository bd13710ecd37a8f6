#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ry
{
/** The assistant service's markdown as the message views show it, in two pure steps:
    markdown to a small display markup, and the markup to styled runs. Bold is the only
    emphasis shown; links and images stay as inert text tokens ("[[address|text]]",
    "{{address}}"), since nothing is ever opened from the service's text. */
namespace MarkdownMarkup
{
struct Run
{
    juce::String text;
    bool bold = false;

    bool operator== (const Run& other) const { return text == other.text && bold == other.bold; }
};

/** Markdown to display markup: bullets "* " and "+ " become "- ", images "{{address}}",
    links and autolinks "[[address|text]]" and "[[address]]", a table's header row gets
    "^" for "|" and loses its separator row, "**"/"__" become "*" (bold) and single "*"
    "_" (italic, shown plain). A "*" or "_" inside a word, between blanks, or escaped
    with a backslash is text. */
juce::String convertFromMarkdown (juce::String markdown);

/** Removes emphasis markers and "<c…>" tags, and restores the literal "*" and "_" that
    the conversion protected. */
juce::String stripMarkup (juce::String text);

/** Display markup to runs: headings bold, numbered and bullet items with a tab after
    their mark, "\\\\" as a line break in a plain line, "*…*" bold; lines joined by "\n". */
std::vector<Run> runsFromMarkup (const juce::String& markup);
} // namespace MarkdownMarkup
} // namespace ry
