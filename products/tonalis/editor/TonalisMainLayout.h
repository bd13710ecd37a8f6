#pragma once

#include <editor/mainpage/LevelColumnLayout.h>
#include <editor/mainpage/PageHeaderLayout.h>

/** Where the equaliser's main page puts its children, as a pure function of the page
    size and the UI scale: the shared header (word mark, ACTIVE and delta, maker mark)
    over its rule, the input column on the left and the output column on the right
    (each 70 units with 10 left free toward the middle; the output column also holds
    the mode selector and AUTO), one-pixel rules beside the columns and the gain page
    between them down to the page's bottom. See PageLayout for the rounding. */
namespace TonalisMainLayout
{
using PageLayout::Rect;

/** The equaliser's header: a 130-unit maker mark, switches 8 units in from the header's
    top and bottom, the rule 100 units in from both sides, the body straight below it. */
PageHeaderLayout::Style headerStyle();

struct Layout
{
    PageHeaderLayout::Bounds header;
    LevelColumnLayout::Bounds input, output;
    Rect leftRule, rightRule, gainPage;
};

/** knobMargin: the knobs' outline margin, by which their bounds grow on every side. */
Layout compute (int width, int height, float scale, int knobMargin);
} // namespace TonalisMainLayout
