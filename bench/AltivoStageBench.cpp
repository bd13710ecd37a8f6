// The limiter's per-band stages with their scalar form beside the lane-wise form the
// engine uses, and the whole engine both ways: band-stage gain delays (one
// delay line per band against one ring of all bands), the per-band knee (one
// polynomial per call against all bands' polynomials in one lane loop, and its
// selections in loops of their own against in the lanes), the stereo band sums,
// the parameter ramps, the look-ahead window maxima (a deque object per band against
// one record of all bands), the filter bank's read (block values gathered one by one
// and de-interleaved against the tiled lane-major read; the streaming alone beside them
// for the difference), and the engine against the scalar reference engine of the
// tests. 26 bands in the
// 28-band engine, 48 kHz, block 512.

#include <benchmark/benchmark.h>

#include "BandGainDelay.h"
#include "DequeBandWindows.h"
#include "KneeGain.h"
#include "LaneSums.h"
#include "dsp/filterbank/BandLookAheadWindows.h"
#include "dsp/filterbank/CpuTargetClones.h"
#include "dsp/filterbank/LookAheadWindow.h"
#include "AltivoWholeEngineSettings.h"
#include "FreshCopyTiming.h"
#include "LimiterTestRig.h"
#include "dsp/FilterBankTestSupport.h"
#include "dsp/ScatteredBankRead.h"

#include <algorithm>
#include <random>

