// The saturator's anti-aliased path stage by stage, for one 512-sample stereo block at
// twice the rate (anti-aliasing on): up-conversion, the anti-aliased clip gains of both
// channels (one curve table, or the two of split half-waves), the five-band detail split of
// the gain (its bank sized for 48 or 96 kHz) and down-conversion. The sum shows what the
// sample loop's own bookkeeping (ramps, rings, meters) adds in the engine benchmark.

#include <benchmark/benchmark.h>

#include "FervidaClipCurve.h"
#include "FervidaDetailSplit.h"
#include "FervidaProgramme.h"

#include "dsp/filterbank/CpuTargetClones.h"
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
    split half-waves each magnitude goes through its own half's table, the integrals of
    the sounding half only, both halves' in one pass. */
/** One block of antiAliasedClipGains, built for AVX2 beside the baseline as the engine's
    sample loop is. */
ORVANE_AVX2_CLONES_FLATTENED void clipGainBlock (FervidaClipCurve (&curves)[2], bool halfWaves, const std::vector<float>& left,
                                                 const std::vector<float>& right)
{
    constexpr int values = 2 * factor;
    for (int n = 0; n < blockSize; ++n)
    {
        double x[values];
        for (int k = 0; k < factor; ++k)
        {
            x[2 * k] = left[(size_t) (factor * n + k)];
            x[2 * k + 1] = right[(size_t) (factor * n + k)];
        }
        double u[2][values], chosen[values], gainIntegrals[2][values] {}, curveIntegrals[2][values] {};
        bool negativeHalf[values];
        for (int i = 0; i < values; ++i)
        {
            u[0][i] = curves[0].effectiveDrive() * (halfWaves ? std::max (x[i], 0.0) : std::abs (x[i]));
            u[1][i] = curves[1].effectiveDrive() * std::max (-x[i], 0.0);
            negativeHalf[i] = halfWaves && u[0][i] == 0.0;
            chosen[i] = negativeHalf[i] ? u[1][i] : u[0][i];
        }
        double chosenGain[values], chosenCurve[values];
        if (halfWaves)
            FervidaClipCurve::integralsUnderEither (curves[0], curves[1], negativeHalf, chosen, values, chosenGain, chosenCurve);
        else
            curves[0].integrals (chosen, values, chosenGain, chosenCurve);
        for (int i = 0; i < values; ++i)
        {
            gainIntegrals[negativeHalf[i] ? 1 : 0][i] = chosenGain[i];
            curveIntegrals[negativeHalf[i] ? 1 : 0][i] = chosenCurve[i];
        }
        for (int half = 0; half < (halfWaves ? 2 : 1); ++half)
            for (int i = 0; i < values; i += 2)
                benchmark::DoNotOptimize (curves[half].antiAliasedGains ({ u[half][i], u[half][i + 1] }, gainIntegrals[half] + i,
                                                                         curveIntegrals[half] + i));
    }
}

void antiAliasedClipGains (benchmark::State& state)
{
    const bool halfWaves = state.range (0) != 0;
    FervidaClipCurve curves[2];
    curves[0].setCurve (1.4125376f, 0.0f);
    curves[1].setCurve (1.4125376f, 0.2f);
    const auto left = fervidaProgramme (factor * blockSize, 5), right = fervidaProgramme (factor * blockSize, 6);
    for (auto _ : state)
        clipGainBlock (curves, halfWaves, left, right);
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
