#pragma once

#include <editor/mainpage/LevelColumnLayout.h>
#include <editor/mainpage/PageHeaderLayout.h>

/** Where the transient shaper's main page puts its children, as a pure function of the
    page size, the UI scale and a few measured text widths: the shared header (maker's
    logo, ACTIVE, delta and Mix, the product logo) over its rule, the input and output
    columns with their rules, and between them the TRANSIENT METER (Stack/Spread choice,
    waveform, value and time axes) above the PARAMETER PAGES selector and the two
    sub-pages. See PageLayout for the rounding. */
namespace PercivoMainLayout
{
using PageLayout::Rect;

/** The product logo's drawing (view box 533 x 103) sets its width from its height. */
inline constexpr int productLogoViewWidth = 533;
inline constexpr int productLogoViewHeight = 103;

PageHeaderLayout::Style headerStyle();

struct Inputs
{
    int width = 0, height = 0;
    float scale = 1.0f;
    int knobMargin = 1;
    /** Text widths of the two section titles and the two view captions. */
    int meterTitleWidth = 0, pagesTitleWidth = 0, stackTextWidth = 0, spreadTextWidth = 0;
    /** The value axes' end-label overhangs and the time axis's side overhang. */
    int axisTopMargin = 5, axisBottomMargin = 5, timeAxisMargin = 5;
};

/** A section title centred on the middle column between two rules. */
struct TitleRow
{
    Rect leftRule, title, rightRule;
};

struct Layout
{
    PageHeaderLayout::Bounds header;
    Rect productLogo, mixKnob;
    LevelColumnLayout::Bounds input, output;
    Rect leftRule, rightRule;
    int middleX = 0, middleWidth = 0;
    TitleRow meterTitle, pagesTitle;
    Rect stackButton, stackLabel, spreadButton, spreadLabel;
    Rect waveform, leftAxis, rightAxis, timeAxis;
    Rect filterBankButton, divider, transientButton;
    Rect filterBankPage, transientPage;
};

Layout compute (const Inputs& in);
} // namespace PercivoMainLayout
