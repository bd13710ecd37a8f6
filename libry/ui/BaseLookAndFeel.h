#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The assistant's look-and-feel as the pages see it: its two text fonts and its own
    colour identifiers. A component reaches the fonts by casting its look-and-feel to
    this class, without knowing the concrete one. Message thread only. */
class BaseLookAndFeel : public juce::LookAndFeel_V3
{
public:
    enum ColourIds
    {
        chatBackgroundColourId = 0x2000000,
        errorColourId = 0x2000003,
        conversationBackgroundColourId = 0x2000004,
        messageTextColourId = 0x2000005,
        promptBackgroundColourId = 0x2000006,
        tableTrackColourId = 0x2000007,
        presetUnselectedTextColourId = 0x2000008,
        presetSelectedTextColourId = 0x2000009,
        viewportShadeColourId = 0x200000a,
        viewportBackgroundColourId = 0x200000b,
        selectorBackgroundColourId = 0x200000c,
        iconColourId = 0x200000d,
        iconHighlightColourId = 0x200000e,
        logoColourId = 0x200000f,
        logoAccentColourId = 0x2000010,
        rotatingLogoColourId = 0x2000013,
        sortFieldColourId = 0x2000014,
        tableTextColourId = 0x2000015,
        datasetBackgroundColourId = 0x2000016,
        loginBackgroundColourId = 0x2000017,
        treeNodeColourId = 0x2000018,
        treeBranchColourId = 0x2000019
    };

    /** The regular text face, at JUCE's default height: copy it and set a height. */
    virtual const juce::Font& getFont() const = 0;
    /** The bold text face, likewise. */
    virtual const juce::Font& getBoldFont() const = 0;
    /** A face of pictographs (a brain, a weight lifter, a writing hand) that draws them
        as outlines wherever the system has no font of its own for them, likewise. */
    virtual const juce::Font& getSymbolFont() const = 0;
};
} // namespace ry
