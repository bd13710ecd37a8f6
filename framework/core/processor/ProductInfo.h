#pragma once

#include <juce_core/juce_core.h>

/** What identifies one product build: its folder name, the name shown to users,
    the four-character code that marks its states and presets, its version, the
    size its editor is designed at (scale 1, in pixels) and the codes it was built
    with before, which its stored presets and states may still carry. A product's own
    build fills it from orvane_add_plugin (see ProductIdentity.h). */
struct ProductInfo
{
    juce::String folderName;
    juce::String displayName;
    juce::String code;
    juce::String version;
    int designWidth = 0;
    int designHeight = 0;
    juce::StringArray earlierCodes {};

    /** The code this build writes, or one it was built with before. */
    bool acceptsCode (const juce::String& storedCode) const { return storedCode == code || earlierCodes.contains (storedCode); }
};
