// The limiter's true-peak detection, the former form beside the one the engine uses:
// the interpolator with one dot product per point over every tap against the folded
// sums that take each phase pair from one pass over half the taps, and the whole detector called through its base (as the
// engine used to, one virtual call per sample) against called by its own type, which
// lets the compiler build it into the caller's loop, and the envelope's window maximum
// from a monotonic deque against one from blocks of the window's length. Stereo, 48 kHz
// (eight envelope values per sample, a window of 3840 values); built for AVX2 where the
// machine has it, as the engine's loop is.

#include <benchmark/benchmark.h>

#include "TruePeakDetector.h"
#include "TruePeakInterpolator.h"
#include "dsp/filterbank/CpuTargetClones.h"
#include "dsp/filterbank/LookAheadWindow.h"
#include "dsp/filterbank/SlidingWindowMaximum.h"

#include <memory>
#include <random>
#include <vector>

namespace
{
/** The interpolator unfolded: the same taps, each point its own eight-lane dot product. */
class OnePointAtATimeInterpolator
{
public:
    static constexpr int numTaps = TruePeakInterpolator<2, 8>::numTaps;
    static constexpr int centre = TruePeakInterpolator<2, 8>::halfLength;

    OnePointAtATimeInterpolator()
    {
        // Reads the table back from the engine's interpolator by feeding it an impulse:
        // point p, k samples after the impulse, is table[p][k].
        TruePeakInterpolator<1, 8> source;
        std::array<std::array<float, 8>, 1> points {};
        for (int k = 0; k < numTaps; ++k)
        {
            const float frame = k == 0 ? 1.0f : 0.0f;
            source.push (&frame, points);
            for (int p = 1; p < 8; ++p)
                table[(size_t) p][(size_t) k] = points[0][(size_t) p];
        }
    }

    void push (const float* frame, std::array<std::array<float, 8>, 2>& out) noexcept
    {
        position = (position == 0 ? numTaps : position) - 1;
        for (int c = 0; c < 2; ++c)
        {
            auto& h = history[(size_t) c];
            h[(size_t) position] = frame[c];
            h[(size_t) (position + numTaps)] = frame[c];
            const float* x = h.data() + position;
            out[(size_t) c][0] = x[centre];
            for (int p = 1; p < 8; ++p)
                out[(size_t) c][(size_t) p] = dot (table[(size_t) p].data(), x);
        }
    }

private:
    static float dot (const float* a, const float* b) noexcept
    {
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f, s5 = 0.0f, s6 = 0.0f, s7 = 0.0f;
        for (int k = 0; k < numTaps; k += 8, a += 8, b += 8)
        {
            s0 += a[0] * b[0];
            s1 += a[1] * b[1];
            s2 += a[2] * b[2];
            s3 += a[3] * b[3];
            s4 += a[4] * b[4];
            s5 += a[5] * b[5];
            s6 += a[6] * b[6];
            s7 += a[7] * b[7];
        }
        return ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7));
    }

    std::array<std::array<float, numTaps>, 8> table {};
    std::array<std::array<float, 2 * numTaps>, 2> history {};
    int position = 0;
};

std::vector<std::array<float, 2>> noiseFrames (int length)
{
    std::minstd_rand random (11);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::vector<std::array<float, 2>> frames ((size_t) length);
    for (auto& f : frames)
        f = { sample (random), sample (random) };
    return frames;
}

template <typename Interpolator> ORVANE_AVX2_CLONES_FLATTENED void truePeakInterpolator (benchmark::State& state)
{
    auto interpolator = std::make_unique<Interpolator>();
    const auto input = noiseFrames (4096);
    std::array<std::array<float, 8>, 2> points {};
    size_t i = 0;
    for (auto _ : state)
    {
        interpolator->push (input[i++ & 4095].data(), points);
        benchmark::DoNotOptimize (points.data());
    }
    state.SetItemsProcessed (state.iterations());
}

using StereoDetector = osLookAheadEnvelopeDetectorMulti<2, 8>;

std::unique_ptr<StereoDetector> preparedDetector()
{
    auto detector = std::make_unique<StereoDetector>();
    detector->prepare (48000.0f);
    detector->setRelease (0.01f);
    detector->setLookAheadSamples (480);
    return detector;
}

ORVANE_AVX2_CLONES_FLATTENED void truePeakDetectorThroughBase (benchmark::State& state)
{
    auto detector = preparedDetector();
    osLookAheadEnvelopeDetectorBase* base = detector.get();
    benchmark::DoNotOptimize (base);
    const auto input = noiseFrames (4096);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (base->processFrameGain (input[i++ & 4095].data(), 0.01f));
    state.SetItemsProcessed (state.iterations());
}

ORVANE_AVX2_CLONES_FLATTENED void truePeakDetectorByType (benchmark::State& state)
{
    auto detector = preparedDetector();
    const auto input = noiseFrames (4096);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (detector->processFrameGain (input[i++ & 4095].data(), 0.01f));
    state.SetItemsProcessed (state.iterations());
}
std::vector<float> magnitudes (int length)
{
    std::minstd_rand random (12);
    std::exponential_distribution<float> magnitude (4.0f);
    std::vector<float> values ((size_t) length);
    for (auto& v : values)
        v = magnitude (random);
    return values;
}

void windowMaximumDeque (benchmark::State& state)
{
    LookAheadWindow window (3841, 4096);
    window.setWindowLength (3840);
    const auto input = magnitudes (8192);
    size_t i = 0;
    for (auto _ : state)
    {
        window.pushWindowMax ((double) input[i++ & 8191]);
        benchmark::DoNotOptimize ((float) window.getWindowMax());
    }
    state.SetItemsProcessed (state.iterations());
}

void windowMaximumBlocks (benchmark::State& state)
{
    SlidingWindowMaximum window (3841);
    window.setWindowLength (3840);
    const auto input = magnitudes (8192);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (window.push (input[i++ & 8191]));
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK_TEMPLATE (truePeakInterpolator, OnePointAtATimeInterpolator);
BENCHMARK_TEMPLATE (truePeakInterpolator, TruePeakInterpolator<2, 8>);
BENCHMARK (truePeakDetectorThroughBase);
BENCHMARK (truePeakDetectorByType);
BENCHMARK (windowMaximumDeque);
BENCHMARK (windowMaximumBlocks);
