// Cost of the band splitter and the streaming resamplers on the audio thread, and of one
// kernel redesign. Each iteration processes one second of audio in host blocks of the
// given size; "cpuPerAudioSecond" is the share of real time that second took, and
// "worstBlockUs" the slowest host block seen ("worstBlockCpuUs" in this thread's CPU time).

#include "dsp/filterbank/FilterBankModuleDSP.h"
#include "dsp/filterbank/StreamingFFTSRC.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

namespace
{
std::vector<float> noise (int length)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    std::vector<float> x ((std::size_t) length);
    for (auto& v : x)
        v = value (generator);
    return x;
}

/** A bank prepared for a rate and a host block, with the storage its summed frames need. */
template <int C, int N> struct SummingBank
{
    FilterBankModuleDSP<C, N> module;
    AlignedBuffer storage;

    SummingBank (int fftSize, float sampleRate, int hostBlock) : module (fftSize)
    {
        module.prepare (fftSize, sampleRate);
        module.setHostBlockSize (hostBlock);
        storage.allocate (module.summedStorageFloats());
        module.setSummedStorage (storage.get());
    }
};

/** This thread's CPU time in µs: on a shared machine the wall time of one block also holds
    whatever ran while the thread was preempted. */
double threadCpuMicroseconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e6 * (double) now.tv_sec + 1e-3 * (double) now.tv_nsec;
}

template <typename Body> void runSecondInBlocks (benchmark::State& state, int sampleRate, Body&& processBlock)
{
    const int blockSize = (int) state.range (0);
    double worst = 0.0, worstCpu = 0.0, total = 0.0;
    for (auto _ : state)
    {
        for (int start = 0; start < sampleRate; start += blockSize)
        {
            const int length = std::min (blockSize, sampleRate - start);
            const double cpuBefore = threadCpuMicroseconds();
            const auto before = std::chrono::steady_clock::now();
            processBlock (start, length);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - before;
            worst = std::max (worst, took.count());
            worstCpu = std::max (worstCpu, threadCpuMicroseconds() - cpuBefore);
            total += took.count();
        }
    }
    state.counters["worstBlockUs"] = worst;
    state.counters["worstBlockCpuUs"] = worstCpu;
    state.counters["cpuPerAudioSecond"] = total * 1e-6 / (double) state.iterations();
}

template <int C, int N> void filterBank (benchmark::State& state, int fftSize, int sampleRate)
{
    FilterBankModuleDSP<C, N> module (fftSize);
    module.prepare (fftSize, (float) sampleRate);
    const auto input = noise (sampleRate);
    float out[N * C];
    float checksum = 0.0f;
    runSecondInBlocks (state, sampleRate, [&] (int start, int length) {
        for (int i = start; i < start + length; ++i)
        {
            float in[C];
            for (int c = 0; c < C; ++c)
                in[c] = input[(std::size_t) i];
            module.processSample (in, out);
            checksum += out[0];
        }
    });
    benchmark::DoNotOptimize (checksum);
}

enum class GainMoves
{
    none,
    oneBandPerSecond,
    allBandsPerSecond
};

// The same bank giving only the gained sum of its bands per lane (steady gains), and the
// same with one gain move (one band, or every band at once as a range change or preset load
// does) per second from a settled summed state: each move turns the moved bands of the
// summed frames still being read back into band blocks, which worstBlockUs shows next to
// blockRealTimeUs, the time the host block lasts.
template <int C, int N> void summedFilterBank (benchmark::State& state, int fftSize, int sampleRate, GainMoves moves)
{
    SummingBank<C, N> bank (fftSize, (float) sampleRate, (int) state.range (0));
    auto& module = bank.module;
    const auto input = noise (sampleRate);
    std::array<float, (std::size_t) N> gains;
    gains.fill (1.5f);
    float bands[N * C], sums[C];
    float checksum = 0.0f;
    bool summedFramesRead = false;
    std::uint64_t transformsBefore = module.inverseTransformCount(), worstTransforms = 0;
    runSecondInBlocks (state, sampleRate, [&] (int start, int length) {
        if (moves != GainMoves::none && start == 0)
        {
            const float next = gains[0] == 1.5f ? 0.5f : 1.5f;
            std::fill (gains.begin(), moves == GainMoves::allBandsPerSecond ? gains.end() : gains.begin() + 1, next);
        }
        for (int i = start; i < start + length; ++i)
        {
            float in[C];
            for (int c = 0; c < C; ++c)
                in[c] = input[(std::size_t) i];
            module.setSummedGains (gains.data(), true);
            if (module.processSampleSummed (in, bands, sums))
                checksum += bands[0];
            checksum += sums[0];
            summedFramesRead = summedFramesRead || module.isReadingSummedFrames();
        }
        worstTransforms = std::max (worstTransforms, module.inverseTransformCount() - transformsBefore);
        transformsBefore = module.inverseTransformCount();
    });
    // The same worst block counted in inverse transforms, which the machine's load leaves
    // alone: the split-burst benchmark gives their time.
    state.counters["worstBlockTransforms"] = (double) worstTransforms;
    state.counters["blockRealTimeUs"] = 1e6 * (double) state.range (0) / (double) sampleRate;
    // 1 where the bank summed its frames at this block size and rate at all.
    state.counters["sums"] = summedFramesRead ? 1.0 : 0.0;
    benchmark::DoNotOptimize (checksum);
}

