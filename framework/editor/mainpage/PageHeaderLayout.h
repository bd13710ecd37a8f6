#pragma once

#include "PageLayout.h"

/** The header row every product's main page starts with: the wordmark at the left, the
    maker's logo at the right (one pixel in from the edge), the ACTIVE and delta
    switches after a gap behind the wordmark, and a one-pixel rule below. A pure
    function of the page size and the UI scale; see PageLayout for the rounding. */
namespace PageHeaderLayout
{
using PageLayout::Rect;

/** How a product draws its header, in units at UI scale 1. */
struct Style
{
    float wordmarkWidth = 208.0f;
    float makerLogoWidth = 130.0f;
    /** Gap between the wordmark and the switches. */
    float switchGap = 25.0f;
    /** The switch band is switchBandHeight high and centred in the header when
        centredSwitches is set; otherwise switchBandInset is cut from its top and bottom. */
    bool centredSwitches = false;
    float switchBandHeight = 19.0f;
    float switchBandInset = 8.0f;
    /** Widest the switch band may be; 0: all that is left between the logos. */
    float switchBandMaxWidth = 0.0f;
    /** The rule spans the content less these at its left and right. */
    float ruleInsetLeft = 100.0f;
    float ruleInsetRight = 100.0f;
    /** Space between the rule and the body below it. */
    float bodyGap = 0.0f;
};

struct Bounds
{
    Rect wordmark, makerLogo, marker, activeButton, deltaButton, rule;
    /** What is left of the switch band after the delta switch and a 5-unit gap, for a
        product's further header switches. */
    PageLayout::Row moreSwitches { 0, 0, 0, 0 };
    /** The content's left and right edges (5 units in from the page's sides). */
    int contentLeft = 0, contentRight = 0;
    /** Where the page body starts below the header. */
    int bodyTop = 0;
};

Bounds compute (int width, int height, float scale, const Style& style);
} // namespace PageHeaderLayout
