/*
 * Draws the assistant's icon buttons from vector outlines. Each paintButton hands an outline, an
 * inset and a stroke width to paintIcon, which scales a copy of the outline into the button and
 * paints it in the colour of the current state. SelectorButton takes no outline: it fills its
 * background and draws a dot from the state last given to setState.
 */
#include "IconButtons.h"

#include "BaseLookAndFeel.h"

namespace ry
{
namespace
{
// Unit-square icon outlines, built on first use and kept for the process.
const juce::Path& trianglePath()
{
    static const juce::Path path = [] {
        juce::Path p;
        // With sides of length 1 the triangle is equilateral: its height is √3/2, about 0.866.
        p.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 0.8660254f, 0.5f);
        // Rounding cuts the tips off and so shrinks the bounds; paintIcon scales by the real
        // bounds, so the icon still fits its area.
        return p.createPathWithRoundedCorners (0.25f);
    }();
    return path;
}

const juce::Path& crossPath()
{
    // Two open lines enclose no area, so this outline has to be stroked; a stroke width of 0 would
    // fill it and show nothing.
    static const juce::Path path = [] {
        juce::Path p;
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (1.0f, 1.0f);
        p.startNewSubPath (1.0f, 0.0f);
        p.lineTo (0.0f, 1.0f);
        return p;
    }();
    return path;
}

const juce::Path& copyPath()
{
    static const juce::Path path = [] {
        constexpr float r = 0.05f;
        constexpr float quarter = juce::MathConstants<float>::halfPi;
        juce::Path p;
        p.addRoundedRectangle (0.3f, 0.3f, 0.7f, 0.7f, r);
        // Only the back sheet's edge that the front one leaves in view.
        p.startNewSubPath (0.3f, 0.7f);
        p.lineTo (0.05f, 0.7f);
        // Arc angles run clockwise from twelve o'clock: this one goes from six to nine, (0.05,
        // 0.7) to (0, 0.65), joining the lines on either side.
        p.addCentredArc (0.05f, 0.65f, r, r, 0.0f, 2.0f * quarter, 3.0f * quarter);
        p.lineTo (0.0f, 0.05f);
        p.addCentredArc (0.05f, 0.05f, r, r, 0.0f, 3.0f * quarter, 4.0f * quarter);
        p.lineTo (0.65f, 0.0f);
        p.addCentredArc (0.65f, 0.05f, r, r, 0.0f, 0.0f, quarter);
        p.lineTo (0.7f, 0.3f);
        return p;
    }();
    return path;
}
} // namespace

AssistantButton::AssistantButton (const juce::String& name) : juce::Button (name)
{
    setRepaintsOnMouseActivity (true);
}

juce::Colour AssistantButton::iconColourFor (bool isHighlighted, bool isDown) const
{
    if (! isEnabled())
        return findColour (BaseLookAndFeel::iconColourId).withAlpha ((juce::uint8) 0x80);

    return findColour (isHighlighted || isDown ? BaseLookAndFeel::iconHighlightColourId : BaseLookAndFeel::iconColourId);
}

void AssistantButton::paintIcon (juce::Graphics& g, const juce::Path& unitPath, int inset, float strokeWidth, bool isHighlighted,
                                 bool isDown)
{
    // The outlines are shared by all buttons, so the scaling works on a copy.
    auto path = unitPath;
    const auto area = getLocalBounds().reduced (inset).toFloat();
    const auto box = path.getBounds();

    // An empty area or outline would give a scale of zero or a division by zero. Otherwise
    // proportions are kept: a 40 x 20 button with inset 2 leaves 36 x 16, and a square icon
    // becomes 16 x 16 in its middle.
    if (area.getWidth() > 0 && area.getHeight() > 0 && box.getWidth() > 0 && box.getHeight() > 0)
        path.applyTransform (path.getTransformToScaleToFit (area, true));

    g.setColour (iconColourFor (isHighlighted && isEnabled(), isDown && isEnabled()));

    // Scaling comes before stroking, so the stroke width is in pixels whatever the button's size.
    if (strokeWidth <= 0.0f)
        g.fillPath (path);
    else
        g.strokePath (path, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

PostButton::PostButton() : AssistantButton ("POST") {}

void PostButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    paintIcon (g, trianglePath(), inset, 0.0f, isHighlighted, isDown);
}

ExitButton::ExitButton (int insetPixels) : AssistantButton ("EXIT"), inset (insetPixels) {}

void ExitButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    paintIcon (g, crossPath(), inset, 2.0f, isHighlighted, isDown);
}

CopyButton::CopyButton (int insetPixels) : AssistantButton ("COPY"), inset (insetPixels) {}

void CopyButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    paintIcon (g, copyPath(), inset, 1.0f, isHighlighted, isDown);
}

SelectorButton::SelectorButton() : AssistantButton ("SELECTOR")
{
    setColour (BaseLookAndFeel::iconColourId, juce::Colour (0xff000000));
}

void SelectorButton::setState (int newState)
{
    if (newState == state)
        return;

    state = newState;
    repaint();
}

void SelectorButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.fillAll (findColour (BaseLookAndFeel::selectorBackgroundColourId));
    if (! isEnabled())
        return;

    switch (state)
    {
    case 0:
        g.setColour (findColour (BaseLookAndFeel::iconColourId));
        break;
    case 1:
        g.setColour (findColour (BaseLookAndFeel::iconHighlightColourId));
        break;
    case 2:
        g.setColour (findColour (BaseLookAndFeel::iconHighlightColourId).withAlpha ((juce::uint8) 0x59));
        break;
    // A state outside 0 to 2 shows the background alone.
    default:
        return;
    }

    // The dot's diameter is a third of the shorter side: 24 x 18 gives 6, placed at (9, 6).
    const int d = std::min (getWidth(), getHeight()) / 3;
    g.fillEllipse ((float) ((getWidth() - d) / 2), (float) ((getHeight() - d) / 2), (float) d, (float) d);
}
} // namespace ry
