/*
 * Drives the streaming converters with sines, impulses, ramps and pure tones, and compares the
 * output with the input delayed by the converter's latency. The first two template arguments are
 * the input and output block sizes, whose ratio sets the direction and factor, and the third is
 * the channel count. Up-converters are mostly fed one sample per call through the upsample helper,
 * down-converters mostly in one block counted in output samples. The tone tests pass their output
 * to a spectrum measurement that separates the tone from everything else.
 */
#include "core/allocation/AllocatorInterceptor.h"
#include "dsp/filterbank/StreamingFFTSRC.h"

#include "DspTestHelpers.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double fs = 48000.0;

// Time is counted in samples at fs and may be fractional, which lets upsampled output be checked
// between input samples.
double sine (double time, double frequency = 1000.0)
{
    return std::sin (2.0 * dsptest::pi * frequency * time / fs);
}

/** Runs an up-converter over input samples per channel; returns output per channel. */
template <typename Converter, int C>
std::vector<std::vector<float>> upsample (Converter& src, const std::vector<std::vector<float>>& input)
{
    const int factor = Converter::upFactor;
    std::vector<std::vector<float>> output (C, std::vector<float> (input[0].size() * (std::size_t) factor));
    for (std::size_t i = 0; i < input[0].size(); ++i)
    {
        float samples[C];
        float* outputs[C];
        for (int c = 0; c < C; ++c)
        {
            samples[c] = input[(std::size_t) c][i];
            // Each call writes factor samples per channel, so call i starts at i * factor; with
            // factor 8, call 3 fills 24 to 31.
            outputs[c] = output[(std::size_t) c].data() + i * (std::size_t) factor;
        }
        src.upsampleSample (samples, outputs);
    }
    return output;
}
} // namespace

TEST (StreamingFFTSRC, LatenciesFollowTheBlockSizes)
{
    // Latency is one and a half blocks, counted at the rate of the side it is asked for: 48 input
    // samples and 384 output samples are the same delay at factor 8. The extra parentheses keep
    // the template's commas from splitting the macro's arguments.
    EXPECT_EQ ((StreamingFFTSRC<32, 256, 1>().getInputLatency()), 48);
    EXPECT_EQ ((StreamingFFTSRC<32, 256, 1>().getOutputLatency()), 384);
    EXPECT_EQ ((StreamingFFTSRC<32, 64, 2>().getOutputLatency()), 96);
    EXPECT_EQ ((StreamingFFTSRC<64, 64, 2>().getInputLatency()), 96);
    EXPECT_EQ ((StreamingFFTSRC<64, 64, 2>().getOutputLatency()), 96);
    EXPECT_EQ ((StreamingFFTSRC<512, 64, 2>().getInputLatency()), 768);
    EXPECT_EQ ((StreamingFFTSRC<512, 64, 2>().getOutputLatency()), 96);
    EXPECT_EQ ((StreamingFFTSRC<64, 512, 2>().getInputLatency()), 96);
    EXPECT_EQ ((StreamingFFTSRC<64, 512, 2>().getOutputLatency()), 768);
}

TEST (StreamingFFTSRC, UpConvertersReproduceASineAtUnitGainAfterTheirLatency)
{
    // The channel count arrives as a type, because it has to be a constant expression to size
    // arrays and instantiate the helper.
    auto check = [] (auto& src, auto channels) {
        using Converter = std::remove_reference_t<decltype (src)>;
        constexpr int C = decltype (channels)::value;
        constexpr int factor = Converter::upFactor;
        std::vector<std::vector<float>> input (C, std::vector<float> (2000));
        for (int i = 0; i < 2000; ++i)
            for (int c = 0; c < C; ++c)
                input[(std::size_t) c][(std::size_t) i] = (float) sine (i, 1000.0 + 500.0 * c);

        const auto output = upsample<Converter, C> (src, input);
        const int latency = src.getInputLatency();
        for (int c = 0; c < C; ++c)
        {
            for (int m = 0; m < 16 * factor; ++m)
                ASSERT_EQ (output[(std::size_t) c][(std::size_t) m], 0.0f) << "the first calls are silent";
            // The sine starts abruptly, so the comparison waits 128 input samples, beyond the
            // longest latency here, 96, for the onset to pass.
            for (int m = 2 * 64 * factor; m < 2000 * factor; ++m)
            {
                // Output index over factor is time in input samples: at factor 8 and latency 48,
                // sample 1029 must equal the sine at 128.625 - 48 = 80.625.
                const double expected = sine ((double) m / factor - latency, 1000.0 + 500.0 * c);
                ASSERT_NEAR (output[(std::size_t) c][(std::size_t) m], expected, 2e-3) << "channel " << c << ", sample " << m;
            }
        }
    };

    StreamingFFTSRC<32, 256, 1> up8;
    check (up8, std::integral_constant<int, 1> {});
    StreamingFFTSRC<32, 64, 2> up2;
    check (up2, std::integral_constant<int, 2> {});
    StreamingFFTSRC<64, 256, 2> up4;
    check (up4, std::integral_constant<int, 2> {});
}

