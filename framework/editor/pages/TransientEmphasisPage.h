#pragma once

#include <editor/pages/MultibandPageDescription.h>

/** What every product's per-band transient-emphasis page says and draws alike, so the
    limiter's and the transient shaper's pages name their controls the same way: the
    faders' "Transient Emphasis for Band n" tooltips and whole-number values, the
    "Transient EQ Active" switch, the TRANSIENT EMPHASIS and ADAPTIVE TRANSIENT macros,
    the page title, and one bar per band in the third trace colour, reduced with the
    maximum, a quarter of the fader column wide and centred in it. */
namespace TransientEmphasisPage
{
/** The parameter identifiers the page binds. */
struct Ids
{
    juce::String bandPrefix, bandsActive;
    juce::String emphasis, emphasisActive;
    juce::String adaptive, adaptiveActive;
};

/** The shared part of the page; the product fills in the rest (fader names, units, the
    scale, RESET and the other options). The TRANSIENT EMPHASIS macro's left end and its
    slider's tooltip are the product's, since the engines differ in what the low end does;
    the bars read display channel barFirstChannel + band in MultibandPageDescription::Bar
    style barStyle. */
MultibandPageDescription describe (const Ids& ids, const juce::String& emphasisLeftText, const juce::String& emphasisTooltip,
                                   int barFirstChannel, int barStyle);
} // namespace TransientEmphasisPage
