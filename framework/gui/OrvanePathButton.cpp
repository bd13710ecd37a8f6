/*
 * Fits an icon path into the button on each resize and paints the stored result, so painting does
 * no geometry work. The two variants share the fitting and the active flag and differ in how they
 * draw the path.
 */
#include "gui/OrvanePathButton.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

OrvanePathButton::OrvanePathButton (const juce::Path& path, int marginPixels, OrvaneParameterFloat* uiScaleParameter)
    : juce::Button ({}), sourcePath (path), margin (marginPixels), uiScale (uiScaleParameter)
{
    // Transparent by default, so the fillAll in both paintButton methods shows nothing until a
    // caller sets this ID.
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
}

void OrvanePathButton::setActive (bool shouldBeActive)
{
    if (active != shouldBeActive)
    {
        active = shouldBeActive;
        repaint();
    }
}

void OrvanePathButton::resized()
{
    // The scaled margin is rounded down: 3 at scale 1.5 gives 4. A new scale takes effect at the
    // next resize.
    const auto p = static_cast<int> (std::floor (static_cast<float> (margin) * WidgetDrawing::scaleOf (uiScale)));
    const auto area = juce::Rectangle<int> (p, p, getWidth() - 2 * p, getHeight() - 2 * p).toFloat();
    const auto bounds = sourcePath.getBounds();
    // Starting again from the untouched source keeps repeated resizes from accumulating. Without
    // room, or with a flat path, the icon keeps its source size.
    fittedPath = sourcePath;

    if (area.getWidth() > 0 && area.getHeight() > 0 && bounds.getWidth() > 0 && bounds.getHeight() > 0)
        fittedPath.applyTransform (sourcePath.getTransformToScaleToFit (area, true));
}

void OrvaneClosedPathButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));
    g.setColour (findColour (active ? OrvaneLookAndFeel::accentColourId : OrvaneLookAndFeel::backgroundColourId));
    g.fillPath (fittedPath);
    g.setColour (findColour (active ? OrvaneLookAndFeel::accentColourId : OrvaneLookAndFeel::controlTextColourId));
    WidgetDrawing::strokeThin (g, fittedPath);
}

void OrvaneOpenPathButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));
    g.setColour (findColour (OrvaneLookAndFeel::controlTextColourId));
    g.strokePath (fittedPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
