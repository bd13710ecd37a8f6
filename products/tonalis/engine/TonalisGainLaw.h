#pragma once

/** The equaliser's conversions between decibels, linear gains and the band-gain percentages
    that are scaled by the gain-range control. Pure functions; any thread. */
namespace TonalisGainLaw
{
/** A band's level in dB for its percentage (−100 … 100) of a gain range of rangeDb, in
    double precision, as the automatic output level sums the bands' levels. */
double bandDecibels (float percentage, double rangeDb) noexcept;

/** The linear gain of a band at that level: 2^(dB / 20 × log2 (10)), the power taken in
    single precision. */
float bandGain (double decibels) noexcept;

/** Percentage (−100 … 100) that puts a band at `decibels` under a gain range of rangeDb. A
    range closer to 0 than 0.1 dB gives 0 rather than dividing by (nearly) zero. */
float percentageForDecibels (float decibels, float rangeDb) noexcept;

/** The match function's percentage for one band: the measured ratio in dB, limited to the
    range's size, scaled by the amount (percent) and the fade-in (0 … 1) and expressed as a
    share of |rangeDb|. A range closer to 0 than 0.1 dB gives 0; a ratio of 0 stays finite. */
float matchPercentage (float ratio, float rangeDb, float amountPercent, float fade) noexcept;

/** Older states stored a band gain as 0 … 1 across −100 … 100 %; negatives mean −100 %. */
float percentageFromLegacyNormalised (float value) noexcept;
} // namespace TonalisGainLaw
