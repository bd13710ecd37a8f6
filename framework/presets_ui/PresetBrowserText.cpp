/*
 * Turns preset data into display strings; the results depend on the arguments alone, with text
 * widths supplied by the caller's measure function.
 */
#include "PresetBrowserText.h"

namespace PresetBrowserText
{
juce::String capitaliseWords (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, " ", "\"");

    // Empty tokens stand for repeated spaces and must stay for the join to restore them. A quoted
    // token begins with its quote, so "deep BASS" in quotes becomes "deep bass".
    for (auto& token : tokens)
        if (token.isNotEmpty())
            token = token.substring (0, 1).toUpperCase() + token.substring (1).toLowerCase();

    return tokens.joinIntoString (" ");
}

juce::String formatPresetCount (int count)
{
    if (count <= 999)
        return juce::String (count);
    // For example, 12345 becomes 12.3K.
    if (count <= 999999)
        return juce::String ((float) count * 0.001f, 1) + "K";
    if (count <= 999999999)
        return juce::String ((float) count * 0.000001f, 1) + "M";
    return "A LOT";
}

juce::String resultsCaption (int numResults, bool anyFilterActive)
{
    // One preset reads as one in both captions, not only in the filtered one.
    const auto counted = juce::String (numResults) + (numResults == 1 ? " PRESET" : " PRESETS");
    return anyFilterActive ? counted + " MATCHING CRITERIA" : counted;
}

juce::String authorAddressText (const juce::URL& url)
{
    return url.getDomain().isEmpty() ? juce::String() : url.toString (true);
}

TagSummary summariseTags (const juce::StringArray& tags, int availableWidth,
                          const std::function<int (const juce::String&)>& measure)
{
    TagSummary summary;
    const auto n = tags.size();

    for (int i = 0; i < n; ++i)
    {
        if (i > 0)
            summary.tooltip << ", ";
        summary.tooltip << tags[i];

        // A later candidate can be narrower, because the last one drops the suffix: "Bass + 1
        // more" has 13 characters, "Bass, Pad" only 9. Hence no early exit when one does not fit.
        const auto candidate = i == n - 1 ? summary.tooltip : summary.tooltip + " + " + juce::String (n - 1 - i) + " more";
        if (availableWidth >= measure (candidate))
            summary.shown = candidate;
    }

    return summary;
}
} // namespace PresetBrowserText
