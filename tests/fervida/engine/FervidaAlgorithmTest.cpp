#include <gtest/gtest.h>

#include "FervidaTestRig.h"

#include "support/AllocationWatch.h"
#include "support/UniformNoise.h"

#include <cmath>
#include <limits>

namespace
{
int rateFactor (float rate)
{
    return rate >= 100000.0f ? 4 : rate >= 50000.0f ? 2 : 1;
}

/** Index of the largest magnitude from `from` on. */
int peakIndex (const std::vector<float>& x, size_t from)
{
    size_t best = from;
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return (int) best;
}

std::vector<float> sineSignal (size_t length, float frequency, float rate, float amplitude)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = amplitude * (float) std::sin (2.0 * M_PI * frequency * (double) i / rate);
    return x;
}

double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace

TEST (FervidaAlgorithm, LatencyEqualsTheMeasuredImpulseDelayInEverySet)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
    {
        const int expected = 96 + 896 * rateFactor (rate) + 96;
        for (int factor : { 1, 2, 4, 8 })
        {
            for (bool antiAliasing : { false, true })
            {
                FervidaSettings settings;
                settings.factor = factor;
                settings.antiAliasing = antiAliasing;
                settings.detailOn = true;
                settings.detail = 1.0f;
                FervidaRig rig (rate, settings);
                ASSERT_EQ (rig.engine->getLatencySamples(), expected) << rate << " x" << factor;
                EXPECT_EQ (rig.state->appliedOversampling, factor);

                const size_t impulseAt = (size_t) settleSamples (rig);
                std::vector<float> signal (impulseAt + (size_t) expected + 512, 0.0f);
                signal[impulseAt] = 0.5f;
                const auto out = rig.runMono (signal);
                EXPECT_EQ (peakIndex (out, impulseAt) - (int) impulseAt, expected)
                    << rate << " x" << factor << (antiAliasing ? " aa" : "");
                EXPECT_NEAR (out[impulseAt + (size_t) expected], 0.5f, 0.05f) << rate << " x" << factor;
            }
        }
    }
}

TEST (FervidaAlgorithm, DriveZeroWithoutClippingIsTransparent)
{
    // Output against the input delayed by the latency, for a sum of sines up to 18 kHz at
    // -12 dBFS peak. The delay-only set is exact; the oversampled sets add the converters'
    // pass-band ripple and rounding (printed; their pass band ends at 0.458 of the rate, so
    // the test signal stays below that).
    const float rate = 48000.0f;
    for (int factor : { 1, 2, 4, 8 })
    {
        for (bool detail : { false, true })
        {
            FervidaSettings settings;
            settings.factor = factor;
            settings.detailOn = detail;
            settings.detail = 1.0f;
            settings.shape = 1.0f;
            FervidaRig rig (rate, settings);
            const int latency = rig.engine->getLatencySamples();
            const size_t from = (size_t) settleSamples (rig);
            std::vector<float> input (from + 8192, 0.0f);
            for (float f : { 97.0f, 1013.0f, 4999.0f, 11003.0f, 17989.0f })
            {
                const auto sine = sineSignal (input.size(), f, rate, 0.05f);
                for (size_t i = 0; i < input.size(); ++i)
                    input[i] += sine[i];
            }
            const auto out = rig.runMono (input);
            double worst = 0.0;
            for (size_t i = from; i < out.size(); ++i)
                worst = std::max (worst, (double) std::abs (out[i] - input[i - (size_t) latency]));
            std::printf ("x%d%s: worst error %.2g\n", factor, detail ? " detail" : "", worst);
            EXPECT_LT (worst, factor == 1 ? 1e-6 : 5e-6) << "x" << factor << (detail ? " detail" : "");
        }
    }
}

TEST (FervidaAlgorithm, HardClipHoldsTheCeilingAndIsDelayedByTheLatency)
{
    FervidaSettings settings;
    settings.driveDb = 12.0f;
    settings.shape = 1.0f;
    settings.ceilingDb = -6.0f;
    FervidaRig rig (48000.0f, settings);
    const int latency = rig.engine->getLatencySamples();
    const size_t from = (size_t) settleSamples (rig);
    const auto input = sineSignal (from + 4800, 440.0f, 48000.0f, 0.5f);
    const auto out = rig.runMono (input);
    const float ceiling = decibelsToGain (-6.0f);
    const float drive = decibelsToGain (12.0f);
    double worst = 0.0;
    for (size_t i = from; i < out.size(); ++i)
    {
        const float driven = drive * input[i - (size_t) latency];
        const float expected = std::clamp (driven, -ceiling, ceiling);
        worst = std::max (worst, (double) std::abs (out[i] - expected));
    }
    EXPECT_LT (worst, 1e-5);
}

