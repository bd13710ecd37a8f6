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

    /** What the component shows: its text rendered into an image, an image it was given,
        or the logo drawing (the mode it is built in). */
    enum Mode
    {
        textMode = 1,
        imageMode = 2,
        drawingMode = 3
    };

    /** Shows text in font (its height is scaled to the component) in the text colour,
        rendered at the display's scale whenever the size changes. */
    void showText (const juce::String& text, const juce::Font& font);
    /** Shows image scaled over the whole component. */
    void showImage (const juce::Image& image);
    Mode getMode() const noexcept { return mode; }

    /** The width that keeps the content's proportions at height: the drawing's or the
        image's aspect (300 without an image), or the text's width in its font at that
        height times the display scale. */
    int getPreferredWidth (int height) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** The colour the drawing now has where the text colour goes. */
    juce::Colour getCurrentLogoColour() const noexcept { return logoColour; }

    /** "<display name> version <version> Intel". */
    static juce::String tooltipFor (const juce::String& displayName, const juce::String& version);

private:
    void renderText();

    std::unique_ptr<juce::Drawable> drawing;
    juce::Colour logoColour;
    Mode mode = drawingMode;
    juce::Image image;
    juce::String text;
    juce::Font textFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginInfoComponent)
};
