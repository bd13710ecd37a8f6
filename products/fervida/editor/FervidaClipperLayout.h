#pragma once

#include <editor/mainpage/PageLayout.h>

/** Where the saturator's clipper page puts its children: the SPECTRAL CLIPPER caption
    between two rules, three rows of slider groups (drive and detail, shape and
    symmetry, ceiling with the hard-limit switch and the meter-type choice), then the
    display with its decibel axes at both sides and the time axis below it, at the
    page's bottom.

    A pure function of the page size, the UI scale and the caption's and switch's text widths. Scaled
    lengths are truncated and cut to the space left; the 5-pixel gaps beside the
    caption and above the display do not scale. */
namespace FervidaClipperLayout
{
using PageLayout::Rect;

struct Bounds
{
    Rect leftRule, caption, rightRule;
    Rect drive, detail, shape, symmetry, ceiling, hardLimit;
    Rect meterTypeCaption, gainCurveChoice, waveformChoice;
    /** The gain curve and the waveform share it. */
    Rect display;
    Rect leftAxis, rightAxis, timeAxis;
};

/** hardLimitTextWidth: pixels the hard-limit switch needs for its text; it grows to
    that (28 % of a column otherwise) within what is left of its column.
    ceilingTitleWidth: pixels of the ceiling group's title, centred in its column; the
    switch starts 4 units right of it at the least (at 62 % of the column otherwise).
    The switch takes the top 30 % of the ceiling row, but where that is shorter than
    WidgetDrawing::minimumFramedFaceHeight it reaches up into the gap above the row. */
Bounds compute (int width, int height, float scale, int captionTextWidth, int hardLimitTextWidth = 0, int ceilingTitleWidth = 0);
} // namespace FervidaClipperLayout