TEST (StreamingFFTSRC, AnImpulseComesOutAsASymmetricResponseCentredOnTheLatencyWithUnitSum)
{
    auto check = [] (auto& src) {
        using Converter = std::remove_reference_t<decltype (src)>;
        constexpr int factor = Converter::upFactor;
        std::vector<std::vector<float>> impulse (1, std::vector<float> (400, 0.0f));
        impulse[0][0] = 1.0f;
        const auto out = upsample<Converter, 1> (src, impulse)[0];
        const int centre = src.getOutputLatency();
        EXPECT_EQ (std::max_element (out.begin(), out.end()) - out.begin(), centre);
        double sum = 0.0;
        for (size_t m = 0; m < out.size(); ++m)
            sum += out[m];
        // One input sample stands for factor output samples, so unit gain for a constant signal
        // needs a response that sums to factor, not to 1.
        EXPECT_NEAR (sum, factor, 1e-4) << "unit gain at DC";
        for (int d = 1; d < centre; ++d)
            ASSERT_NEAR (out[(size_t) (centre - d)], out[(size_t) (centre + d)], 1e-6f) << "linear phase, " << d;
    };
    StreamingFFTSRC<32, 256, 1> up8;
    check (up8);
    StreamingFFTSRC<32, 64, 1> up2;
    check (up2);
}

TEST (StreamingFFTSRC, DownConvertersKeepABandLimitedSineAtUnitGain)
{
    auto check = [] (auto& src) {
        using Converter = std::remove_reference_t<decltype (src)>;
        constexpr int factor = Converter::downFactor;
        const int outputs = 1500;
        std::vector<float> left ((std::size_t) (outputs * factor)), right ((std::size_t) (outputs * factor));
        for (int i = 0; i < outputs * factor; ++i)
        {
            // The input rate is taken as fs here, so output j is compared at input time j * factor
            // less the latency.
            left[(std::size_t) i] = (float) sine (i, 700.0);
            right[(std::size_t) i] = 0.0f;
        }
        std::vector<float> outLeft ((std::size_t) outputs), outRight ((std::size_t) outputs);
        const float* in[2] { left.data(), right.data() };
        float* out[2] { outLeft.data(), outRight.data() };
        src.processBlockDown (in, out, (std::uint32_t) outputs);

        const int latency = src.getInputLatency();
        // Recovers the input block size from the latency: 768 * 2 / 3 = 512. The check then starts
        // at output (1024 + 768) / 8 + 8 = 232, after the onset has passed; the factor 2 converter
        // starts at 232 too.
        const int blockSize = latency * 2 / 3;
        for (int j = (2 * blockSize + latency) / factor + 8; j < outputs; ++j)
        {
            ASSERT_NEAR (outLeft[(std::size_t) j], sine ((double) j * factor - latency, 700.0), 2e-3) << j;
            ASSERT_EQ (outRight[(std::size_t) j], 0.0f) << "channels are independent";
        }
    };
    StreamingFFTSRC<128, 64, 2> down2;
    check (down2);
    StreamingFFTSRC<512, 64, 2> down8;
    check (down8);
}

