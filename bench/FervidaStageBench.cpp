// The saturator's anti-aliased path stage by stage, for one 512-sample stereo block at
// twice the rate (anti-aliasing on): up-conversion, the anti-aliased clip gains of both
// channels (one curve table, or the two of split half-waves), the five-band detail split of
// the gain (its bank sized for 48 or 96 kHz) and down-conversion. The sum shows what the
// sample loop's own bookkeeping (ramps, rings, meters) adds in the engine benchmark.

#include <benchmark/benchmark.h>

#include "FervidaClipCurve.h"
#include "FervidaDetailSplit.h"
#include "FervidaProgramme.h"

#include "dsp/filterbank/StreamingFFTSRC.h"

#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int factor = 2;

void upConversion (benchmark::State& state)
{
    StreamingFFTSRC<64, 128, 2> up;
    const auto left = fervidaProgramme (blockSize, 1), right = fervidaProgramme (blockSize, 2);
    float out[2][factor];
    float* outputs[] = { out[0], out[1] };
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            const float in[] { left[(size_t) n], right[(size_t) n] };
            up.upsampleSample (in, outputs);
            benchmark::DoNotOptimize (out);
        }
}

void downConversion (benchmark::State& state)
{
    StreamingFFTSRC<128, 64, 2> down;
    const auto left = fervidaProgramme (factor * blockSize, 3), right = fervidaProgramme (factor * blockSize, 4);
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
        {
            const float* inputs[] { left.data() + factor * n, right.data() + factor * n };
            float y[2];
            down.downsampleSample (inputs, y);
            benchmark::DoNotOptimize (y);
        }
}

/** Both channels' anti-aliased gains for the oversampled samples of a block, the
    oversampled samples of each input sample evaluated together as the engine does; with
    split half-waves each magnitude goes through its own half's table. */
void antiAliasedClipGains (benchmark::State& state)
{
    const bool halfWaves = state.range (0) != 0;
    FervidaClipCurve curves[2];
    curves[0].setCurve (1.4125376f, 0.0f);
    curves[1].setCurve (1.4125376f, 0.2f);
    const auto left = fervidaProgramme (factor * blockSize, 5), right = fervidaProgramme (factor * blockSize, 6);
    for (auto _ : state)
        for (int n = 0; n < blockSize; ++n)
            for (int half = 0; half < (halfWaves ? 2 : 1); ++half)
            {
                auto& curve = curves[half];
                const double drive = curve.effectiveDrive();
                double u[2 * factor], gainIntegrals[2 * factor], curveIntegrals[2 * factor];
                for (int k = 0; k < factor; ++k)
                {
                    const double l = left[(size_t) (factor * n + k)], r = right[(size_t) (factor * n + k)];
                    u[2 * k] = drive * (halfWaves ? (half == 0 ? std::max (l, 0.0) : std::max (-l, 0.0)) : std::abs (l));
                    u[2 * k + 1] = drive * (halfWaves ? (half == 0 ? std::max (r, 0.0) : std::max (-r, 0.0)) : std::abs (r));
                }
                curve.integrals (u, 2 * factor, gainIntegrals, curveIntegrals);
                for (int k = 0; k < factor; ++k)
                    benchmark::DoNotOptimize (
                        curve.antiAliasedGains ({ u[2 * k], u[2 * k + 1] }, gainIntegrals + 2 * k, curveIntegrals + 2 * k));
            }
}

/** The detail split of both channels' gain deviations at twice the rate, its bank sized for
    a base rate of 48 or 96 kHz (1024 or 2048 points). */
void detailSplit (benchmark::State& state)
{
    const int baseRate = (int) state.range (0);
    const int fftSize = baseRate >= 50000 ? 2048 : 1024;
    FervidaDetailSplit split (fftSize);
    split.prepare (fftSize, (float) (factor * baseRate));
    split.setNumChannels (2);
    split.clear();
    const auto left = fervidaProgramme (factor * blockSize, 7), right = fervidaProgramme (factor * blockSize, 8);
    for (auto _ : state)
        for (int i = 0; i < factor * blockSize; ++i)
            benchmark::DoNotOptimize (
                split.detailGain ({ -std::abs (left[(size_t) i]), -std::abs (right[(size_t) i]) }, 1.4125376f, 0.01f));
}
} // namespace

BENCHMARK (upConversion)->Unit (benchmark::kMicrosecond);
BENCHMARK (antiAliasedClipGains)->ArgName ("halfwaves")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (detailSplit)->ArgName ("rate")->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK (downConversion)->Unit (benchmark::kMicrosecond);
