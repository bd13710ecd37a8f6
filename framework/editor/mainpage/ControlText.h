#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The three texts of a page's button: its component name (what hosts, tests and the
    tour know it by), its caption and its tooltip. Pages keep them in tables. An empty
    caption leaves the button's own text. Message thread. */
struct ControlText
{
    const char* name;
    const char* caption;
    const char* tooltip;

    void applyTo (juce::Button& button) const
    {
        button.setName (juce::String::fromUTF8 (name));
        if (caption != nullptr && *caption != 0)
            button.setButtonText (juce::String::fromUTF8 (caption));
        button.setTooltip (juce::String::fromUTF8 (tooltip));
    }
};