void summedFilterBank28At2048 (benchmark::State& state)
{
    summedFilterBank<2, 28> (state, 2048, 48000, GainMoves::none);
}
void summedFilterBank28At8192 (benchmark::State& state)
{
    summedFilterBank<2, 28> (state, 8192, 192000, GainMoves::none);
}
void summedFilterBank28At2048GainMoves (benchmark::State& state)
{
    summedFilterBank<2, 28> (state, 2048, 48000, GainMoves::oneBandPerSecond);
}
void summedFilterBank28At8192GainMoves (benchmark::State& state)
{
    summedFilterBank<2, 28> (state, 8192, 192000, GainMoves::oneBandPerSecond);
}

void filterBank28At2048 (benchmark::State& state)
{
    filterBank<2, 28> (state, 2048, 48000);
}
void filterBank28At8192 (benchmark::State& state)
{
    filterBank<2, 28> (state, 8192, 192000);
}

// Tonalis's main bank at its three transform lengths: 26 bands stereo, per-band path and
// summed path with every gain starting to move at once.
void filterBank26 (benchmark::State& state)
{
    const int rate = (int) state.range (1);
    filterBank<2, 26> (state, rate >= 100000 ? 8192 : rate >= 50000 ? 4096 : 2048, rate);
    state.counters["blockRealTimeUs"] = 1e6 * (double) state.range (0) / (double) rate;
}
void summedFilterBank26AllGainsMove (benchmark::State& state)
{
    const int rate = (int) state.range (1);
    summedFilterBank<2, 26> (state, rate >= 100000 ? 8192 : rate >= 50000 ? 4096 : 2048, rate, GainMoves::allBandsPerSecond);
}
// The burst itself: every gain of 26 bands stereo moving at once from a settled summed
// state, so that every band of every summed frame still being read is split off in that one
// sample. The time of that sample is what the bank's split budget must keep within a block.
void summedSplitBurst26 (benchmark::State& state)
{
    constexpr int lanes = 2, bands = 26;
    const int fftSize = (int) state.range (0);
    SummingBank<lanes, bands> bank (fftSize, 48000.0f * (float) (fftSize / 2048), 1 << 20);
    auto& module = bank.module;
    const auto input = noise (4 * fftSize);
    std::array<float, (std::size_t) bands> gains;
    gains.fill (1.5f);
    float in[lanes] {}, bandValues[lanes * bands] {}, sums[lanes] {};
    const auto settle = [&] {
        for (float x : input)
        {
            in[0] = in[1] = x;
            module.setSummedGains (gains.data(), true);
            module.processSampleSummed (in, bandValues, sums);
        }
    };
    settle();
    for (auto _ : state)
    {
        gains.fill (gains[0] == 1.5f ? 0.5f : 1.5f);
        const auto transformsBefore = module.inverseTransformCount();
        const auto before = std::chrono::steady_clock::now();
        module.setSummedGains (gains.data(), true);
        module.processSampleSummed (in, bandValues, sums);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count());
        // The transforms the timed sample ran, the unit the bank's split weights are per.
        state.counters["sampleTransforms"] = (double) (module.inverseTransformCount() - transformsBefore);
        settle();
    }
    benchmark::DoNotOptimize (sums[0]);
}
// The host blocks after every gain moves at once, in real time: the two frames being read
// split in the sample of the move, and the frame in flight's split and the bridge over its
// first reads follow within the next samples. The move falls one sample before a frame
// starts (the frame in flight is then read at once, so its split and bridge come soonest),
// at another offset into the host block each iteration, from a settled summed state. The
// iteration's time is the slowest host block from the move on; "worstBlockUs" the slowest
// of all, next to "blockRealTimeUs", the time the host block lasts.
void summedBurstWorstBlock26 (benchmark::State& state)
{
    constexpr int lanes = 2, bands = 26;
    const int block = (int) state.range (0), rate = (int) state.range (1);
    const int fftSize = rate >= 100000 ? 8192 : rate >= 50000 ? 4096 : 2048, hop = fftSize / 2;
    SummingBank<lanes, bands> bank (fftSize, (float) rate, block);
    auto& module = bank.module;
    const auto input = noise (rate);
    std::array<float, (std::size_t) bands> gains;
    gains.fill (1.5f);
    float in[lanes] {}, bandValues[lanes * bands] {}, sums[lanes] {};
    float checksum = 0.0f;
    long sample = 0;
    const auto run = [&] (long until) {
        for (; sample < until; ++sample)
        {
            in[0] = in[1] = input[(std::size_t) (sample % rate)];
            module.setSummedGains (gains.data(), true);
            if (module.processSampleSummed (in, bandValues, sums))
                checksum += bandValues[0];
            checksum += sums[0];
        }
    };
    double worstOfAll = 0.0;
    int iteration = 0;
    for (auto _ : state)
    {
        // Settled: three frames past the last move, every frame read summed again.
        const int offset = (iteration++ * 7) % block;
        long moveAt = sample + 3 * fftSize + offset;
        moveAt += ((hop - 3) - moveAt % hop + hop) % hop;
        run (moveAt - offset);
        double worst = 0.0;
        for (long end = moveAt - offset + block; sample < moveAt + 1024 + 2 * block; end += block)
        {
            const auto before = std::chrono::steady_clock::now();
            if (sample <= moveAt && moveAt < end)
            {
                run (moveAt);
                gains.fill (gains[0] == 1.5f ? 0.5f : 1.5f);
            }
            run (end);
            worst = std::max (worst, std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count());
        }
        worstOfAll = std::max (worstOfAll, worst);
        state.SetIterationTime (worst);
    }
    state.counters["worstBlockUs"] = 1e6 * worstOfAll;
    state.counters["blockRealTimeUs"] = 1e6 * (double) block / (double) rate;
    state.counters["summableBands"] = (double) module.summableBands();
    benchmark::DoNotOptimize (checksum);
}
void filterBank8At512 (benchmark::State& state)
{
    filterBank<2, 8> (state, 512, 48000);
}

