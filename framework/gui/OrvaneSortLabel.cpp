/*
 * Draws a column title whose look follows its text and sortState. resized fits a copy of the icon
 * into the bounds, and paint draws that copy first, then the text and, for states 1 and 2, a
 * triangle beside it. With an empty text the icon itself shows the sort state, filled when it is
 * not 0 and stroked otherwise.
 */
#include "gui/OrvaneSortLabel.h"
#include "gui/LabelTextWidth.h"
#include "gui/OrvaneLookAndFeel.h"

OrvaneSortLabel::OrvaneSortLabel (const juce::String& nameOfComponent, const juce::String& text,
                                  OrvaneParameterFloat* uiScaleParameter, const juce::Path& icon)
    : OrvaneLabel (nameOfComponent, text, uiScaleParameter), iconPath (icon)
{
}

OrvaneSortLabel::~OrvaneSortLabel()
{
    setLookAndFeel (nullptr);
}

void OrvaneSortLabel::resized()
{
    OrvaneLabel::resized();
    // Start again from the untouched icon, so that repeated resizes do not stack their scaling.
    fittedIconPath = iconPath;

    const auto w = getWidth(), h = getHeight();
    // A 100 x 20 label with text keeps a 12 x 12 square at (4, 4) for the icon; without text the
    // icon gets the centred 20 x 20 square at x = 40.
    const auto area = getText().isNotEmpty()
                          ? juce::Rectangle<int> (4, 4, juce::jmax (0, juce::jmin (w, h) - 8), juce::jmax (0, h - 8))
                          : juce::Rectangle<int> ((w - h) / 2, 0, h, h);
    const auto bounds = iconPath.getBounds();

    // An icon without width or height, such as a single straight line, cannot be scaled to fit and
    // stays as it was given.
    if (area.getWidth() > 0 && area.getHeight() > 0 && bounds.getWidth() > 0 && bounds.getHeight() > 0)
        fittedIconPath.applyTransform (iconPath.getTransformToScaleToFit (area.toFloat(), true));
}

void OrvaneSortLabel::paint (juce::Graphics& g)
{
    g.setColour (findColour (OrvaneLookAndFeel::textColourId).withAlpha (static_cast<juce::uint8> (0x1a)));
    g.fillRect (getLocalBounds());

    if (getText().isEmpty() && sortState != 0)
    {
        g.setColour (findColour (OrvaneLookAndFeel::accentColourId));
        g.fillPath (fittedIconPath);
    }
    else
    {
        g.setColour (findColour (OrvaneLookAndFeel::controlTextColourId));
        g.strokePath (fittedIconPath, juce::PathStrokeType (1.0f));
    }

    if (getText().isEmpty())
        return;

    g.setFont (getLookAndFeel().getLabelFont (*this));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, false);

    if (sortState != 1 && sortState != 2)
        return;

    const auto s = getScale();
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto J = std::floor (7.0f * s);
    const auto N = std::floor (14.0f * s);
    // The text is centred, so it ends at (w + text width) / 2 and the triangle starts 4 scaled
    // pixels after it. At scale 1, with w = 100, h = 20 and a 40 pixel text, x is 74, yTop 7 and
    // yBottom 14.
    const auto x = std::floor ((w + static_cast<float> (getLabelTextWidth (*this))) * 0.5f + 4.0f * s);
    const auto yTop = std::floor (s + (h - J) * 0.5f);
    const auto yBottom = std::floor (s + (h + J) * 0.5f);
    const auto halfN = static_cast<float> (static_cast<int> (N) / 2);

    juce::Path triangle;
    // State 2 points down, state 1 up.
    if (sortState == 2)
        triangle.addTriangle (x, yTop, x + N, yTop, x + halfN, yBottom);
    else
        triangle.addTriangle (x, yBottom, x + N, yBottom, x + halfN, yTop);

    g.setColour (findColour (OrvaneLookAndFeel::textColourId));
    g.fillPath (triangle);
}
