/*
 * Paints the captions of the two slot buttons: one in three pieces, so that each letter has its
 * own opacity, the other as a single string picked from the slot and the identical flag. Both
 * compare the pushed state with their copy and repaint only on a difference, so repeated pushes
 * cost no drawing.
 */
#include "PresetSlotButtons.h"

#include <gui/TextBackdrop.h>
#include <gui/WidgetDrawing.h>

#include <algorithm>

void PresetSlotButton::setShownSlot (int slot)
{
    if (slot != shownSlot)
    {
        shownSlot = slot;
        repaint();
    }
}

void PresetSlotButton::drawButtonText (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto c = findColour (juce::ToggleButton::textColourId);
    const auto currentFont = g.getCurrentFont();
    const auto widthOf = [&currentFont] (const juce::String& piece) {
        return (int) std::ceil (currentFont.getStringWidthFloat (piece));
    };

    const int total = widthOf (getShownText());
    int x = (getWidth() - total) / 2;
    int left = total;

    // Each width is rounded up, so the pieces can add up to more than the whole. With "A" 9.2, " /
    // " 11.1 and "B" 9.3 wide, total is 30 but the pieces take 10, 12 and 10. "B" is therefore not
    // limited: the 8 pixels left would shorten it to an ellipsis.
    const auto drawPiece = [&] (const juce::String& piece, juce::Colour colour, bool limitToTotal) {
        const auto w = limitToTotal ? std::min (widthOf (piece), std::max (0, left)) : widthOf (piece);
        g.setColour (colour);
        g.drawText (piece, juce::Rectangle<float> ((float) x, area.getY(), (float) w, area.getHeight()),
                    juce::Justification::centredLeft, true);
        x += w;
        left -= w;
    };

    drawPiece ("A", c.withAlpha (shownSlot == 0 ? 1.0f : 0.5f), true);
    drawPiece (" / ", c.withAlpha ((juce::uint8) 128), true);
    drawPiece ("B", c.withAlpha (shownSlot == 1 ? 1.0f : 0.5f), false);
}

void PresetSlotCopyButton::setState (int slot, bool isIdenticalNow)
{
    if (slot != shownSlot || isIdenticalNow != identical)
    {
        shownSlot = slot;
        identical = isIdenticalNow;
        repaint();
    }
}

juce::String PresetSlotCopyButton::getShownText() const
{
    if (identical)
        return shownSlot == 0 ? "A = B" : "B = A";
    // A slot other than 0 reads as B.
    return shownSlot == 0 ? "A > B" : "B > A";
}

void PresetSlotCopyButton::drawButtonText (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto c = findColour (juce::ToggleButton::textColourId);
    // Identical slots dim the copy arrow's text, as far as it still reads on the bar.
    const auto page = TextBackdrop::colourBehind (*this);
    g.setColour (identical
                     ? WidgetDrawing::legibleTextColour (c.withAlpha ((juce::uint8) 128), page, WidgetDrawing::minimumDimContrast)
                     : WidgetDrawing::legibleTextColour (c, page));
    g.drawText (getShownText(), area, juce::Justification::centred, true);
}
