/*
 * Checks the true-peak stage from its parts upwards: the static gain law, the reported latency,
 * the gain a prepared detector returns frame by frame, and the interpolator that estimates values
 * between samples. The detector delays its answer, so a gain belongs to the frame that went in
 * getLatencySamples() calls earlier. The tests must therefore keep feeding frames after a peak
 * before they can judge it.
 */
#include <gtest/gtest.h>

#include "TruePeakDetector.h"
#include "TruePeakInterpolator.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Gives the tests one common setup: a 10 ms look-ahead in samples at the given rate, for example
// 480 at 48 kHz, set after prepare has been told that rate.
template <typename Detector> std::unique_ptr<Detector> preparedDetector (float rate)
{
    auto detector = std::make_unique<Detector>();
    detector->prepare (rate);
    detector->setRelease (0.01f);
    detector->setLookAheadSamples ((int) (0.01f * rate));
    return detector;
}

/** Gain the detector gives the frame of an isolated impulse, read one detector
    latency after the impulse went in, as the engine applies it. */
template <typename Detector> float gainAtIsolatedPeak (float rate, float height)
{
    auto detector = preparedDetector<Detector> (rate);
    const int latency = detector->getLatencySamples();
    const int at = 100;
    float gain = 0.0f;
    // The bound is inclusive and gain is overwritten on each pass, so the value returned belongs
    // to t = at + latency. With a latency of 528 that is frame 628, when the impulse from frame
    // 100 leaves the delay.
    for (int t = 0; t <= at + latency; ++t)
    {
        const float frame[2] = { t == at ? height : 0.0f, 0.0f };
        gain = detector->processFrameGain (frame, 0.01f);
    }
    return gain;
}
} // namespace

TEST (TruePeakDetector, GainLawMatchesItsClosedForm)
{
    struct Case
    {
        float maximum, expected, tolerance;
    };
    // Up to a maximum of 1 the gain stays flat at 1 / 1.01. For 2, F is -0.5, so the gain is
    // 0.990099 - 0.25 / 0.51 = 0.49990, just under the 0.5 that would bring the peak to exactly 1.
    const Case cases[] = {
        { 0.0f, 1.0f / 1.01f, 1e-7f }, { 0.5f, 1.0f / 1.01f, 1e-7f }, { 1.0f, 1.0f / 1.01f, 1e-7f },
        { 2.0f, 0.49990f, 2e-5f },     { 10.0f, 0.099989f, 2e-6f },   { 100.0f, 0.0099990f, 2e-7f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maximum);
        EXPECT_NEAR (truePeakGain (c.maximum, 0.01f), c.expected, c.tolerance);
    }

    // 1 - k / (1 + k) + F^2 / (F - k) with F = min (1 / m - 1, 0), and m × gain < 1.
    for (float m = 1.0f; m < 1000.0f; m *= 1.37f)
    {
        const double f = std::min (1.0 / m - 1.0, 0.0);
        const double closedForm = 1.0 - 0.01 / 1.01 + f * f / (f - 0.01);
        EXPECT_NEAR (truePeakGain (m, 0.01f), closedForm, 3e-7); // single precision near 1
        EXPECT_LT (m * truePeakGain (m, 0.01f), 1.0f);
    }
    // With k = 0 and a maximum below 1, F is 0 too and the last term of the closed form becomes 0
    // / 0, so the function has to avoid that NaN.
    EXPECT_TRUE (std::isfinite (truePeakGain (0.5f, 0.0f)));
}

TEST (TruePeakDetector, LatencyIsConverterDelayPlusTenMilliseconds)
{
    // The extra parentheses keep the macro from splitting its argument at the comma in the
    // template list. The five totals are 10 ms of samples plus 48, such as 441 + 48 = 489 here.
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<2, 8>> (44100.0f)->getLatencySamples()), 489);
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<2, 8>> (48000.0f)->getLatencySamples()), 528);
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<1, 4>> (96000.0f)->getLatencySamples()), 1008);
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<2, 2>> (192000.0f)->getLatencySamples()), 1968);
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<2, 2>> (384000.0f)->getLatencySamples()), 3888);
    EXPECT_EQ ((preparedDetector<osLookAheadEnvelopeDetectorMulti<1, 8>> (48000.0f)->getConverterLatency()), 96);
}

