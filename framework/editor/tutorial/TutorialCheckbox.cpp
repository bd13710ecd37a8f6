/*
 * Paints a box with a caption and flips its tick on a click; painting and hit testing share
 * getBoxBounds, so they agree on where the box is.
 */
#include "TutorialCheckbox.h"

#include <gui/OrvaneLookAndFeel.h>

TutorialCheckbox::TutorialCheckbox (juce::String t) : text (std::move (t)) {}

juce::Rectangle<float> TutorialCheckbox::getBoxBounds() const
{
    // At a height of 20 the box spans y 4 to 16. Below 12 pixels of width only the centre moves;
    // the box keeps its size.
    const auto side = juce::jmin (12.0f, static_cast<float> (getWidth()));
    return juce::Rectangle<float> (12.0f, 12.0f).withCentre ({ side / 2.0f, static_cast<float> (getHeight()) / 2.0f });
}

void TutorialCheckbox::paint (juce::Graphics& g)
{
    const auto box = getBoxBounds();
    g.setColour (findColour (OrvaneLookAndFeel::textColourId).withAlpha (static_cast<juce::uint8> (0xe6)));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    if (ticked)
    {
        const auto c = box.getCentre();
        juce::Path tick;
        tick.startNewSubPath (c.x - 3.5f, c.y);
        tick.lineTo (c.x - 1.05f, c.y + 3.5f);
        tick.lineTo (c.x + 3.5f, c.y - 3.5f);
        g.strokePath (tick, juce::PathStrokeType (1.5f));
    }
    const auto side = juce::jmin (12, getWidth());
    // The gap shrinks before the text width can go negative: width 90 gives textX 17, width 14
    // gives textX 14 and no room for text.
    const auto textX = side + juce::jmin (5, getWidth() - side);
    g.setFont (juce::Font (13.0f));
    g.drawText (text, textX, 0, getWidth() - textX, getHeight(), juce::Justification::centredLeft, true);
}

void TutorialCheckbox::mouseUp (const juce::MouseEvent& event)
{
    // A click on the caption does nothing, nor does a press that turned into a drag.
    if (event.mouseWasDraggedSinceMouseDown() || ! getBoxBounds().contains (event.position))
        return;
    ticked = ! ticked;
    repaint();
}
