/*
 * Runs two limiter engines on the same mix, one fed NaN, infinite and huge samples, the other fed
 * zeros at those positions, and requires equal output. Both engines come from the same factory and
 * get the same settings but separate shared states, so a bad sample that lingers in a filter or
 * envelope shows up as a difference long after it went in.
 */
#include <gtest/gtest.h>

#include "LimiterTestRig.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
struct BandCase
{
    int bands;
    std::unique_ptr<OrvaneAlgorithm> (*make) (AltivoSharedState&);
};
} // namespace

TEST (NonFiniteInput, BadSamplesAreSilenceAndNeverReachTheEngineState)
{
    const float rate = 48000.0f;
    // The engine's template argument is the band count rounded up to a multiple of four: 1 band
    // runs on the 4-wide engine, 11 on the 12-wide and 26 on the 28-wide.
    const BandCase cases[] = { { 1, makeEngine<4> },   { 4, makeEngine<4> },   { 8, makeEngine<8> },   { 11, makeEngine<12> },
                               { 16, makeEngine<16> }, { 20, makeEngine<20> }, { 24, makeEngine<24> }, { 26, makeEngine<28> } };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // (channel, position, value): single bad samples, a run of them, both channels at once.
    const struct
    {
        int channel;
        int position;
        float value;
    } bad[] = { { 0, 1000, nan }, { 1, 7000, inf }, { 0, 15001, -inf }, { 1, 15001, nan }, { 0, 30000, 1e30f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bands << " bands");
        LimiterSettings settings;
        settings.bands = c.bands;
        settings.gainDb = 6.0f;
        settings.clipperDriveDb = 3.0f;
        settings.detail = true;
        settings.adaptiveSpectrumDb = 6.0f;
        settings.eq = true;
        settings.transientEmphasis = true;
        settings.meterSelect = 2;

#ifdef NDEBUG
        // Either length must stay above 30063, the last index the bad run writes, because the
        // writes below are not bounds-checked.
        const int length = 48000;
#else
        const int length = 32768; // the sanitizer build: every bad sample still in the stretch
#endif
        auto clean = popMix (length, rate);
        auto broken = clean;
        for (const auto& b : bad)
        {
            // Position 30000 doubles as the mark of a run: that entry fills 64 samples, 30000 to
            // 30063, the others one. If it moves, both loops must follow.
            for (int k = 0; k < (b.position == 30000 ? 64 : 1); ++k)
                broken[(size_t) b.channel][(size_t) (b.position + k)] = b.value;
            // The reference: what the engine should make of it, silence in place of
            // every bad sample (the huge finite run as much as the non-finite ones).
            for (int k = 0; k < (b.position == 30000 ? 64 : 1); ++k)
                clean[(size_t) b.channel][(size_t) (b.position + k)] = 0.0f;
        }

        AltivoSharedState brokenState, cleanState;
        auto brokenEngine = c.make (brokenState);
        auto cleanEngine = c.make (cleanState);
        prepareLimiter (brokenState, *brokenEngine, rate, settings);
        prepareLimiter (cleanState, *cleanEngine, rate, settings);
        const auto out = runLimiter (brokenState, *brokenEngine, rate, settings, broken);
        const auto expected = runLimiter (cleanState, *cleanEngine, rate, settings, clean);

        int mismatches = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
            {
                ASSERT_TRUE (std::isfinite (out[(size_t) ch][(size_t) i])) << "channel " << ch << " sample " << i;
                // The comparison is exact, without tolerance. Counting gives one failure per band
                // count instead of one per sample.
                mismatches += out[(size_t) ch][(size_t) i] != expected[(size_t) ch][(size_t) i] ? 1 : 0;
            }
        EXPECT_EQ (mismatches, 0);

        // Nothing past the ceiling anywhere.
        float peak = 0.0f;
        for (const auto& ch : out)
            for (float v : ch)
                peak = std::max (peak, std::abs (v));
        // The factor 1.01 leaves about 0.09 dB of slack.
        EXPECT_LE (peak, dbToAmplitude (settings.ceilingDb) * 1.01f);
    }
}
