/*
 * Paints the panel in two passes around the scrolled content: paint lays background, gradient and
 * active tree beneath it, paintOverChildren masks and fades it at the top and bottom. Both passes
 * use the same two look-and-feel colours and the same insets of 6 and 12 pixels, so a change to
 * one must be made in the other. The panel gradient is cached between paints, and resized marks it
 * for rebuilding.
 */
#include "Viewport.h"

#include "BaseLookAndFeel.h"

namespace ry
{
Viewport::Viewport() : juce::Viewport (juce::String())
{
    // A child so that it repaints through the viewport, never shown: the viewport paints it.
    addChildComponent (tree);
}

void Viewport::resized()
{
    juce::Viewport::resized();
    tree.setBounds (0, 0, getWidth(), getHeight());
    // The gradient ends at half the height, so a new size makes the cached one wrong even when the
    // colours stay the same.
    gradientDirty = true;
}

void Viewport::paint (juce::Graphics& g)
{
    const auto a = findColour (BaseLookAndFeel::viewportShadeColourId);
    const auto b = findColour (BaseLookAndFeel::viewportBackgroundColourId);
    const auto W = getWidth(), H = getHeight();

    if (gradientDirty || a != cachedTopColour || b != cachedBottomColour)
    {
        backgroundGradient = juce::ColourGradient (a, 0.0f, 12.0f, b, 0.0f, (float) H * 0.5f, false);
        cachedTopColour = a;
        cachedBottomColour = b;
        gradientDirty = false;
    }

    g.fillAll (b);
    g.setGradientFill (backgroundGradient);
    // Covers y 12 to H - 6. The strip above it is left to paintOverChildren, which draws the
    // rounded top there.
    g.fillRect (6, 12, W - 12, H - 18);

    if (tree.isActive())
        tree.doPaint (g, W, H);
}

void Viewport::paintOverChildren (juce::Graphics& g)
{
    const auto a = findColour (BaseLookAndFeel::viewportShadeColourId);
    const auto b = findColour (BaseLookAndFeel::viewportBackgroundColourId);
    const auto W = (float) getWidth(), H = (float) getHeight();

    // Hides content that has scrolled into the top 12 pixels, before the band is drawn over this
    // strip.
    g.setColour (b);
    g.fillRect (0.0f, 0.0f, W, 12.0f);

    // The panel's top edge: a band from y 6 to 12 with quarter-circle upper corners.
    juce::Path band;
    band.startNewSubPath (6.0f, 12.0f);
    band.addCentredArc (12.0f, 12.0f, 6.0f, 6.0f, 0.0f, -juce::MathConstants<float>::halfPi, 0.0f);
    band.lineTo (W - 12.0f, 6.0f);
    band.addCentredArc (W - 12.0f, 12.0f, 6.0f, 6.0f, 0.0f, 0.0f, juce::MathConstants<float>::halfPi);
    band.lineTo (6.0f, 12.0f);
    band.closeSubPath();
    g.setColour (a);
    g.fillPath (band);

    g.setGradientFill (juce::ColourGradient (a, 0.0f, 12.0f, a.withAlpha (0.0f), 0.0f, 32.0f, false));
    g.fillRect (6.0f, 12.0f, W - 12.0f, 20.0f);
    // Reaches the full background colour at H - 6, and the rectangle runs on to H, so the last 6
    // pixels hide the content completely.
    g.setGradientFill (juce::ColourGradient (b.withAlpha (0.0f), 0.0f, H - 26.0f, b, 0.0f, H - 6.0f, false));
    g.fillRect (6.0f, H - 26.0f, W - 12.0f, 26.0f);
}
} // namespace ry
