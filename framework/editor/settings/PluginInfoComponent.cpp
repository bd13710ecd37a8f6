/*
 * Shows a vector logo, a given image or a line of text, as mode selects. It starts with the
 * drawing; showText and showImage switch the mode, and no method switches back. Text is rendered
 * into the same image member that showImage fills, so paint has two paths: stretch the image over
 * the bounds, or recolour the drawing and draw it.
 */
#include "PluginInfoComponent.h"

#include <editor/displays/DisplaySurface.h>
#include <gui/OrvaneLookAndFeel.h>

// JUCE returns null for data it cannot read as a drawing, which is why getPreferredWidth and paint
// test the pointer.
PluginInfoComponent::PluginInfoComponent (const void* svgData, size_t svgSize, juce::Colour recolour, const juce::String& tooltip)
    : drawing (juce::Drawable::createFromImageData (svgData, svgSize)), logoColour (recolour)
{
    setTooltip (tooltip);
}

PluginInfoComponent::~PluginInfoComponent() = default;

juce::String PluginInfoComponent::tooltipFor (const juce::String& displayName, const juce::String& version)
{
    return displayName + " version " + version + " Intel";
}

void PluginInfoComponent::showText (const juce::String& newText, const juce::Font& font)
{
    mode = textMode;
    text = newText;
    textFont = font;
    // Reads the text and font stored just above. If the component has no size yet this leaves an
    // empty image, and resized renders the text later.
    renderText();
}

void PluginInfoComponent::showImage (const juce::Image& newImage)
{
    mode = imageMode;
    image = newImage;
    repaint();
}

int PluginInfoComponent::getPreferredWidth (int height) const
{
    const auto h = static_cast<float> (height);
    switch (mode)
    {
    case drawingMode:
    {
        if (drawing == nullptr)
            return 1;
        const auto bounds = drawing->getDrawableBounds();
        // A drawing 300 wide and 100 high gives 300 * 40 / 100 = 120 at height 40. A flat one
        // gives 1 instead of dividing by zero.
        return bounds.getHeight() > 0.0f ? static_cast<int> (bounds.getWidth() * h / bounds.getHeight()) : 1;
    }
    case imageMode:
        return image.isValid()
                   ? static_cast<int> (static_cast<float> (image.getWidth()) * h / static_cast<float> (image.getHeight()))
                   : 300;
    case textMode:
        return static_cast<int> (
            std::ceil (textFont.withHeight (h * DisplaySurface::desktopScaleFor (*this)).getStringWidthFloat (text)));
    }
    return 1;
}

void PluginInfoComponent::renderText()
{
    // Rendered at the display's pixel density so the text stays sharp when the image is
    // drawn back over the component's bounds.
    const auto scale = DisplaySurface::desktopScaleFor (*this);
    const auto w = juce::roundToInt (static_cast<float> (getWidth()) * scale);
    const auto h = juce::roundToInt (static_cast<float> (getHeight()) * scale);
    if (w <= 0 || h <= 0)
    {
        // Dropping the old image makes paint draw nothing until a later resize gives the component
        // an area.
        image = {};
        return;
    }
    image = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (findColour (OrvaneLookAndFeel::textColourId));
    // The height stored in the font is replaced by the image's: a 200 x 20 component at scale 2
    // gets a 400 x 40 image with text 40 pixels high.
    g.setFont (textFont.withHeight (static_cast<float> (h)));
    g.drawText (text, image.getBounds(), juce::Justification::centred, false);
    repaint();
}

void PluginInfoComponent::resized()
{
    if (mode == textMode)
        renderText();
    repaint();
}

void PluginInfoComponent::lookAndFeelChanged()
{
    // The text colour is baked into the image, so a new scheme needs a new rendering. The drawing
    // needs none, since paint looks up the colour each time.
    if (mode == textMode)
        renderText();
}

void PluginInfoComponent::paint (juce::Graphics& g)
{
    if (mode != drawingMode)
    {
        if (image.isValid())
            g.drawImage (image, getLocalBounds().toFloat());
        return;
    }
    if (drawing == nullptr)
        return;
    // The drawing keeps the colour it was last given, so the next scheme change must
    // look for that colour, not the one in the stored data.
    const auto textColour = findColour (OrvaneLookAndFeel::textColourId);
    // The call reports whether it found the colour. Moving logoColour on only then keeps it at the
    // value the next search needs.
    if (drawing->replaceColour (logoColour, textColour))
        logoColour = textColour;
    drawing->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
