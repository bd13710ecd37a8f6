/*
 * Computes the bar's rectangles from the width, height and scale alone. The list is centred first;
 * one cursor then fills the space from the left margin and another the space after the list, while
 * library and settings are fitted against the list's left side and the right margin.
 */
#include "PresetBarLayout.h"

#include <algorithm>

namespace
{
/** Takes slots from the left of the remaining space; each control is centred in its slot. */
struct SlotCursor
{
    int x, remaining, y, height;

    // Only the cursor is limited to the remaining space; the rectangle keeps its width. With 10
    // left and a width of 24, the control starts 7 before x and the cursor advances by 10.
    juce::Rectangle<int> place (int width)
    {
        const auto k = std::min (remaining, width);
        juce::Rectangle<int> bounds (x + (k - width) / 2, y, width, height);
        x += k;
        remaining -= k;
        return bounds;
    }

    void gap (int g)
    {
        const auto k = std::min (remaining, g);
        x += k;
        remaining -= k;
    }
};
} // namespace

PresetBarLayout PresetBarLayout::compute (int W, int H, float s)
{
    const auto scaled = [s] (float k) { return (int) (k * s); };
    const int m = scaled (6), listW = scaled (240), hC = scaled (20), w16 = scaled (16), w24 = scaled (24), w36 = scaled (36);

    PresetBarLayout layout;
    const int y = (std::max (H, 0) - hC) / 2;
    const int freeW = std::max (0, W - 2 * m);
    const int lx = (freeW - listW) / 2;

    layout.list = { lx + m, y, listW, hC };

    SlotCursor left { m, freeW, y, hC };
    layout.undo = left.place (w24);
    left.gap (m);
    layout.redo = left.place (w24);
    left.gap (w16);
    layout.slot = left.place (w36);
    left.gap (m);
    layout.copy = left.place (w36);
    const int leftEnd = left.x;

    // Library gets what lies between copy and the list. For W = 600 at scale 1, lx is 174 and
    // leftEnd 154, so the slot is 20 wide and the 24 wide button starts at 152.
    const int libraryK = std::min (w24, std::max (0, lx - leftEnd));
    layout.library = { lx - libraryK + (libraryK - w24) / 2, y, w24, hC };

    const int rightStart = lx + 2 * m + listW;
    SlotCursor right { rightStart, std::max (0, W - m - rightStart), y, hC };
    layout.previous = right.place (w16);
    right.gap (m);
    layout.next = right.place (w16);
    right.gap (m);
    layout.save = right.place (w24);

    const int settingsK = std::min (w24, right.remaining);
    // In a bar too narrow for the right group, the end stays at rightStart rather than moving back
    // over the list.
    const int settingsEnd = std::max (W - m, rightStart);
    layout.settings = { settingsEnd - settingsK + (settingsK - w24) / 2, y, w24, hC };
    return layout;
}
