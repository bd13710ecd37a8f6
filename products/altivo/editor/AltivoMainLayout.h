#pragma once

#include <editor/mainpage/LevelColumnLayout.h>
#include <editor/mainpage/PageHeaderLayout.h>

#include <array>

/** Where every child of the limiter's main page goes, as a pure function of the page
    size, the UI scale and the few text widths the page measures. Lengths written k·s
    are truncated on their own; a strip never takes more than what is left, so a page
    that is too small gives empty pieces, never negative ones. */
namespace AltivoMainLayout
{
/** What the page measures before it lays itself out. */
struct Inputs
{
    int width = 0, height = 0;
    float scale = 1.0f;
    int knobMargin = 1;                        // the mini knob's outline margin
    int matchLevelTextWidth = 0;               // measured at the switch height
    std::array<int, 3> bandMeterTextWidths {}; // input, output, gain reduction captions
    std::array<int, 2> stackSpreadTextWidths {};
    int titleTextWidth = 0; // "ALTIVO SUB-MODULES" at the title line's height
    int axisOverhang = 5;   // top/bottom of the value axes, sides of the time axis
};

using Rect = juce::Rectangle<int>;

struct Layout
{
    /** The shared parts' bounds, as the header and the level columns take them. */
    PageHeaderLayout::Bounds header;
    LevelColumnLayout::Bounds inputColumn, outputColumn;

    // Every child's rectangle by name (the header's and columns' ones repeated).
    Rect wideLogo, smallLogo, activeButton, deltaButton, matchLevelSwitch, matchLevelCaption, headerRule;
    Rect inputCaption, inputKnob, inputMeter, leftColumnRule;
    Rect outputCaption, outputModeSelector, outputKnob, autoButton, outputMeter, rightColumnRule;
    std::array<Rect, 3> meterButtons;
    Rect displays; // the history and the bar display share it
    std::array<Rect, 3> bandMeterSwitches, bandMeterCaptions;
    std::array<Rect, 2> stackSpreadChoices, stackSpreadCaptions;
    Rect historyAxisLeft, historyAxisRight, barAxisLeft, barAxisRight, timeAxis, frequencyRow, displayRule;
    Rect mainParametersButton, separator, titleRuleLeft, title, titleRuleRight;
    std::array<Rect, 4> subModuleButtons; // FILTER BANK, LIMITER/EQ, TRANSIENT, CLIPPER
    std::array<Rect, 3> arrows;
    std::array<int, 6> selectorEdges {}; // left and right x of LIMITER/EQ, TRANSIENT, CLIPPER
    Rect subPage, filterBankPage;
    int switchRowHeight = 0, titleLineHeight = 0, captionHeight = 0;
};

Layout compute (const Inputs& in);

/** The GAIN LOCK switch inside the navigation strip: 60 units wide, or textWidth
    pixels when its text needs more; at the right edge of a strip at least as wide as
    the switch, centred on a narrower one, always centred vertically. */
Rect gainLockBounds (int stripWidth, int stripHeight, float scale, int textWidth = 0);
} // namespace AltivoMainLayout