TEST (FervidaAlgorithm, OutputStaysFiniteWithShapeHardAndNoHardLimit)
{
    // Hard shape gives a zero knee in the detail split, the case whose smooth minimum had a
    // pole; with the hard limit off nothing else would catch a non-finite gain.
    for (int factor : { 1, 2 })
    {
        FervidaSettings settings;
        settings.factor = factor;
        settings.antiAliasing = factor == 2;
        settings.driveDb = 24.0f;
        settings.shape = 1.0f;
        settings.detailOn = true;
        settings.detail = 1.0f;
        settings.hardLimit = false;
        FervidaRig rig (48000.0f, settings);
        auto input = uniformNoise (48000, 1.0f, 3);
        for (size_t i = 0; i < input.size(); i += 97)
            input[i] *= 1e-7f; // reductions close to zero
        const auto out = rig.runMono (input, 64);
        for (float v : out)
            ASSERT_TRUE (std::isfinite (v));
        EXPECT_GT (rms (out, out.size() / 2, out.size()), 0.1);
    }
}

TEST (FervidaAlgorithm, AnInputThatIsNotANumberPassesWithoutLastingHarm)
{
    // Split half-waves with anti-aliasing: a NaN input makes both halves' inputs NaN at once
    // (elsewhere one half is silent). Once it has left the converters, the bank and the
    // gains' history, the output is the clean run's again.
    FervidaSettings settings;
    settings.factor = 2;
    settings.antiAliasing = true;
    settings.symmetryOn = true;
    settings.symmetry = 0.25f;
    settings.driveDb = 9.0f;
    settings.detailOn = true;
    settings.detail = 1.0f;
    const auto left = uniformNoise (48000, 0.8f, 5), right = uniformNoise (48000, 0.8f, 6);
    auto spoiled = left;
    spoiled[4800] = std::numeric_limits<float>::quiet_NaN();

    FervidaRig clean (48000.0f, settings), hit (48000.0f, settings);
    const auto expected = clean.run (left, right);
    const auto out = hit.run (spoiled, right);
    const size_t recovered = 4800 + (size_t) hit.engine->getLatencySamples() + 8192;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = recovered; i < out[c].size(); ++i)
            ASSERT_EQ (out[c][i], expected[c][i]) << "channel " << c << " sample " << i;
}

TEST (FervidaAlgorithm, AntiAliasingToggledBackInsideTheFadeNeverLeavesSilence)
{
    const float rate = 48000.0f;
    FervidaSettings settings;
    FervidaRig rig (rate, settings);
    const size_t settle = (size_t) settleSamples (rig);
    const auto input = sineSignal (settle + 48000, 1000.0f, rate, 0.25f);
    std::vector<float> out (input);

    auto runRange = [&] (size_t from, size_t to) {
        for (size_t start = from; start < to; start += 64)
        {
            float* channels[] = { out.data() + start, out.data() + start };
            rig.engine->process (channels, 0, (int) std::min<size_t> (64, to - start), 1, nullptr, 0);
        }
    };

    runRange (0, settle);
    // On for 5 ms (half of the switch fade), then off again.
    rig.state->antiAliasing = true;
    rig.state->requestedOversampling = 2;
    runRange (settle, settle + 256);
    rig.state->antiAliasing = false;
    rig.state->requestedOversampling = 1;
    runRange (settle + 256, out.size());

    EXPECT_EQ (rig.state->appliedOversampling, 1);
    EXPECT_EQ (rig.engine->getSwitchGate().current, 1.0f);
    EXPECT_NEAR (rms (out, out.size() - 4800, out.size()), 0.25 / std::sqrt (2.0), 0.01);
}

TEST (FervidaAlgorithm, SwitchingSetsFadesOutSwitchesAndKeepsTheLatency)
{
    const float rate = 96000.0f;
    FervidaSettings settings;
    FervidaRig rig (rate, settings);
    const int latency = rig.engine->getLatencySamples();
    const size_t settle = (size_t) settleSamples (rig);
    std::vector<float> block (64, 0.1f);
    for (size_t done = 0; done < settle; done += 64)
    {
        float* channels[] = { block.data(), block.data() };
        std::fill (block.begin(), block.end(), 0.1f);
        rig.engine->process (channels, 0, 64, 1, nullptr, 0);
    }

    rig.state->antiAliasing = true;
    rig.state->requestedOversampling = 2;
    int blocks = 0;
    while (rig.state->appliedOversampling != 2 && blocks < 1000)
    {
        float* channels[] = { block.data(), block.data() };
        rig.engine->process (channels, 0, 64, 1, nullptr, 0);
        ++blocks;
    }
    EXPECT_EQ (rig.state->appliedOversampling, 2);
    // 10 ms fade at 96 kHz: 960 samples, 15 blocks; the switch happens at the first block
    // boundary after the fade has reached silence (rounding of the steps may need one more).
    EXPECT_GE (blocks, 16);
    EXPECT_LE (blocks, 17);
    EXPECT_EQ (rig.engine->getLatencySamples(), latency);
}

