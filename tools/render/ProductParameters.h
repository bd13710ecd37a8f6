#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The parameters of one of this project's own plug-ins as its processor has them,
    read through the product factory its binary exports: identifier, name, unit,
    plain range and default, in the processor's order. A VST3 host sees only hashed
    identifiers, texts and normalised values; an LV2 host sees plain ranges in the
    order of their URIs and no units. This table is what both bundles of a product
    share, so the tool shows and takes parameters the same through either. Main thread. */
namespace ProductParameters
{
struct Entry
{
    juce::String identifier, name, unit;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f, skew = 1.0f;
    juce::StringArray choices; // a discrete parameter's texts, for the values minimum, minimum + 1, …
    bool isSwitch = false;
};

/** The table of the plug-in binary in a ".vst3" or ".lv2" bundle folder; empty when
    the binary exports no product factory that describes its parameters (a plug-in
    from elsewhere). The binary stays loaded for the rest of the process, as it does
    in the host that loads it next. */
std::vector<Entry> read (const juce::File& bundle);
} // namespace ProductParameters
