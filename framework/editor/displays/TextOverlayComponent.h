#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A caption over a display, such as "BYPASSED" while processing is off: a wash of
    the background colour at half opacity and the text centred in the alert-window
    font at height 40. Message thread. */
class TextOverlayComponent : public juce::Component
{
public:
    explicit TextOverlayComponent (const juce::String& captionText);

    void paint (juce::Graphics&) override;
    void lookAndFeelChanged() override { repaint(); }

    const juce::String text;
    float opacity = 0.5f;
};