namespace
{
struct ToneFigures
{
    double gainDb;       // the tone's level out against its level in
    double largestOther; // the largest other component, in dB against the tone's level in
};

/** A tone that fits the window exactly (a whole number of periods), so that without a
    window every component of the output other than the tone's own bin is the converter's. */
ToneFigures measureTone (const std::vector<float>& x, int toneBin, double inputAmplitude)
{
    const int n = (int) x.size();
    std::vector<float> copy (x);
    std::vector<fftwf_complex> spectrum ((size_t) n / 2 + 1);
    // FFTW_ESTIMATE plans without overwriting the arrays, so the data may already be in place. The
    // copy is there because the planner wants a non-const input.
    auto plan = fftwf_plan_dft_r2c_1d (n, copy.data(), spectrum.data(), FFTW_ESTIMATE);
    fftwf_execute (plan);
    fftwf_destroy_plan (plan);
    auto level = [&] (int bin) {
        // A tone of amplitude A on a whole bin has magnitude A * n / 2, so an unchanged tone reads
        // 0 dB. The small addend keeps the logarithm finite for an empty bin. Bins 0 and n / 2 are
        // not split in two halves and read 6 dB high, which makes the limit on them stricter.
        return 20.0
               * std::log10 (std::hypot (spectrum[(size_t) bin][0], spectrum[(size_t) bin][1]) * 2.0 / n / inputAmplitude
                             + 1e-30);
    };
    double other = -400.0;
    for (int b = 0; b <= n / 2; ++b)
        if (b != toneBin)
            other = std::max (other, level (b));
    return { level (toneBin), other };
}

template <typename Converter> ToneFigures toneThroughDown (double frequency, int analysed)
{
    constexpr int factor = Converter::downFactor;
    // Drops the start-up outputs: the onset is not periodic in the window and would spread over
    // all bins.
    const int skip = 512;
    const int outputs = skip + analysed;
    const double amplitude = 0.5;
    std::vector<float> input ((size_t) (outputs * factor)), silent ((size_t) (outputs * factor), 0.0f);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = (float) (amplitude * std::sin (2.0 * dsptest::pi * frequency * (double) i / (fs * factor)));
    std::vector<float> left ((size_t) outputs), right ((size_t) outputs);
    const float* in[2] { input.data(), silent.data() };
    float* out[2] { left.data(), right.data() };
    auto src = std::make_unique<Converter>();
    src->processBlockDown (in, out, (std::uint32_t) outputs);
    // The window holds a whole number of periods: 3000 Hz over 16384 samples at 48 kHz is exactly
    // 1024.
    return measureTone (std::vector<float> (left.begin() + skip, left.end()), (int) std::lround (frequency * analysed / fs),
                        amplitude);
}

template <typename Converter> ToneFigures toneThroughUp (double frequency, int analysed)
{
    constexpr int factor = Converter::upFactor;
    const int skip = 512;
    const double amplitude = 0.5;
    std::vector<std::vector<float>> input (2, std::vector<float> ((size_t) (skip + analysed), 0.0f));
    for (size_t i = 0; i < input[0].size(); ++i)
        input[0][i] = (float) (amplitude * std::sin (2.0 * dsptest::pi * frequency * (double) i / fs));
    auto src = std::make_unique<Converter>();
    const auto out = upsample<Converter, 2> (*src, input);
    // The window is factor times longer at a rate factor times higher, so bins keep their spacing
    // and the tone keeps its bin number.
    return measureTone (std::vector<float> (out[0].begin() + skip * factor, out[0].end()),
                        (int) std::lround (frequency * analysed / fs), amplitude);
}
} // namespace

TEST (StreamingFFTSRC, ATonePassesAsOneToneWithNoSidebandsUpToHalfTheLowerRate)
{
    // Tones on whole analysis bins (48000 / 16384 Hz apart) up to 2 Hz under half the base
    // rate, at 48 kHz, through each of the saturator's converters alone. A time-invariant
    // converter returns the tone and nothing else; tones in the pass band keep their level.
    const int analysed = 16384;
    const double binWidth = fs / analysed;
    struct Case
    {
        int bin;
        bool inPassBand;
    };
    // Bin 8191 is the last below 24 kHz. Upsampling mirrors it to bin 8193, so the image is only
    // two bins away and still counts as another component.
    const Case cases[] { { 1024, true }, { 6827, true }, { 7475, true }, { 7850, false }, { 8109, false }, { 8191, false } };
    for (const auto& c : cases)
    {
        const double frequency = c.bin * binWidth;
        const ToneFigures figures[] { toneThroughUp<StreamingFFTSRC<64, 128, 2>> (frequency, analysed),
                                      toneThroughUp<StreamingFFTSRC<64, 256, 2>> (frequency, analysed),
                                      toneThroughUp<StreamingFFTSRC<64, 512, 2>> (frequency, analysed),
                                      toneThroughDown<StreamingFFTSRC<128, 64, 2>> (frequency, analysed),
                                      toneThroughDown<StreamingFFTSRC<256, 64, 2>> (frequency, analysed),
                                      toneThroughDown<StreamingFFTSRC<512, 64, 2>> (frequency, analysed) };
        const char* names[] { "up x2", "up x4", "up x8", "down x2", "down x4", "down x8" };
        for (int i = 0; i < 6; ++i)
        {
            std::printf ("%.0f Hz, %s: tone %.2f dB, largest other component %.1f dB\n", frequency, names[i], figures[i].gainDb,
                         figures[i].largestOther);
            EXPECT_LT (figures[i].largestOther, -90.0) << frequency << " Hz, " << names[i];
            // Outside the pass band the level may fall, so it is only printed.
            if (c.inPassBand)
            {
                EXPECT_NEAR (figures[i].gainDb, 0.0, 0.1) << frequency << " Hz, " << names[i];
            }
        }
    }
}

