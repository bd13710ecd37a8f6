#pragma once

#include <editor/mainpage/LevelColumnLayout.h>
#include <editor/mainpage/PageHeaderLayout.h>

/** Where the saturator's main page puts its children: the shared header with the
    ANTI-ALIASING and HARD LIMIT switches after the delta switch and the small logo
    sized by its drawing's proportion, then the input column, the clipper page and the
    output column, each column beside its rule. A pure function of the page size, the
    UI scale, the knob's outline margin, the small logo's aspect ratio and the HARD LIMIT
    switch's text width. */
namespace FervidaMainLayout
{
using PageLayout::Rect;

struct Inputs
{
    int width = 0, height = 0;
    float scale = 1.0f;
    int knobMargin = 1;
    /** The small logo drawing's width over its height. */
    float smallLogoAspect = 558.0f / 103.0f;
    /** Pixels the HARD LIMIT switch needs for its text: it is 1.5 switch widths wide, or
        that where wider, as far as the switches' band holds it. */
    int hardLimitTextWidth = 0;
};

struct Layout
{
    PageHeaderLayout::Bounds header;
    Rect antiAliasing, hardLimit;
    LevelColumnLayout::Bounds input, output;
    Rect inputRule, outputRule;
    Rect clipperPage;
};

Layout compute (const Inputs& in);
} // namespace FervidaMainLayout