// The detector's up-converter: one stereo sample in, eight out.
void upsampleBy8Stereo (benchmark::State& state)
{
    StreamingFFTSRC<32, 256, 2> src;
    const auto input = noise (48000);
    std::vector<float> left (2048 * 8), right (2048 * 8);
    runSecondInBlocks (state, 48000, [&] (int start, int length) {
        const float* in[2] { input.data() + start, input.data() + start };
        float* out[2] { left.data(), right.data() };
        src.processBlock (in, out, (std::uint32_t) length);
    });
    benchmark::DoNotOptimize (left.data());
}

// The saturator's eight-times round trip: up from 64 to 512, back down to 64.
void roundTripBy8Stereo (benchmark::State& state)
{
    StreamingFFTSRC<64, 512, 2> up;
    StreamingFFTSRC<512, 64, 2> down;
    const auto input = noise (48000);
    std::vector<float> highLeft (2048 * 8), highRight (2048 * 8), left (2048), right (2048);
    runSecondInBlocks (state, 48000, [&] (int start, int length) {
        const float* in[2] { input.data() + start, input.data() + start };
        float* high[2] { highLeft.data(), highRight.data() };
        up.processBlock (in, high, (std::uint32_t) length);
        const float* highIn[2] { highLeft.data(), highRight.data() };
        float* out[2] { left.data(), right.data() };
        down.processBlockDown (highIn, out, (std::uint32_t) length);
    });
    benchmark::DoNotOptimize (left.data());
}

template <int C, int N> void redesign (benchmark::State& state)
{
    const int fftSize = (int) state.range (0);
    FilterBankModuleDSP<C, N> module (fftSize);
    float centre = 0.0f;
    for (auto _ : state)
    {
        module.bandCentres[3].current = 300.0f + (centre += 1.0f);
        module.applyParameterChanges();
    }
}

// The transform pair behind every convolution job, ours over FFTW next to JUCE's own FFT.
void realFftRoundTrip (benchmark::State& state)
{
    const int size = (int) state.range (0);
    RealFft fft (size);
    AlignedBuffer time ((std::size_t) size), spectrum ((std::size_t) size + 2);
    const auto input = noise (size);
    std::copy (input.begin(), input.end(), time.get());
    for (auto _ : state)
    {
        fft.forward (time.get(), spectrum.get());
        fft.backward (spectrum.get(), time.get());
        benchmark::DoNotOptimize (time.get());
    }
}

