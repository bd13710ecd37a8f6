#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Texts the preset browser computes from data; pure functions, any thread. */
namespace PresetBrowserText
{
/** First character of each space-separated token upper case, the rest lower case;
    a section between double quotes stays one token, and repeated spaces survive. */
juce::String capitaliseWords (const juce::String& text);

/** A bank tile's preset count: up to 999 as is, then "1.0K" .. "1000.0K", "1.0M"
    .. and "A LOT" above 999,999,999 (one decimal of the single-precision value). */
juce::String formatPresetCount (int count);

/** The caption above the results: "n PRESETS", or with a browse filter active
    "n PRESETS MATCHING CRITERIA"; "PRESET" in the singular for one. */
juce::String resultsCaption (int numResults, bool anyFilterActive);

/** The author's address as shown and edited: empty when it names no host (an empty
    address reads back from a preset file as "http://"). */
juce::String authorAddressText (const juce::URL& url);

struct TagSummary
{
    juce::String shown;   ///< what fits in the line (possibly empty)
    juce::String tooltip; ///< every tag, joined by ", "
};

/** The longest-fitting of "a", "a, b + 1 more" .. candidates: every candidate is
    tried and the last one whose width (by measure) is at most availableWidth wins. */
TagSummary summariseTags (const juce::StringArray& tags, int availableWidth,
                          const std::function<int (const juce::String&)>& measure);
} // namespace PresetBrowserText