TEST (FervidaAlgorithm, ASetSwitchedToSoundsTheSameWhateverSetsRanBefore)
{
    // The sets' detail splits share their signal memory: a split must start from silence
    // whichever split (of whatever size) wrote there last. One engine goes straight from
    // factor 1 to 2; the other passes through 8 and 4 on the way; after the switch to 2
    // both see the same input and must give the same output, sample for sample.
    const float rate = 48000.0f;
    FervidaSettings settings;
    settings.detailOn = true;
    settings.detail = 1.0f;
    settings.driveDb = 18.0f;
    const auto runUntilApplied = [] (FervidaRig& rig, int factor, std::vector<float>& signal) {
        rig.state->antiAliasing = factor > 1;
        rig.state->requestedOversampling = factor;
        for (size_t start = 0; start + 256 <= signal.size(); start += 256)
        {
            float* channels[] = { signal.data() + start, signal.data() + start };
            rig.engine->process (channels, 0, 256, 2, nullptr, 0);
        }
        return rig.state->appliedOversampling == factor;
    };

    FervidaRig direct (rate, settings), roundabout (rate, settings);
    auto first = uniformNoise ((size_t) settleSamples (direct), 1.0f, 11);
    auto copy = first;
    ASSERT_TRUE (runUntilApplied (direct, 1, first));
    ASSERT_TRUE (runUntilApplied (roundabout, 1, copy));
    for (int factor : { 8, 4 })
    {
        auto detour = uniformNoise ((size_t) settleSamples (roundabout), 1.0f, 12 + (unsigned) factor);
        ASSERT_TRUE (runUntilApplied (roundabout, factor, detour));
    }

    // Both fade out of what they ran, switch at the same block boundary, and from there on
    // hear the same input: from the first block on the new set they must agree.
    auto heard = uniformNoise ((size_t) settleSamples (direct), 1.0f, 21), heardCopy = heard;
    const auto switchBlock = [] (FervidaRig& rig, std::vector<float>& signal) {
        rig.state->antiAliasing = true;
        rig.state->requestedOversampling = 2;
        size_t switchedAt = signal.size();
        for (size_t start = 0; start + 64 <= signal.size(); start += 64)
        {
            float* channels[] = { signal.data() + start, signal.data() + start };
            const bool before = rig.state->appliedOversampling == 2;
            rig.engine->process (channels, 0, 64, 2, nullptr, 0);
            if (! before && rig.state->appliedOversampling == 2)
                switchedAt = start;
        }
        return switchedAt;
    };
    const size_t switched = switchBlock (direct, heard);
    ASSERT_LT (switched, heard.size());
    ASSERT_EQ (switchBlock (roundabout, heardCopy), switched);
    for (size_t i = switched; i < heard.size(); ++i)
        ASSERT_EQ (heard[i], heardCopy[i]) << "sample " << i << ", switched at " << switched;
}

TEST (FervidaAlgorithm, ProcessingAndSwitchingAllocateNothing)
{
    const float rate = 48000.0f;
    FervidaSettings settings;
    settings.detailOn = true;
    settings.detail = 0.5f;
    settings.driveDb = 18.0f;
    FervidaRig rig (rate, settings);
    auto left = uniformNoise (2048, 1.0f, 5), right = uniformNoise (2048, 1.0f, 6);
    float* channels[] = { left.data(), right.data() };

    AllocationWatch watch;
    int round = 0;
    for (int blockSize : { 512, 1, 7, 64, 0, 2048, 333 })
    {
        for (int repeat = 0; repeat < 12; ++repeat, ++round)
        {
            rig.state->antiAliasing = round % 4 >= 2;
            rig.state->requestedOversampling = round % 4 >= 2 ? 2 : 1;
            rig.state->symmetryOn = round % 3 == 0;
            rig.state->symmetry.target = 0.4f;
            rig.state->detailOn = round % 5 != 0;
            watch.run ([&] { rig.engine->process (channels, 0, blockSize, 2, nullptr, 0); });
        }
    }
    EXPECT_EQ (watch.violations(), 0);
}

TEST (FervidaAlgorithm, UsesNoMoreChannelsThanTheBufferHolds)
{
    FervidaSettings settings;
    FervidaRig rig (48000.0f, settings);
    std::vector<float> only (512, 0.5f);
    float* channels[] = { only.data() };
    rig.engine->process (channels, 0, 512, 1, nullptr, 0); // a stereo engine given one channel
    for (float v : only)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (FervidaAlgorithm, InactiveFadesToTheDelayedDryInput)
{
    FervidaSettings settings;
    settings.driveDb = 20.0f;
    FervidaRig rig (48000.0f, settings);
    rig.state->processingActive = false;
    const int latency = rig.engine->getLatencySamples();
    const auto input = uniformNoise (48000, 0.5f, 9);
    const auto out = rig.runMono (input);
    for (size_t i = 4800; i < out.size(); ++i)
        ASSERT_NEAR (out[i], input[i - (size_t) latency], 1e-6f) << i;
}
