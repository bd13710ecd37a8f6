#pragma once

#include "PageLayout.h"

/** An input or output column of a main page, top down: the caption (14 units), a
    4-unit gap, the knob row (19 units), a 6-unit gap and the tick meter down to the
    column's bottom. On an output column the knob row also holds the output mode
    selector (15 units at its right); the AUTO switch takes the knob's place. The knob
    is grown by its outline margin on every side. A pure function; see PageLayout for
    the rounding. */
namespace LevelColumnLayout
{
using PageLayout::Rect;

struct Input
{
    /** The column's content: its width, from the body top to the page bottom. */
    Rect content;
    float scale = 1.0f;
    /** The knob's outline margin in pixels (not scaled). */
    int knobMargin = 1;
    /** Units left free at the start of the knob row. */
    float knobInset = 0.0f;
    /** Whether the knob row holds the output mode selector. */
    bool hasModeSelector = false;
};

struct Bounds
{
    Rect caption, knob, autoButton, modeSelector, meter;
};

Bounds compute (const Input& in);

/** A column's separating rule in the strip from x, width pixels wide (10 units as a
    rule): from 39 units below the body top to 5 units above the page bottom. */
Rect rule (int x, int width, int bodyTop, int pageBottom, float scale);
} // namespace LevelColumnLayout
