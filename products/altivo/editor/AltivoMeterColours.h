#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The colours, alphas and scale ticks of the limiter's three meter views, as pure
    functions so a table can pin them without a window. */
namespace AltivoMeterColours
{
/** Band b of n drawn from base: t = b / n, x = spread · t; the upper half lightens toward
    white by 1 / (1 + x − pivot), the lower half darkens by 1 / (1 + pivot − x). Alpha stays. */
juce::Colour bandGradient (juce::Colour base, float t, float spread, float pivot);

/** Perceived brightness (0 ... about 1) from the weighted squares of R, G and B. */
float brightness (juce::Colour colour);

/** The output trace: the input colour lightened on a dark background, darkened on a
    light one, so the two traces stay apart on every scheme. */
juce::Colour outputTraceColour (juce::Colour input, juce::Colour background);

/** Alpha of the gain-reduction traces: opaque up to 13 spread or 7 stacked bands, then
    thinner so the overlap stays readable (rounded half to even). */
juce::uint8 reductionTraceAlpha (int numBands, bool spread);

struct Tick
{
    float valueDb;
    int kind; // 5 labelled, 3 plain
    const char* text;
};

const std::vector<Tick>& inputOutputTicks();
const std::vector<Tick>& stackedReductionTicks();
const std::vector<Tick>& filterBankTicks();
/** Whole dB from −12 to +6, long ticks at −12, −3 and +6, the only label "±1dB" at −3. */
std::vector<Tick> spreadReductionTicks();

/** The bands the spread view names on its right axis: every band up to 12, every
    second one from 13. */
std::vector<int> namedSpreadBands (int numBands);
/** "Bnd1" ... "Bnd9", "Bd10" ... "Bd26". */
juce::String shortBandName (int band);
} // namespace AltivoMeterColours
