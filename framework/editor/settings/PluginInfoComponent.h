#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The product logo. Its one recolourable colour follows the scheme's text colour;
    its tooltip names the product and version. Message thread. */
class PluginInfoComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** svgData/svgSize: the logo drawing; recolour: the colour in the drawing that
        takes the text colour (opaque black in the stored logos). tooltip e.g.
        "Orvane Altivo version 1.15.6 Intel". */
    PluginInfoComponent (const void* svgData, size_t svgSize, juce::Colour recolour, const juce::String& tooltip);
    ~PluginInfoComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    /** The colour the drawing now has where the text colour goes. */
    juce::Colour getCurrentLogoColour() const noexcept { return logoColour; }

    /** "<display name> version <version> Intel". */
    static juce::String tooltipFor (const juce::String& displayName, const juce::String& version);

private:
    std::unique_ptr<juce::Drawable> drawing;
    juce::Colour logoColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginInfoComponent)
};
