#include <gtest/gtest.h>

#include "TonalisGainLaw.h"

#include <cmath>

using namespace TonalisGainLaw;

TEST (TonalisGainLaw, DecibelsFollowTheTwentyLogLaw)
{
    for (float db : { -24.0f, -12.0f, -6.0f, 0.0f, 3.0f, 12.0f, 24.0f })
        EXPECT_NEAR (decibelsToGain (db), std::pow (10.0f, db / 20.0f), 1e-5f * std::pow (10.0f, db / 20.0f)) << db;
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
    EXPECT_EQ (percentageForDecibels (6.0f, -0.09f), 0.0f);

    EXPECT_NEAR (percentageFromLegacyNormalised (0.75f), 50.0f, 1e-3f);
    EXPECT_NEAR (percentageFromLegacyNormalised (-0.2f), -100.0f, 1e-3f);
    EXPECT_NEAR (percentageFromLegacyNormalised (1.4f), 100.0f, 1e-3f);
}