// Two bands' way from the frame spectrum to their output blocks: product and real inverse
// transform per band (paired: 0), or both products in one complex spectrum and one paired
// inverse transform (paired: 1), the way the bank goes. Paired: 2 is one band of two lanes
// in one paired transform (the second lane's spectrum in kernelB's place), the way the
// bank makes a band without a partner band; its cost should match paired: 1.
void twoBandInverse (benchmark::State& state)
{
    const int size = (int) state.range (0);
    const auto way = state.range (1);
    RealFft fft (size);
    PairedInverseFft pairedFft (size);
    const auto n = (std::size_t) size;
    AlignedBuffer time (n), x (n + 2), kernelA (n + 2), kernelB (n + 2), spectrumA (n + 2), spectrumB (n + 2), blockA (n),
        blockB (n);
    const auto input = noise (size);
    std::copy (input.begin(), input.end(), time.get());
    fft.forward (time.get(), x.get());
    std::copy (input.rbegin(), input.rend(), time.get());
    fft.forward (time.get(), kernelA.get());
    fft.forward (x.get(), kernelB.get());
    const float scale = 1.0f / (float) size;
    for (auto _ : state)
    {
        if (way == 1)
        {
            pairedFft.combine (x.get(), kernelA.get(), kernelB.get(), scale, spectrumA.get(), spectrumB.get());
            pairedFft.backward (spectrumA.get(), spectrumB.get(), blockA.get(), blockB.get());
        }
        else if (way == 2)
        {
            pairedFft.combineSignals (x.get(), kernelB.get(), kernelA.get(), scale, spectrumA.get(), spectrumB.get());
            pairedFft.backward (spectrumA.get(), spectrumB.get(), blockA.get(), blockB.get());
        }
        else
        {
            RealFft::multiply (x.get(), kernelA.get(), spectrumA.get(), size + 2, scale);
            fft.backward (spectrumA.get(), blockA.get());
            RealFft::multiply (x.get(), kernelB.get(), spectrumB.get(), size + 2, scale);
            fft.backward (spectrumB.get(), blockB.get());
        }
        benchmark::DoNotOptimize (blockA.get());
        benchmark::DoNotOptimize (blockB.get());
    }
}

void juceFftRoundTrip (benchmark::State& state)
{
    const int size = (int) state.range (0);
    int order = 0;
    while ((1 << order) < size)
        ++order;
    juce::dsp::FFT fft (order);
    std::vector<float> data ((std::size_t) size * 2);
    const auto input = noise (size);
    std::copy (input.begin(), input.end(), data.begin());
    for (auto _ : state)
    {
        fft.performRealOnlyForwardTransform (data.data(), true);
        fft.performRealOnlyInverseTransform (data.data());
        benchmark::DoNotOptimize (data.data());
    }
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    for (int size : { 32, 64, 128, 256, 512, 1024, 2048 })
        b->Arg (size);
    b->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK (filterBank28At2048)->Apply (blockSizes);
BENCHMARK (filterBank28At8192)->Apply (blockSizes);
BENCHMARK (filterBank8At512)->Apply (blockSizes);
BENCHMARK (summedFilterBank28At2048)->Apply (blockSizes);
BENCHMARK (summedFilterBank28At8192)->Apply (blockSizes);
BENCHMARK (summedFilterBank28At2048GainMoves)->Apply (blockSizes);
BENCHMARK (summedFilterBank28At8192GainMoves)->Apply (blockSizes);
BENCHMARK (filterBank26)->ArgNames ({ "block", "rate" })->ArgsProduct ({ { 32, 64, 128, 256 }, { 48000, 96000, 192000 } });
BENCHMARK (summedFilterBank26AllGainsMove)
    ->ArgNames ({ "block", "rate" })
    ->ArgsProduct ({ { 32, 64, 128, 256, 512, 1024 }, { 48000, 96000, 192000 } });
BENCHMARK (summedSplitBurst26)->Arg (2048)->Arg (4096)->Arg (8192)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (summedBurstWorstBlock26)
    ->ArgNames ({ "block", "rate" })
    ->ArgsProduct ({ { 32, 64, 128, 256, 512 }, { 96000, 192000 } })
    ->Iterations (64)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (upsampleBy8Stereo)->Apply (blockSizes);
BENCHMARK (roundTripBy8Stereo)->Apply (blockSizes);
BENCHMARK (redesign<2, 28>)->Arg (2048)->Arg (8192)->Unit (benchmark::kMicrosecond);
BENCHMARK (redesign<2, 8>)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (realFftRoundTrip)->Arg (512)->Arg (2048)->Arg (8192);
BENCHMARK (juceFftRoundTrip)->Arg (512)->Arg (2048)->Arg (8192);
BENCHMARK (twoBandInverse)->ArgNames ({ "size", "paired" })->ArgsProduct ({ { 512, 1024, 2048, 4096, 8192 }, { 0, 1, 2 } });