namespace
{
constexpr int N = 28;
constexpr int lineLength = 8192;

std::array<int, N> bandDelays()
{
    std::array<int, N> d {};
    for (int b = 0; b < N; ++b)
        d[(size_t) b] = 431 - 16 * (b % 20);
    return d;
}

std::vector<std::array<float, N>> bandGains (int length)
{
    std::minstd_rand random (5);
    std::uniform_real_distribution<float> gain (0.2f, 1.0f);
    std::vector<std::array<float, N>> g ((size_t) length);
    for (auto& lanes : g)
        for (auto& v : lanes)
            v = gain (random);
    return g;
}

void gainDelayScalar (benchmark::State& state)
{
    std::array<FadeInDelayLine<float>, N> lines;
    for (auto& line : lines)
        line.resize (lineLength, 1.0f);
    const auto delays = bandDelays();
    const auto gains = bandGains (4096);
    size_t i = 0;
    std::array<float, N> out {};
    for (auto _ : state)
    {
        const auto& g = gains[i++ & 4095];
        for (int b = 0; b < N; ++b)
        {
            lines[(size_t) b].push (g[(size_t) b]);
            out[(size_t) b] = lines[(size_t) b].read (delays[(size_t) b]);
        }
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

void gainDelayVector (benchmark::State& state)
{
    BandGainDelay<N> delay;
    delay.resize (lineLength, 1.0f);
    const auto delays = bandDelays();
    const auto gains = bandGains (4096);
    size_t i = 0;
    std::array<float, N> out {};
    for (auto _ : state)
    {
        delay.pushAndRead (gains[i++ & 4095], delays, out);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

struct KneeInput
{
    ClipperShapeTable shapes;
    KneeCurve curve;
    std::vector<std::array<float, N>> peaks;

    KneeInput()
    {
        shapes.build();
        curve.select (shapes, 1.2589254);
        peaks = bandGains (4096);
        for (auto& lanes : peaks)
            for (auto& v : lanes)
                v *= 1.4f;
    }
};

/** Runs step (curve, peaks, out) over the prepared peaks, one set of bands per iteration. */
template <typename Out, typename Step> void kneeLoop (benchmark::State& state, Step step)
{
    KneeInput in;
    size_t i = 0;
    std::array<Out, N> out {};
    for (auto _ : state)
    {
        step (in.curve, in.peaks[i++ & 4095].data(), out.data());
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

void kneeScalar (benchmark::State& state)
{
    kneeLoop<double> (state, [] (const KneeCurve& curve, const float* peaks, double* out) {
        for (int b = 0; b < N; ++b)
            out[b] = curve.gain (peaks[b]);
    });
}

void kneeVector (benchmark::State& state)
{
    kneeLoop<double> (state, [] (const KneeCurve& curve, const float* peaks, double* out) { curve.gains<N> (peaks, out); });
}

// The per-band knee as the band stage uses it: the polynomial in lanes, then the 1/x
// branch, the lanes past the band count and the rounding to float in loops of their own
// (as before), against one lane loop that selects and rounds in the lanes, with the
// clamp to the adaptive range after it.
constexpr int bandsInUse = 26;

void kneeBandStageSeparateLoops (benchmark::State& state)
{
    kneeLoop<float> (state, [] (const KneeCurve& curve, const float* peaks, float* g) {
        using Four = double __attribute__ ((vector_size (4 * sizeof (double))));
        double knee[N];
        for (int b = 0; b < N; b += 4)
        {
            const Four x { peaks[b], peaks[b + 1], peaks[b + 2], peaks[b + 3] };
            const Four x2 = x * x;
            Four result {};
            for (int p = SoftClipShapes::numPowers - 1; p >= 0; --p)
                result = result * x2 + curve.coefficients[p];
            for (int k = 0; k < 4; ++k)
                knee[b + k] = result[k];
        }
        for (int b = 0; b < N; ++b)
            knee[b] = peaks[b] > 1.0 ? 1.0 / peaks[b] : knee[b];
        for (int b = 0; b < N; ++b)
        {
            const float k = b < bandsInUse ? (float) knee[b] : 0.8f;
            g[b] = std::min (std::max (k * 0.9f, 0.4f), 1.6f);
        }
    });
}

void kneeBandStageLanes (benchmark::State& state)
{
    kneeLoop<float> (state, [] (const KneeCurve& curve, const float* peaks, float* g) {
        float knee[N];
        curve.gains<N> (peaks, knee);
        for (int b = bandsInUse; b < N; ++b)
            knee[b] = 0.8f;
        for (int b = 0; b < N; ++b)
            g[b] = std::min (std::max (knee[b] * 0.9f, 0.4f), 1.6f);
    });
}

// The stereo band sums (weighted bands and the delayed output mix): products and sum
// band after band, against the products formed four lanes at a time and then added in
// band order (the same value).
template <typename Sums> void bandSums (benchmark::State& state, Sums sums)
{
    const auto signals = bandGains (4096);
    const auto gains = bandGains (4096);
    std::array<float, N> weights {};
    weights.fill (1.0f);
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& g = gains[(i + 7) & 4095];
        float sum0, sum1;
        sums (signals[i & 4095].data(), signals[(i + 13) & 4095].data(), g.data(), weights.data(), sum0, sum1);
        ++i;
        benchmark::DoNotOptimize (sum0);
        benchmark::DoNotOptimize (sum1);
    }
    state.SetItemsProcessed (state.iterations());
}

void bandSumsBandByBand (benchmark::State& state)
{
    bandSums (state, [] (const float* x0, const float* x1, const float* y, const float* z, float& sum0, float& sum1) {
        sum0 = 0.0f;
        sum1 = 0.0f;
        for (int b = 0; b < N; ++b)
            sum0 += x0[b] * y[b] * z[b];
        for (int b = 0; b < N; ++b)
            sum1 += x1[b] * y[b] * z[b];
    });
}

void bandSumsInLanes (benchmark::State& state)
{
    bandSums (state, [] (const float* x0, const float* x1, const float* y, const float* z, float& sum0, float& sum1) {
        sumsOfProducts<N> (x0, x1, y, z, z, sum0, sum1);
    });
}

// The parameter ramps of one block of 512 samples: stepped at every sample, against
// stepped only when the block starts with a ramp still moving (here all are steady).
void rampsEverySample (benchmark::State& state)
{
    AltivoSharedState shared;
    for (auto _ : state)
    {
        for (int i = 0; i < 512; ++i)
            shared.stepParameterRamps();
        benchmark::DoNotOptimize (shared.ceiling.current);
    }
    state.SetItemsProcessed (512 * state.iterations());
}

void rampsOnlyWhileMoving (benchmark::State& state)
{
    AltivoSharedState shared;
    for (auto _ : state)
    {
        const bool moving = ! shared.parameterRampsAreSteady();
        for (int i = 0; i < 512; ++i)
            if (moving)
                shared.stepParameterRamps();
        benchmark::DoNotOptimize (shared.ceiling.current);
    }
    state.SetItemsProcessed (512 * state.iterations());
}

// Look-ahead window maxima of every band: one deque object per band, pushed band by
// band, against all bands' deques side by side in one record.
std::vector<std::array<float, N>> windowInput (int length)
{
    auto values = bandGains (length);
    for (size_t i = 0; i < values.size(); ++i)
        for (auto& v : values[i])
            v = 1.0f / v + 0.3f * (float) ((i / 37) % 5);
    return values;
}

std::array<uint32_t, N> windowLengths()
{
    std::array<uint32_t, N> lengths {};
    for (int b = 0; b < N; ++b)
        lengths[(size_t) b] = 480u - 16u * (uint32_t) (b % 20);
    return lengths;
}

void windowScalar (benchmark::State& state)
{
    std::array<std::unique_ptr<LookAheadWindow>, N> windows;
    const auto lengths = windowLengths();
    for (int b = 0; b < N; ++b)
    {
        windows[(size_t) b] = std::make_unique<LookAheadWindow> (8192, 16384);
        windows[(size_t) b]->setWindowLength (lengths[(size_t) b]);
    }
    const auto input = windowInput (4096);
    size_t i = 0;
    std::array<float, N> out {};
    for (auto _ : state)
    {
        const auto& x = input[i++ & 4095];
        for (int b = 0; b < N; ++b)
        {
            windows[(size_t) b]->pushWindowMax ((double) x[(size_t) b]);
            out[(size_t) b] = (float) windows[(size_t) b]->getWindowMax();
        }
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

template <typename Windows> void windowLanes (benchmark::State& state, Windows& windows)
{
    const auto lengths = windowLengths();
    for (int b = 0; b < N; ++b)
        windows.setWindowLength (b, lengths[(size_t) b]);
    const auto input = windowInput (4096);
    size_t i = 0;
    std::array<float, N> out {};
    for (auto _ : state)
    {
        windows.push (input[i++ & 4095].data(), out.data(), N);
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed (state.iterations());
}

// The engine's build of each: AVX2 where the machine has it.
ORVANE_AVX2_CLONES_FLATTENED void windowDeque (benchmark::State& state)
{
    DequeBandWindows<N> windows (8192, 16384);
    windowLanes (state, windows);
}

ORVANE_AVX2_CLONES_FLATTENED void windowDoubling (benchmark::State& state)
{
    // As the engine prepares them at 48 kHz: look-ahead up to 480 samples.
    BandLookAheadWindows<N> windows (8192);
    windows.setLongestWindow (481);
    windowLanes (state, windows);
}

using Bank = FilterBankModuleDSP<2, N>;
enum class BankRead
{
    none,
    scattered,
    tiled
};

// Built like the engine, for AVX2 and the baseline, so the read loops vectorise as there.
ORVANE_AVX2_CLONES_FLATTENED void streamBank (Bank& bank, const float* input, int length, BankRead read, float* bands)
{
    float interleaved[2 * N];
    for (int i = 0; i < length; ++i)
    {
        const float in[2] { input[i], -0.5f * input[i] };
        ScatteredBankRead<Bank>::advance (bank, in);
        if (read == BankRead::tiled)
        {
            ScatteredBankRead<Bank>::readTiled (bank, bands);
        }
        else if (read == BankRead::scattered)
        {
            ScatteredBankRead<Bank>::read (bank, interleaved);
            for (int b = 0; b < N; ++b)
            {
                bands[b] = interleaved[2 * b];
                bands[N + b] = interleaved[2 * b + 1];
            }
        }
        benchmark::DoNotOptimize (bands);
    }
}

void bankRead (benchmark::State& state)
{
    const auto read = (BankRead) state.range (0);
    Bank bank (2048);
    std::vector<float> centres;
    for (int k = 0; k < 26; ++k)
        centres.push_back ((float) k * 20000.0f / 26.0f);
    dsptest::installLayout (bank, centres);

    std::minstd_rand random (9);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (4096);
    for (auto& x : input)
        x = noise (random);
    float bands[2 * N] {};
    streamBank (bank, input.data(), (int) input.size(), read, bands);

    for (auto _ : state)
        streamBank (bank, input.data(), 512, read, bands);
    state.SetItemsProcessed (state.iterations() * 512);
}

template <typename Engine> void wholeEngine (benchmark::State& state)
{
    const float rate = 48000.0f;
    const bool truePeak = state.range (0) != 0;
    const auto settings = wholeEngineSettings (truePeak);
    AltivoSharedState shared;
    Engine engine (shared);
    prepareLimiter (shared, engine, rate, settings);

    const int length = (int) rate / 4;
    const auto input = popMix (length, rate);
    auto work = input;
    for (auto _ : state)
    {
        for (int start = 0; start < length; start += 512)
        {
            writeSnapshot (shared, rate, settings, false);
            float* channels[] = { work[0].data() + start, work[1].data() + start };
            engine.process (channels, 0, std::min (512, length - start), 2, nullptr, 0);
        }
        benchmark::DoNotOptimize (work[0].data());
    }
    countCpuSecondsPerAudioSecond (state, 0.25);
}
} // namespace

BENCHMARK (gainDelayScalar);
BENCHMARK (gainDelayVector);
BENCHMARK (kneeScalar);
BENCHMARK (kneeVector);
BENCHMARK (kneeBandStageSeparateLoops);
BENCHMARK (kneeBandStageLanes);
BENCHMARK (bandSumsBandByBand);
BENCHMARK (bandSumsInLanes);
BENCHMARK (rampsEverySample);
BENCHMARK (rampsOnlyWhileMoving);
BENCHMARK (windowScalar);
BENCHMARK (windowDeque);
BENCHMARK (windowDoubling);
// 0: the bank's streaming without a read, 1: the one-by-one read, 2: the tiled read.
BENCHMARK (bankRead)->ArgName ("read")->Arg (0)->Arg (1)->Arg (2);
BENCHMARK_TEMPLATE (wholeEngine, AltivoAlgorithm<2, 28>)->ArgName ("truepeak")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
