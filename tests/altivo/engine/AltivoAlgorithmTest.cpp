#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include "core/AllocatorInterceptor.h"

#include <cmath>
#include <functional>
#include <random>

namespace
{
using EngineFactory = std::function<std::unique_ptr<OrvaneAlgorithm> (AltivoSharedState&)>;

const std::vector<std::pair<int, EngineFactory>>& allEngines()
{
    static const std::vector<std::pair<int, EngineFactory>> engines = {
        { 4, makeEngine<4> },   { 8, makeEngine<8> },   { 12, makeEngine<12> }, { 16, makeEngine<16> },
        { 20, makeEngine<20> }, { 24, makeEngine<24> }, { 28, makeEngine<28> },
    };
    return engines;
}

/** Lag (in samples) at which the output correlates best with the input. */
int crossCorrelationLag (const std::vector<float>& in, const std::vector<float>& out, int maxLag)
{
    int best = -1;
    double bestValue = -1.0;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i + (size_t) lag < out.size() && i < in.size(); ++i)
            sum += (double) in[i] * (double) out[i + (size_t) lag];
        if (sum > bestValue)
        {
            bestValue = sum;
            best = lag;
        }
    }
    return best;
}
} // namespace

TEST (AltivoAlgorithm, PrepareSetsLatenciesAndRingsForEachRateClass)
{
    struct Case
    {
        float rate;
        int detector, lookAhead, mainBank, detailBank, total, truePeakRing, channelPeakRing, lines;
    };
    const Case cases[] = {
        { 22050.0f, 268, 221, 3583, 895, 4966, 1024, 512, 8192 },
        { 44100.0f, 489, 441, 3583, 895, 5407, 1024, 1024, 8192 },
        { 48000.0f, 528, 480, 3583, 895, 5485, 2048, 1024, 8192 },
        { 50000.0f, 548, 500, 7167, 1791, 10005, 2048, 1024, 16384 },
        { 96000.0f, 1008, 960, 7167, 1791, 10925, 2048, 2048, 16384 },
        { 100000.0f, 1048, 1000, 14335, 3583, 19965, 4096, 2048, 32768 },
        { 192000.0f, 1968, 1920, 14335, 3583, 21805, 4096, 4096, 32768 },
    };

    AltivoSharedState state;
    AltivoAlgorithm<2, 8> engine (state);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        prepareLimiter (state, engine, c.rate, LimiterSettings {});
        EXPECT_EQ (engine.getDetectorLatency(), c.detector);
        EXPECT_EQ (engine.getLookAheadSamples(), c.lookAhead);
        EXPECT_EQ (engine.getMainBankLatency(), c.mainBank);
        EXPECT_EQ (engine.getDetailBankLatency(), c.detailBank);
        EXPECT_EQ (engine.getLatencySamples(), c.total);
        EXPECT_EQ (engine.getTruePeakRingLength(), c.truePeakRing);
        EXPECT_EQ (engine.getChannelPeakRingLength(), c.channelPeakRing);
        EXPECT_EQ (engine.getDelayLineLength(), c.lines);
    }
}

TEST (AltivoAlgorithm, EveryEngineDelaysByItsReportedLatencyWithTruePeakOnOrOff)
{
    const float rate = 44100.0f;
    for (const auto& [bands, factory] : allEngines())
    {
        for (bool truePeak : { false, true })
        {
            SCOPED_TRACE (testing::Message() << bands << " bands, true peak " << truePeak);
            AltivoSharedState state;
            auto engine = factory (state);
            LimiterSettings settings;
            settings.bands = bands;
            settings.truePeak = truePeak;
            settings.ceilingDb = 0.0f;
            prepareLimiter (state, *engine, rate, settings);
            EXPECT_EQ (engine->getLatencySamples(), 5407);

            // A quiet noise burst after the start-up fades have settled.
            const int latency = engine->getLatencySamples();
            const int settle = 2 * latency + 4000;
            const int length = settle + latency + 3000;
            std::vector<float> in ((size_t) length, 0.0f);
            std::minstd_rand random (7);
            std::uniform_real_distribution<float> noise (-0.05f, 0.05f);
            for (int i = settle; i < settle + 2048; ++i)
                in[(size_t) i] = noise (random);

            const auto out = runLimiter (state, *engine, rate, settings, { in, in });
            const std::vector<float> tail (out[0].begin() + settle, out[0].end());
            const std::vector<float> source (in.begin() + settle, in.end());
            EXPECT_EQ (crossCorrelationLag (source, tail, latency + 200), latency);
        }
    }
}
