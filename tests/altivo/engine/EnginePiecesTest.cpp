#include <gtest/gtest.h>

#include "AltivoDither.h"
#include "dsp/filterbank/FadeInDelayLine.h"
#include "KneeGain.h"
#include "LaneSums.h"

#include "dsp/filterbank/LookAheadEnvelope.h"
#include "dsp/filterbank/LookAheadWindow.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

TEST (KneeGain, FollowsTheSoftClipShapeOfTheDrive)
{
    ClipperShapeTable shapes;
    shapes.build();

    // Drive 1 is the hard knee.
    for (double x : { 0.0, 0.3, 0.99, 1.0 })
        EXPECT_DOUBLE_EQ (kneeGain (shapes, x, 1.0), 1.0);
    for (double x : { 1.5, 2.0, 10.0 })
        EXPECT_DOUBLE_EQ (kneeGain (shapes, x, 1.0), 1.0 / x);

    // Drive 1.5 lands on (3x - x^3) / 2; every blend meets 1 at x = 1.
    for (double x : { 0.0, 0.25, 0.5, 0.75 })
        EXPECT_NEAR (kneeGain (shapes, x, 1.5), 1.5 - 0.5 * x * x, 2e-3) << x;
    for (double drive : { 1.0, 1.2, 1.5, 2.0, 2.7, 3.98107 })
    {
        SCOPED_TRACE (drive);
        EXPECT_NEAR (kneeGain (shapes, 1.0, drive), 1.0, 1e-12);
        EXPECT_NEAR (kneeGain (shapes, 0.0, drive), drive, 2e-3 * drive);
        // The curve x × gain never passes the ceiling.
        for (double x = 0.0; x <= 1.0; x += 1.0 / 64.0)
            EXPECT_LE (x * kneeGain (shapes, x, drive), 1.0 + 1e-12);
    }
    EXPECT_DOUBLE_EQ (kneeGain (shapes, 2.0, 2.0) / 2.0, 0.25);

    // The per-sample form that picks the shape once gives the same values exactly, also
    // when one curve is selected again (a repeated drive keeps its coefficients) and in
    // its eight-lane form.
    KneeCurve curve;
    for (double drive : { 1.0, 1.37, 1.37, 2.5, 3.98107, 3.98107, 4.2, 1.0 })
    {
        curve.select (shapes, drive);
        const float peaks[8] = { 0.0f, 0.1f, 0.5f, 0.93f, 1.0f, 1.2f, 7.0f, 0.999f };
        double lanes[8];
        float roundedLanes[8];
        curve.gains<8> (peaks, lanes);
        curve.gains<8> (peaks, roundedLanes);
        for (int b = 0; b < 8; ++b)
        {
            EXPECT_EQ (curve.gain (peaks[b]), kneeGain (shapes, peaks[b], drive)) << drive << " " << peaks[b];
            EXPECT_EQ (lanes[b], curve.gain (peaks[b])) << drive << " " << peaks[b];
            EXPECT_EQ (roundedLanes[b], (float) curve.gain (peaks[b])) << drive << " " << peaks[b];
        }
    }
    EXPECT_TRUE (std::isfinite (kneeGain (shapes, 0.5, 100.0)));
}

TEST (LaneSums, EqualTheBandByBandSumsBitForBit)
{
    // Values spread over many octaves and both signs, where any other order of the
    // additions rounds differently.
    std::minstd_rand random (17);
    std::uniform_real_distribution<float> mantissa (-1.0f, 1.0f);
    std::uniform_int_distribution<int> octave (-12, 12);
    for (int trial = 0; trial < 200; ++trial)
    {
        float x[2][28], y[28], z[2][28];
        for (int b = 0; b < 28; ++b)
        {
            for (int c = 0; c < 2; ++c)
            {
                x[c][b] = std::ldexp (mantissa (random), octave (random));
                z[c][b] = (b + c) % 5 == 0 ? 0.0f : mantissa (random);
            }
            y[b] = mantissa (random);
        }
        float pairs[2] {}, triples[2] {};
        for (int c = 0; c < 2; ++c)
            for (int b = 0; b < 28; ++b)
            {
                pairs[c] += x[c][b] * y[b];
                triples[c] += x[c][b] * y[b] * z[c][b];
            }
        float sums[2], weightedSums[2];
        sumsOfProducts<28> (x[0], x[1], y, nullptr, nullptr, sums[0], sums[1]);
        sumsOfProducts<28> (x[0], x[1], y, z[0], z[1], weightedSums[0], weightedSums[1]);
        for (int c = 0; c < 2; ++c)
        {
            ASSERT_EQ (sums[c], pairs[c]) << trial;
            ASSERT_EQ (weightedSums[c], triples[c]) << trial;
        }
    }
}

