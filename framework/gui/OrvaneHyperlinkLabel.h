#pragma once

#include "gui/OrvaneLabel.h"

/** Shows a web address, underlined, and opens it on a click through UrlLauncher
    (which refuses anything but http and https addresses with a host). */
class OrvaneHyperlinkLabel : public OrvaneLabel
{
public:
    OrvaneHyperlinkLabel (const juce::URL& url, const juce::String& nameOfComponent, const juce::String& text,
                          OrvaneParameterFloat* uiScale);
    ~OrvaneHyperlinkLabel() override;

    /** The address shown and opened; the owner replaces it and repaints. */
    juce::URL url;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool hovered = false;
};
