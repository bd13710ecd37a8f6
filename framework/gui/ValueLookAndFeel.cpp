/*
 * Dresses value read-outs by answering JUCE's drawing, font and size requests; the fonts it
 * returns all come from one typeface held by the object, resized per request. The popup size and
 * combo box overrides add only the popup font or the background fill and pass the rest to static
 * helpers, which need no instance. Combo box text follows the UI scale, while popup text keeps a
 * fixed height.
 */
#include "gui/ValueLookAndFeel.h"
#include "gui/OrvaneFonts.h"
#include "gui/WidgetDrawing.h"

using WidgetDrawing::snap;

// The scale parameter is kept as a plain pointer and read at each getComboBoxFont call, so it must
// outlive this object.
ValueLookAndFeel::ValueLookAndFeel (OrvaneParameterFloat* uiScaleParameter)
    : valueDisplayTypeface (OrvaneFonts::getValueDisplay()), uiScale (uiScaleParameter)
{
}

juce::Path ValueLookAndFeel::makeDotTickShape (float height)
{
    juce::Path path;
    // Two empty sub-paths keep the bounds at least the unit square, so a box that
    // scales the shape to fit draws a centred dot.
    path.startNewSubPath (-0.5f, -0.5f);
    path.startNewSubPath (0.5f, 0.5f);
    // Centred on the origin: height 1 gives a dot 0.4 across. Above height 2.5 the dot outgrows
    // the unit square and sets the bounds itself.
    path.addEllipse (-0.2f * height, -0.2f * height, 0.4f * height, 0.4f * height);
    return path;
}

juce::Path ValueLookAndFeel::getTickShape (float height)
{
    return makeDotTickShape (height);
}

juce::Font ValueLookAndFeel::getPopupMenuFont()
{
    return valueDisplayTypeface.withHeight (18.0f);
}

void ValueLookAndFeel::idealPopupMenuItemSize (juce::Font font, const juce::String& text, bool isSeparator,
                                               int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    if (standardMenuItemHeight > 0)
    {
        // A standard height of 20 gives an item 30 high and caps the font at 30. The font is a
        // by-value copy, so the caller's keeps its size.
        const auto h = 1.5f * static_cast<float> (standardMenuItemHeight);
        if (font.getHeight() > h)
            font.setHeight (h);
        idealHeight = static_cast<int> (h);
    }
    else
    {
        idealHeight = static_cast<int> (std::nearbyint (font.getHeight() * 1.5f));
    }

    // Measured after the cap, so the width belongs to the font as shrunk. Text 40.2 wide in an
    // item 27 high gives 41 + 54 = 95.
    idealWidth = static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + 2 * idealHeight;
}

void ValueLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                  int& idealWidth, int& idealHeight)
{
    idealPopupMenuItemSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void ValueLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                                     int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    drawBracketedComboBox (g, width, height, buttonX, buttonY, buttonW, buttonH, box);
}

void ValueLookAndFeel::drawBracketedComboBox (juce::Graphics& g, int width, int height, int buttonX, int buttonY, int buttonW,
                                              int buttonH, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    WidgetDrawing::strokeThin (g, WidgetDrawing::makeFaceBrackets (static_cast<float> (width), static_cast<float> (height)));

    const auto bx = static_cast<float> (buttonX);
    const auto by = static_cast<float> (buttonY);
    const auto bw = static_cast<float> (buttonW);
    const auto bh = static_cast<float> (buttonH);
    // Both ends share this height, so the chevron stays level: in a button 16 high at y 0 they lie
    // near 6 and the tip near 10, pointing down.
    const auto ya = snap (by + 0.375f * bh);
    juce::Path chevron;
    chevron.startNewSubPath (snap (bx + 0.25f * bw), ya);
    chevron.lineTo (snap (bx + 0.5f * bw), snap (by + 0.625f * bh));
    chevron.lineTo (snap (bx + 0.75f * bw), ya);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    WidgetDrawing::strokeThin (g, chevron, 0.5f);
}

juce::Font ValueLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return valueDisplayTypeface.withHeight (14.0f * WidgetDrawing::scaleOf (uiScale));
}

juce::Font ValueLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's own font counts: a 14-high font in a label 12 high comes back
    // as 12.
    return valueDisplayTypeface.withHeight (juce::jmin (static_cast<float> (label.getHeight()), label.getFont().getHeight()));
}