TEST (StreamingFFTSRC, AResetSilencesTheOutputAndTheStreamResumesWithTheSameLatency)
{
    StreamingFFTSRC<32, 128, 2> src;
    float block[2][4];
    float* outputs[2] { block[0], block[1] };
    int time = 0;
    auto call = [&] {
        const float samples[2] { (float) sine (time), (float) sine (time, 3000.0) };
        ++time;
        src.upsampleSample (samples, outputs);
    };
    // 517 is 16 blocks of 32 plus 5, so the reset falls inside a block.
    for (int i = 0; i < 517; ++i)
        call();

    // The input's clock runs on across the reset, so the stream restarts in the middle of a sine.
    // Anything kept from before would show in the 16 calls that must be exactly zero.
    src.reset();
    for (int i = 0; i < 16; ++i)
    {
        call();
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ (block[c][s], 0.0f) << "call " << i << " after the reset";
    }
    for (int i = 16; i < 120; ++i)
        call();
    for (int i = 0; i < 300; ++i)
    {
        call();
        for (int s = 0; s < 4; ++s)
        {
            // The call has already advanced the clock, so its sample was taken at time - 1; s / 4
            // is the output's place within the call and 48 the latency. The first checked call has
            // time 638 and expects the sine from 589 on.
            const double t = time - 1 + s / 4.0 - 48;
            ASSERT_NEAR (block[0][s], sine (t), 2e-3);
            ASSERT_NEAR (block[1][s], sine (t, 3000.0), 2e-3);
        }
    }
}

TEST (StreamingFFTSRC, TheDelayLineIsMutedForItsLatencyThenFadesIn)
{
    StreamingFFTSRC<64, 64, 2> delay;
    // With this coefficient the distance to full gain shrinks to a thousandth in 1440 steps.
    const float coefficient = (float) (1.0 - std::pow (0.001, 1.0 / 1440.0));
    EXPECT_NEAR (delay.gateCoefficient, 0.0047856f, 1e-7f);

    // The second round expects the same numbers, so a reset has to clear both the delay line and
    // the gate's gain.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "after construction" : "after reset");
        float gain = 0.0f;
        for (int i = 0; i < 3000; ++i)
        {
            // A ramp gives every call its own value, so a delay wrong by one sample shows: call 96
            // must return the 1 of call 0, scaled by the gate.
            const float in[2] { 1.0f + (float) i, -1.0f - (float) i };
            const float* inputs[2] { &in[0], &in[1] };
            float out[2];
            delay.downsampleSample (inputs, out);
            for (int c = 0; c < 2; ++c)
            {
                if (i >= 96)
                {
                    // Both channels share one gain that advances per channel sample, not per call:
                    // in call 96 the left is scaled by 0.00479 and the right by 0.00955. The 1440
                    // steps therefore pass in 720 calls, and the snap to exactly 1 comes after
                    // about 960.
                    gain += (1.0f - gain) * coefficient;
                    if (std::abs (gain - 1.0f) < 0.0001f)
                        gain = 1.0f;
                }
                const float expected = i >= 96 ? gain * (c == 0 ? 1.0f : -1.0f) * (float) (1 + i - 96) : 0.0f;
                // The tolerance is relative, hence zero while the line is muted: those outputs
                // must be exactly 0.
                ASSERT_NEAR (out[c], expected, std::abs (expected) * 1e-5f) << "call " << i << ", channel " << c;
            }
        }
        EXPECT_EQ (gain, 1.0f);
        delay.reset();
    }
}

TEST (StreamingFFTSRC, CallsOfTheOtherDirectionWriteNothingAndProcessingNeverAllocates)
{
    StreamingFFTSRC<128, 64, 2> down;
    // This converter only goes down, so the marker value 42 must survive the upsampling call.
    const float samples[2] { 1.0f, 1.0f };
    float left[2] { 42.0f, 42.0f }, right[2] { 42.0f, 42.0f };
    float* outputs[2] { left, right };
    down.upsampleSample (samples, outputs);
    EXPECT_EQ (left[0], 42.0f);
    EXPECT_EQ (right[1], 42.0f);

    auto up = std::make_unique<StreamingFFTSRC<32, 256, 2>>();
    std::vector<float> inL (512, 0.25f), inR (512, -0.25f), outL (4096), outR (4096);
    const float* in[2] { inL.data(), inR.data() };
    float* out[2] { outL.data(), outR.data() };
    // The result is dropped, so that violations counted earlier do not reach the check at the end.
    AllocatorInterceptor::takeViolationCount();
    {
        // All buffers exist before this scope opens, which leaves only the processing calls under
        // the ban.
        const ScopedAllocationDisabler noAllocation;
        up->processBlock (in, out, 512);
        // The count is in outputs: 256 at factor 2 read all 512 inputs, while the call above takes
        // 512 inputs and fills 4096 outputs.
        down.processBlockDown (in, out, 256);
    }
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
}
