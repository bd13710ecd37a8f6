/*
 * Lays out one centred row: a search bar of capped width in the middle, a button centred in the
 * space on either side, and a thin line from each button to the bar. The constructor only shows
 * the children; resized derives their bounds from the section's size and the current scale, so a
 * new scale takes effect at the next resized call.
 */
#include "LibrarySearchSection.h"

#include <gui/WidgetDrawing.h>

LibrarySearchSection::LibrarySearchSection (OrvaneParameterFloat* scale, DelayedCallScheduler& scheduler)
    : uiScale (scale), banksButton ("BANKS", scale), searchBar (scale, scheduler), filtersButton ("FILTERS", scale)
{
    for (auto* child :
         std::initializer_list<juce::Component*> { &banksButton, &leftConnector, &searchBar, &rightConnector, &filtersButton })
        addAndMakeVisible (child);
}

void LibrarySearchSection::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000017));
}

void LibrarySearchSection::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    // At the smallest scales the words need more than the scaled width to stay clear of the brackets.
    const int bw = std::max ({ (int) (50.0f * s), banksButton.getNaturalTextWidth(), filtersButton.getNaturalTextWidth() }),
              g = (int) (24.0f * s), maxW = (int) (500.0f * s), bh = (int) (28.0f * s), m = (int) (16.0f * s);
    const int W = getWidth(), H = getHeight();
    const int avail = std::max (0, W - 2 * m);
    const int top = std::min (std::max (H, 0), (int) (32.0f * s));
    const int rowH = std::max (H, 0) - top;
    const int y = top + (rowH - bh) / 2;
    // Below the cap, half comes to 2 * g + bw, which leaves g on both sides of a button. At scale
    // 1 with 50-pixel buttons and W = 1000, avail is 968, searchW 500 and half 234, so the bar
    // starts at 250. In a very narrow section searchW goes negative, hence the clamp where the bar
    // is placed.
    const int searchW = std::min (avail - (4 * g + 2 * bw), maxW);
    const int half = (avail - searchW) / 2;
    const int leftW = std::min (avail, half), rightW = std::min (avail - leftW, half);
    const int lineY = top + rowH / 2;

    banksButton.setBounds (m + (leftW - bw) / 2, y, bw, bh);
    leftConnector.setBounds (banksButton.getRight(), lineY, std::max (0, m + leftW - banksButton.getRight()), 1);
    filtersButton.setBounds (m + avail - rightW + (rightW - bw) / 2, y, bw, bh);
    const int rightStart = m + avail - rightW;
    rightConnector.setBounds (rightStart, lineY, std::max (0, filtersButton.getX() - rightStart), 1);
    searchBar.setBounds (m + leftW + (avail - leftW - rightW - searchW) / 2, y, std::max (0, searchW), bh);
}