TEST (TruePeakDetector, SilenceGivesTheKneeGainAndChannelsAreLinkedButReportedApart)
{
    auto stereo = preparedDetector<osLookAheadEnvelopeDetectorMulti<2, 8>> (48000.0f);
    const float silence[2] = { 0.0f, 0.0f };
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (stereo->processFrameGain (silence, 0.01f), 1.0f / 1.01f);

    float lowest = 1.0f, peak0 = 0.0f, peak1 = 0.0f;
    // The impulse at frame 10 needs 528 more frames to come through, so 1200 frames cover it. It
    // sits in channel 1 only, yet must pull the shared gain to about a third while channel 0 still
    // reports a peak of 0.
    for (int i = 0; i < 1200; ++i)
    {
        const float frame[2] = { 0.0f, i == 10 ? 3.0f : 0.0f };
        lowest = std::min (lowest, stereo->processFrameGain (frame, 0.01f));
        peak0 = std::max (peak0, stereo->getChannelPeak (0));
        peak1 = std::max (peak1, stereo->getChannelPeak (1));
    }
    EXPECT_LT (lowest, 0.4f);
    EXPECT_EQ (peak0, 0.0f);
    EXPECT_NEAR (peak1, 3.0f, 0.05f);
    // An index past the last channel must read as 0.
    EXPECT_EQ (stereo->getChannelPeak (2), 0.0f);

    auto mono = preparedDetector<osLookAheadEnvelopeDetectorMulti<1, 8>> (48000.0f);
    float monoLowest = 1.0f;
    for (int i = 0; i < 1200; ++i)
    {
        // The mono detector may look at the first value only: the 3.0f in the second slot must
        // change neither the gain nor a reported peak.
        const float frame[2] = { 0.0f, 3.0f };
        monoLowest = std::min (monoLowest, mono->processFrameGain (frame, 0.01f));
        EXPECT_EQ (mono->getChannelPeak (1), 0.0f);
    }
    EXPECT_EQ (monoLowest, 1.0f / 1.01f);
}

TEST (TruePeakDetector, IsolatedPeakIsLimitedWhateverTheOversampledLookAhead)
{
    // Above 192 kHz, and just below 50 kHz, the oversampled look-ahead is longer than
    // the envelope's default window; the peak must still be held until its frame
    // leaves the delay.
    const float height = 3.0f;
    // The gain law gives 0.33329 for a peak of 3, slightly below 1 / 3, so the check holds only if
    // the hold lasts until the peak's own frame.
    const float limited = 1.0f / height;
    EXPECT_LE ((gainAtIsolatedPeak<osLookAheadEnvelopeDetectorMulti<2, 8>> (48000.0f, height)), limited);
    EXPECT_LE ((gainAtIsolatedPeak<osLookAheadEnvelopeDetectorMulti<2, 8>> (49000.0f, height)), limited);
    EXPECT_LE ((gainAtIsolatedPeak<osLookAheadEnvelopeDetectorMulti<2, 2>> (192000.0f, height)), limited);
    EXPECT_LE ((gainAtIsolatedPeak<osLookAheadEnvelopeDetectorMulti<2, 2>> (384000.0f, height)), limited);
    EXPECT_LE ((gainAtIsolatedPeak<osLookAheadEnvelopeDetectorMulti<1, 2>> (384000.0f, height)), limited);
}

TEST (TruePeakInterpolator, PointsFollowABandLimitedToneAtEveryPhaseWithTheStatedDelay)
{
    // Two tones, one per channel, the second close to Nyquist where an interpolator that
    // reads low lets inter-sample peaks through.
    constexpr double pi = 3.14159265358979323846;
    constexpr int P = 8;
    const double frequency[2] = { 0.1, 0.45 }, phase[2] = { 0.3, 1.1 };
    const double tolerance[2] = { 0.01, 0.03 };

    auto interpolator = std::make_unique<TruePeakInterpolator<2, P>>();
    std::array<std::array<float, P>, 2> points {};
    const int latency = interpolator->getLatency();
    EXPECT_EQ (latency, 96);

    double worst[2] = { 0.0, 0.0 };
    for (int n = 0; n < 2000; ++n)
    {
        float frame[2];
        for (int c = 0; c < 2; ++c)
            frame[c] = (float) std::sin (2.0 * pi * frequency[c] * n + phase[c]);
        interpolator->push (frame, points);
        // The first 400 frames are skipped because the interpolator's history still contains the
        // silence from before the tone began.
        if (n < 400)
            continue;
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < P; ++p)
            {
                // Point p of a push lies p / 8 of a sample after the frame that went in 96 pushes
                // earlier: for n = 400 and p = 4 that is time 304.5.
                const double t = n - latency + (double) p / P;
                const double expected = std::sin (2.0 * pi * frequency[c] * t + phase[c]);
                worst[c] = std::max (worst[c], std::abs (points[(size_t) c][(size_t) p] - expected));
            }
    }
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE (frequency[c]);
        EXPECT_LT (worst[c], tolerance[c]) << worst[c];
    }
}
