// The band lanes of the engine checked against what they must compute, not against another
// copy of the engine: below the limiter's threshold every stage is linear, so each band
// leaves as its own band signal times its own gain, the bands add up to the output, and the
// two channels stay apart. A lane that reads another band's gain, drops a band or mixes the
// channels breaks one of these.
#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include <cmath>
#include <functional>

namespace
{
using Audio = std::vector<std::vector<float>>;

/** Quiet, so that nothing limits: the pop mix 40 dB down, each channel its own. Long
    enough in every build for the output to outlast the look-ahead (about 0.12 s at
    26 bands) by as much again. */
Audio quietMaterial (float rate)
{
    const int length = (int) (0.3f * rate);
    auto audio = popMix (length, rate, 5);
    for (auto& ch : audio)
        for (auto& x : ch)
            x *= 0.01f;
    return audio;
}

/** Linear and below every threshold: no true-peak stage, clipper, detail, adaptive gain
    or transient emphasis. */
LimiterSettings linearSettings (int bands, bool eq)
{
    LimiterSettings settings;
    settings.bands = bands;
    settings.truePeak = false;
    settings.eq = eq;
    return settings;
}

/** A gain of its own for every band, all below unity (the limiter never raises a band). */
float bandGain (int band)
{
    return 0.35f + 0.6f * (float) ((band * 7) % 26) / 26.0f;
}

/** Runs the engine block by block as the processor does; `adjust` changes the snapshot
    of every block after it has been written. */
template <int N>
Audio render (float rate, const LimiterSettings& settings, Audio audio, const std::function<void (AltivoSharedState&)>& adjust,
              int* latency = nullptr)
{
    AltivoSharedState state;
    AltivoAlgorithm<2, N> engine (state);
    prepareLimiter (state, engine, rate, settings);
    if (latency != nullptr)
        *latency = engine.getLatencySamples();
    const int length = (int) audio[0].size();
    for (int start = 0; start < length; start += 441)
    {
        const int n = std::min (441, length - start);
        writeSnapshot (state, rate, settings, false);
        adjust (state);
        float* pointers[] = { audio[0].data() + start, audio[1].data() + start };
        engine.process (pointers, 0, n, 2, nullptr, 0);
    }
    return audio;
}

/** Only `band` sounds at the output. */
std::function<void (AltivoSharedState&)> soloed (int band)
{
    return [band] (AltivoSharedState& s) {
        for (int b = 0; b < AltivoSharedState::maxBands; ++b)
            s.bandSoloGain[(size_t) b] = b == band ? 1.0f : 0.0f;
    };
}

float peakOf (const Audio& audio, int from)
{
    float peak = 0.0f;
    for (const auto& ch : audio)
        for (size_t i = (size_t) from; i < ch.size(); ++i)
            peak = std::max (peak, std::abs (ch[i]));
    return peak;
}

/** The largest difference from `from` on, relative to the reference's peak. */
float relativeError (const Audio& out, const Audio& reference, int from)
{
    float worst = 0.0f;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = (size_t) from; i < out[c].size(); ++i)
            worst = std::max (worst, std::abs (out[c][i] - reference[c][i]));
    return worst / std::max (peakOf (reference, from), 1e-12f);
}

template <int N> void checkBandLanes (float rate, int bands)
{
    const auto input = quietMaterial (rate);
    const auto all = [] (AltivoSharedState&) {};
    int latency = 0;
    const auto flat = render<N> (rate, linearSettings (bands, false), input, all, &latency);
    // The band envelopes settle from unity to the band gains within their look-ahead.
    const int settled = latency + (int) (0.02f * rate);
    ASSERT_LT (settled, (int) input[0].size() / 2);

    // Each band on its own, and what the band gains must make of them.
    const auto withGains = [&] (AltivoSharedState& s) {
        for (int b = 0; b < AltivoSharedState::maxBands; ++b)
            s.bandGainLinear[(size_t) b] = bandGain (b);
    };
    Audio sum (2, std::vector<float> (input[0].size())), weighted = sum;
    for (int b = 0; b < bands; ++b)
    {
        SCOPED_TRACE (testing::Message() << "band " << b);
        const auto band = render<N> (rate, linearSettings (bands, false), input, soloed (b));
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = 0; i < band[c].size(); ++i)
            {
                sum[c][i] += band[c][i];
                weighted[c][i] += bandGain (b) * band[c][i];
            }
    }

    // The bands add up to the whole output, and with band gains each is scaled by its own.
    EXPECT_LE (relativeError (flat, sum, 0), 1e-5f) << "the bands do not add up to the output";
    const auto gained = render<N> (rate, linearSettings (bands, true), input, [&] (AltivoSharedState& s) { withGains (s); });
    EXPECT_LE (relativeError (gained, weighted, settled), 1e-4f) << "a band took another band's gain";
    EXPECT_GE (relativeError (gained, flat, settled), 0.1f) << "the band gains must show";

    // Below the threshold the limiter passes the input through, delayed by its latency.
    Audio delayed (2, std::vector<float> (input[0].size()));
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = (size_t) latency; i < input[c].size(); ++i)
            delayed[c][i] = input[c][i - (size_t) latency];
    EXPECT_LE (relativeError (flat, delayed, settled), 2e-2f) << "the bands do not rebuild the input";
}

template <int N> void checkChannelsApart (float rate, int bands)
{
    auto input = quietMaterial (rate);
    const auto all = [] (AltivoSharedState&) {};
    const auto settings = linearSettings (bands, true);
    const auto out = render<N> (rate, settings, input, all);

    // Swapped inputs give swapped outputs: the lanes treat both channels alike.
    Audio swappedInput { input[1], input[0] };
    const auto swapped = render<N> (rate, settings, swappedInput, all);
    EXPECT_LE (relativeError (Audio { swapped[1], swapped[0] }, out, 0), 1e-6f);

    // A silent channel stays silent while the other one plays.
    std::fill (input[1].begin(), input[1].end(), 0.0f);
    const auto leftOnly = render<N> (rate, settings, input, all);
    EXPECT_GT (peakOf (Audio { leftOnly[0] }, 0), 1e-4f);
    EXPECT_EQ (peakOf (Audio { leftOnly[1] }, 0), 0.0f);
}
} // namespace

TEST (VectorisedEngine, EachBandLeavesWithItsOwnGainAndTheBandsAddUpAtEveryRateAndBandCount)
{
    for (float rate : { 44100.0f, 96000.0f })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        checkBandLanes<4> (rate, 4);
        checkBandLanes<8> (rate, 7);
        checkBandLanes<16> (rate, 16);
        checkBandLanes<28> (rate, 26);
    }
}

TEST (VectorisedEngine, ChannelsStayApartAndSwapWithTheirInputs)
{
    checkChannelsApart<4> (48000.0f, 4);
    checkChannelsApart<28> (48000.0f, 26);
}
