#include "LevelColumnLayout.h"

#include <gui/WidgetDrawing.h>

#include <algorithm>

namespace LevelColumnLayout
{
Bounds compute (const Input& in)
{
    const PageLayout::Scaled k { in.scale };
    const auto x = in.content.getX(), y = in.content.getY();
    const auto width = in.content.getWidth(), bottom = in.content.getBottom();
    const auto p = in.knobMargin;
    Bounds out;

    const auto knobY = y + k (14) + k (4);
    const auto meterY = knobY + k (19) + k (6);
    out.caption = PageLayout::nonNegative (x, y, width, std::min (k (14), bottom - y));
    out.meter = PageLayout::nonNegative (x, meterY, width, bottom - meterY);

    const auto selectorWidth = in.hasModeSelector ? std::min (k (15), width) : 0;
    if (in.hasModeSelector)
        out.modeSelector = PageLayout::nonNegative (x + width - selectorWidth, knobY, selectorWidth, k (19));
    const auto inset = k (in.knobInset);
    const auto knobRow = PageLayout::nonNegative (x + inset, knobY, width - selectorWidth - inset, k (19));
    // The switch is never shorter than a face that keeps the smallest text a pixel clear of
    // its brackets: at the smallest scales it reaches into the gaps around the knob's row.
    out.autoButton = knobRow.isEmpty()
                         ? knobRow
                         : knobRow.withSizeKeepingCentre (knobRow.getWidth(),
                                                          std::max (knobRow.getHeight(), WidgetDrawing::minimumFramedFaceHeight));
    out.knob = PageLayout::nonNegative (knobRow.getX() - p, knobY - p, knobRow.getWidth() + 2 * p, knobRow.getHeight() + 2 * p);
    return out;
}

Rect rule (int x, int width, int bodyTop, int pageBottom, float scale)
{
    const PageLayout::Scaled k { scale };
    const auto top = bodyTop + k (39);
    return PageLayout::nonNegative (x, top, width, (pageBottom - k (5)) - top);
}
} // namespace LevelColumnLayout