TEST (AltivoDither, GeneratorsAreTheMinimalStandardSequence)
{
    AltivoDither dither;
    std::minstd_rand first (1234), second (2345);
    for (int i = 0; i < 10000; ++i)
    {
        ASSERT_EQ (AltivoDither::step (dither.state1), first());
        ASSERT_EQ (AltivoDither::step (dither.state2), second());
    }

    AltivoDither sixteen;
    sixteen.setWordLength (16);
    for (int i = 0; i < 10000; ++i)
        ASSERT_LE (std::abs (sixteen.next()), std::ldexp (1.0f, -15));

    AltivoDither absurd;
    absurd.setWordLength (255); // treated as 62 bits, no undefined shift
    EXPECT_LE (std::abs (absurd.next()), 1e-15f);
}

TEST (FadeInDelayLine, MutesUntilTheDelayIsCoveredThenFadesIn)
{
    FadeInDelayLine<float> line;
    line.resize (64, 0.5f);
    line.restart();
    const int d = 10;
    for (int i = 0; i < d; ++i)
    {
        line.push (1.0f);
        EXPECT_EQ (line.read (d), 0.0f) << i;
    }

    line.push (1.0f);
    EXPECT_FLOAT_EQ (line.read (d), FadeInDelayLine<float>::fadeCoefficient);
    int reads = 1;
    while (line.read (d) != 1.0f && reads < 5000)
        ++reads;
    // (1 - c)^n falls below 1e-4 after about 1920 reads of c = 0.0047855647.
    EXPECT_NEAR (reads, 1920, 5);
}

TEST (LookAheadEnvelope, IsolatedPeakArrivesOneLookAheadLater)
{
    auto envelope = std::make_unique<LookAheadEnvelope>();
    envelope->setSampleRate (384000.0f);
    envelope->setReleaseTime (0.01f);
    envelope->setLookAheadSamples (3840);
    for (int i = 0; i < 20000; ++i)
        envelope->processSample (0.0f);

    std::vector<float> out;
    out.push_back (envelope->processSample (1.0f));
    for (int i = 0; i < 4500; ++i)
        out.push_back (envelope->processSample (0.0f));

    for (int i = 0; i <= 3840; ++i)
        ASSERT_LT (out[(size_t) i], 1.0f) << i;
    EXPECT_NEAR (out[3840], 0.99986f, 1e-4);
    // The moving average is a running single-precision sum of 1920 values.
    EXPECT_NEAR (out[3841], 1.0f, 3e-5);
    float highest = 0.0f;
    for (float v : out)
        highest = std::max (highest, v);
    EXPECT_NEAR (highest, 1.024f, 2e-3);
}

#ifdef NDEBUG
// The window's 32-bit stamps wrap after 2^32 pushes (about three hours at 384 kHz):
// a peak pushed just before the wrap must stay exactly one window length.
TEST (LookAheadWindow, KeepsPeaksForOneWindowAcrossTheStampWrap)
{
    LookAheadWindow window (8, 16);
    window.setWindowLength (8);
    const uint64_t beforeWrap = (uint64_t (1) << 32) - 3;
    for (uint64_t i = 0; i < beforeWrap; ++i)
        window.pushWindowMax (0.0);

    window.pushWindowMax (10.0);
    for (int i = 1; i < 8; ++i)
    {
        window.pushWindowMax (0.0);
        ASSERT_EQ (window.getWindowMax(), 10.0) << i;
    }
    window.pushWindowMax (0.0);
    EXPECT_EQ (window.getWindowMax(), 0.0);
}
#endif
