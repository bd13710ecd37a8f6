/*
 * Pins the conversions between a band's percentage, its decibels within a signed range, and its
 * linear gain, in both directions. Match ratios and decibels become percentages limited to ±100,
 * which the forward law turns back into gains.
 */
#include <gtest/gtest.h>

#include "TonalisGainLaw.h"

#include <cmath>

using namespace TonalisGainLaw;

TEST (TonalisGainLaw, BandGainsFollowTheTwentyLogLawOfTheirShareOfTheRange)
{
    struct Case
    {
        float percentage;
        double rangeDb, decibels;
    };
    // Decibels are percentage / 100 * range, so 25 % of 12 dB is 3 dB, and a negative range flips
    // the sign: 50 % of -12 dB is -6 dB.
    for (const auto& c : { Case { 0.0f, 12.0, 0.0 }, Case { 25.0f, 12.0, 3.0 }, Case { -50.0f, 12.0, -6.0 },
                           Case { 100.0f, 24.0, 24.0 }, Case { -100.0f, 24.0, -24.0 }, Case { 50.0f, -12.0, -6.0 } })
    {
        SCOPED_TRACE (c.percentage);
        EXPECT_NEAR (bandDecibels (c.percentage, c.rangeDb), c.decibels, 1e-6);
        const double expected = std::pow (10.0, c.decibels / 20.0);
        // The tolerance scales with the gain, which runs from about 0.06 at -24 dB to 15.8 at +24
        // dB.
        EXPECT_NEAR (bandGain (c.decibels), expected, 1e-5 * expected);
    }
}

TEST (TonalisGainLaw, MatchWriteBack)
{
    const struct
    {
        float ratio, range, amount, fade, expected;
    } cases[] = {
        { 2.0f, 12.0f, 100.0f, 1.0f, 50.17f },   // +6.02 dB of a 12 dB range
        { 2.0f, -12.0f, 100.0f, 1.0f, 50.17f },  // the negative range inverts later, in the band stage
        { 0.1f, 12.0f, 100.0f, 1.0f, -100.0f },  // -20 dB is limited to the range
        { 0.0f, 12.0f, 100.0f, 1.0f, -100.0f },  // silence stays finite
        { 2.0f, 12.0f, 100.0f, 0.01f, 0.5017f }, // second tick of the fade-in
        { 2.0f, 12.0f, -50.0f, 1.0f, -25.085f }, // a negative amount inverts
        { 2.0f, 0.05f, 100.0f, 1.0f, 0.0f },     // a range near 0 never divides
        { 2.0f, 0.0f, 100.0f, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Amount and fade scale the limited percentage: a ratio of 2 gives 6.02 / 12 = 50.17 %,
        // and an amount of -50 makes that -25.085 %.
        const float p = matchPercentage (c.ratio, c.range, c.amount, c.fade);
        EXPECT_TRUE (std::isfinite (p));
        EXPECT_NEAR (p, c.expected, 0.01f) << c.ratio << " " << c.range;
    }
}

TEST (TonalisGainLaw, PercentagesOfTheRangeAreLimitedAndNeverDivideByZero)
{
    EXPECT_NEAR (percentageForDecibels (6.0f, 12.0f), 50.0f, 1e-4f);
    EXPECT_NEAR (percentageForDecibels (-6.0f, 12.0f), -50.0f, 1e-4f);
    EXPECT_EQ (percentageForDecibels (12.0f, 6.0f), 100.0f);
    EXPECT_EQ (percentageForDecibels (-12.0f, 6.0f), -100.0f);
    EXPECT_EQ (percentageForDecibels (6.0f, 0.0f), 0.0f);
    // The cutoff goes by the size of the range, so a small negative one also gives 0.
    EXPECT_EQ (percentageForDecibels (6.0f, -0.09f), 0.0f);

    // Here 0 to 1 maps onto -100 to 100, so 0.75 gives 50; -0.2 would give -140 and is limited.
    EXPECT_NEAR (percentageFromLegacyNormalised (0.75f), 50.0f, 1e-3f);
    EXPECT_NEAR (percentageFromLegacyNormalised (-0.2f), -100.0f, 1e-3f);
    EXPECT_NEAR (percentageFromLegacyNormalised (1.4f), 100.0f, 1e-3f);
}
