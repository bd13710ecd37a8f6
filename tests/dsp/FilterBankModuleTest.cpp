/*
 * Checks the filter bank module from its freshly built state through layout changes to the samples
 * it puts out. The first tests read and write the module's public fields directly, setting a
 * current value, calling applyParameterChanges and looking at what moved into the previous,
 * designed and pending ones. The later ones install a layout before processing, then compare the
 * bands with a delayed input or with a direct convolution. The last test watches the per-frame
 * progress fields from call to call to find when transform work runs.
 */
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include "DspTestHelpers.h"
#include "FilterBankTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using dsptest::installLayout;
using dsptest::latencyOf;

TEST (FilterBankModule, AFreshModuleIsPreparedAtFortyEightKilohertzWithTheDefaultLayoutPending)
{
    FilterBankModuleDSP<2, 20> module (2048);

    EXPECT_EQ (module.fftSize, 2048);
    EXPECT_EQ (module.sampleRate, 48000.0);
    EXPECT_TRUE (module.prepared.load());
    EXPECT_EQ (module.numBands.load(), 20);
    EXPECT_EQ (module.previousNumBands.load(), 20);
    EXPECT_EQ (module.numDesignedBands, 20);
    EXPECT_EQ (module.pendingNumBands, 20);
    EXPECT_TRUE (module.kernelsPending());
    // Default centres lie 20000 / bands apart: 1000 Hz with 20 bands, which puts band 19 at 19000,
    // and 2500 Hz with the 8 bands used further down.
    EXPECT_EQ (module.bandCentres[1].current.load(), 1000.0f);
    EXPECT_EQ (module.bandCentres[19].previous.load(), 19000.0f);
    EXPECT_EQ (module.jobPeriod, 16);
    EXPECT_EQ (module.outputGain, 1.0f);
    EXPECT_EQ (module.fadePosition, 1.0f);

    // The designed kernels are only pending at this point, so the active ones must still read zero
    // over the whole spectrum of n / 2 + 1 complex bins, stored as n + 2 floats.
    for (int k = 0; k < 20; ++k)
        for (int i = 0; i < module.fftSize + 2; ++i)
            ASSERT_EQ (module.activeKernel (k)[i], 0.0f);

    int named = 0;
    for (const auto& name : module.parameterNames)
        named += name.empty() ? 0 : 1;
    EXPECT_EQ (named, 2);
    EXPECT_EQ (module.parameterNames[0], "FilterBankSize");
    EXPECT_EQ (module.parameterNames[1], "FilterCenter");

    // The reported maximum does not follow the template's band count: modules of 4 and of 20 bands
    // both give 28.
    FilterBankModuleDSP<2, 4> small (512);
    EXPECT_EQ (small.getMaxNumFilters(), 28);
    EXPECT_EQ (module.getMaxNumFilters(), 28);
}

TEST (FilterBankModule, ReportedLatencyIsSevenQuartersOfTheFrameLessOne)
{
    FilterBankModuleDSP<2, 8> small (512);
    FilterBankModuleDSP<2, 8> large (2048);
    EXPECT_EQ (latencyOf (small), 895);
    EXPECT_EQ (latencyOf (large), 3583);
}

TEST (FilterBankModule, PrepareRestoresTheDefaultLayoutClearsFadesAndSetsUnitGain)
{
    // Every value that prepare must restore is first moved off its default; otherwise the checks
    // after it would pass even if prepare left the value alone.
    FilterBankModuleDSP<2, 8> module (512);
    module.numBands = 3;
    module.bandCentres[1].current = 123.0f;
    module.applyParameterChanges();
    // Going from 8 bands to 3 has to start a fade here, or finding it cleared after prepare would
    // prove nothing.
    ASSERT_TRUE (module.fadingOut.load());
    module.outputGain = 0.25f;
    module.fadePosition = -0.5f;

    module.prepare (1024, 44100.0f);

    EXPECT_EQ (module.fftSize, 1024);
    EXPECT_EQ (module.sampleRate, 44100.0);
    EXPECT_EQ (module.numBands.load(), 8);
    EXPECT_EQ (module.previousNumBands.load(), 8);
    EXPECT_EQ (module.bandCentres[1].current.load(), 2500.0f);
    EXPECT_FALSE (module.fadingOut.load());
    EXPECT_FALSE (module.fadingIn.load());
    EXPECT_EQ (module.fadePosition, 1.0f);
    EXPECT_EQ (module.outputGain, 1.0f);
    EXPECT_TRUE (module.kernelsPending());
}

TEST (FilterBankModule, JobSchedulingConstantsFollowFrameLengthLanesAndBands)
{
    struct Case
    {
        int fftSize, lanes, bands, perJob, period;
    };
    // The period is a power of two that grows with the frame and shrinks with more work: at 8192
    // points and 28 bands, going from 2 lanes to 4 halves it from 32 to 16.
    const Case cases[] = {
        { 512, 2, 5, 5, 16 },  { 512, 2, 8, 5, 8 },    { 1024, 2, 8, 5, 16 },  { 2048, 2, 12, 6, 32 },
        { 2048, 2, 28, 6, 8 }, { 2048, 2, 5, 6, 64 },  { 2048, 2, 20, 6, 16 }, { 2048, 2, 4, 6, 64 },
        { 4096, 2, 8, 6, 64 }, { 8192, 2, 28, 7, 32 }, { 8192, 4, 28, 7, 16 }, { 2048, 4, 28, 6, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fftSize << " " << c.lanes << " " << c.bands);
        const int perJob = BandWeightDesign::bandsPerJob (c.fftSize);
        EXPECT_EQ (perJob, c.perJob);
        EXPECT_EQ (BandWeightDesign::jobPeriod (c.fftSize, c.lanes, c.bands, perJob), c.period);
    }
}

TEST (FilterBankModule, CentresMapToTheNearestDesignBin)
{
    // 20 default bands at 48 kHz and n = 2048: 512 bins of 46.875 Hz.
    const int expected[] { 0, 21, 43, 64, 85, 107 };
    // 1000 Hz / 46.875 is 21.33 and gives bin 21, while 2000 Hz is 42.67 and rounds up to 43.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (BandWeightDesign::binOfFrequency (1000.0f * (float) k, 512, 48000.0), expected[k]) << k;
    EXPECT_EQ (BandWeightDesign::binOfFrequency (30000.0f, 512, 48000.0), 640) << "bins above the grid stay as they are";
    // An infinite centre has to end at a finite bin, since converting infinity to an int is
    // undefined in C++.
    EXPECT_EQ (BandWeightDesign::binOfFrequency (std::numeric_limits<float>::infinity(), 512, 48000.0), 10000000);
}

TEST (FilterBankModule, ApplyParameterChangesTakesOverCountAndCentresAndHonoursForceUpdate)
{
    FilterBankModuleDSP<2, 8> module (512);

    module.bandCentres[2].current = 4000.0f;
    module.applyParameterChanges();
    EXPECT_FALSE (module.fadingOut.load()) << "a centre-only change moves no gain";
    EXPECT_EQ (module.bandCentres[2].previous.load(), 4000.0f);

    module.bandCentres[3].current = std::nanf ("");
    module.applyParameterChanges();
    EXPECT_EQ (module.bandCentres[3].previous.load(), 7500.0f) << "a centre that is not a number is unchanged";

    module.numBands = 5;
    module.applyParameterChanges();
    EXPECT_TRUE (module.fadingOut.load());
    EXPECT_EQ (module.previousNumBands.load(), 5);
    EXPECT_EQ (module.numDesignedBands, 5);
    EXPECT_EQ (module.pendingNumBands, 5);
    // Matches the scheduling table's row for 512 points, 2 lanes and 5 bands. The period is held
    // as pending along with the band count.
    EXPECT_EQ (module.pendingJobPeriod, 16);

    module.numBands = 0;
    module.forceUpdate = true;
    module.applyParameterChanges();
    EXPECT_FALSE (module.forceUpdate.load());
    EXPECT_EQ (module.numDesignedBands, 1) << "a count of 0 designs one band";
}

TEST (FilterBankModule, UpdateFiltersOnAnUnpreparedModuleChangesNothing)
{
    FilterBankModuleDSP<2, 8> module (512);
    int bands = 0, period = 0;
    // Installing first empties the pending slot, so a pending set found after updateFilters could
    // only come from a new design.
    ASSERT_TRUE (module.installPendingKernels (bands, period));
    module.prepared = false;
    // Makes the previous count differ from the 8 bands in use, so there is a change to pick up and
    // only the prepared flag holds it back.
    module.previousNumBands = 3;
    module.updateFilters();
    EXPECT_FALSE (module.kernelsPending());
    EXPECT_EQ (module.numDesignedBands, 8);
}

namespace
{
// Feeds a signal that starts phase samples in, so that it meets the module's buffers at a chosen
// position, and expects the sum of all bands to be that input, delayed by the latency and
// otherwise unchanged.
template <int C, int N>
void expectBandsSumToDelayedInput (int fftSize, float sampleRate, const std::vector<float>& centres, int phase)
{
    FilterBankModuleDSP<C, N> module (fftSize);
    module.prepare (fftSize, sampleRate);
    installLayout (module, centres);

    const int latency = latencyOf (module);
    std::vector<float> input ((std::size_t) (phase + 3 * fftSize), 0.0f);
    // The signal fills samples phase to 3 × fftSize, which leaves phase zeros at the end of the
    // input as well as at its start.
    const auto signal = dsptest::testSignal (3 * fftSize - phase, 11);
    std::copy (signal.begin(), signal.end(), input.begin() + phase);

    const auto sums = dsptest::bandSums (module, input);
    for (int t = 0; t < (int) input.size(); ++t)
    {
        const float expected = t >= latency ? input[(std::size_t) (t - latency)] : 0.0f;
        ASSERT_NEAR (sums[(std::size_t) t], expected, 2e-4f) << "sample " << t;
    }
}
} // namespace

TEST (FilterBankModule, BandsSumToTheDelayedInputForAnyLayoutAndRingPhase)
{
    struct Case
    {
        const char* name;
        std::vector<float> centres;
    };
    const std::vector<Case> cases = {
        { "default spacing", { 0, 2500, 5000, 7500, 10000, 12500, 15000, 17500 } },
        { "falling and negative centres", { 500, 200, -40, 1000, 1000, 6000 } },
        { "centres above Nyquist", { 100, 8000, 30000, 40000 } },
        { "one band", { 1000 } },
        { "count of zero", {} },
    };
    // With 512 points a new block completes every 256 samples, so 255, 256 and 511 start the
    // signal right at the block edges.
    for (const auto& c : cases)
        for (int phase : { 0, 1, 137, 255, 256, 511 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", phase " << phase);
            expectBandsSumToDelayedInput<2, 8> (512, 48000.0f, c.centres, phase);
        }

    SCOPED_TRACE ("20 bands at 2048");
    std::vector<float> twenty;
    // Ten centres crowd together from 0 to 540 Hz and the rest run from 15000 to 28500 Hz, passing
    // the 22050 Hz Nyquist limit from band 15 on.
    for (int k = 0; k < 20; ++k)
        twenty.push_back (k < 10 ? 60.0f * (float) k : 1500.0f * (float) k);
    expectBandsSumToDelayedInput<1, 20> (2048, 44100.0f, twenty, 700);

    SCOPED_TRACE ("28 bands at 8192");
    std::vector<float> twentyEight;
    // Spaced geometrically from 20 Hz to 20 kHz. A design bin is 46.875 Hz wide here, so the low
    // centres collide: bands 1 to 4, at about 26 to 56 Hz, all round to bin 1.
    for (int k = 0; k < 28; ++k)
        twentyEight.push_back (20.0f * std::pow (1000.0f, (float) k / 27.0f));
    expectBandsSumToDelayedInput<2, 28> (8192, 192000.0f, twentyEight, 3001);
}

TEST (FilterBankModule, EachBandIsTheInputConvolvedWithItsTriangularKernel)
{
    constexpr int n = 512, halfSize = n / 2, numBins = n / 4;
    FilterBankModuleDSP<1, 4> module (n);
    // At 48 kHz these centres fall on bins 0, 16, 48 and 80 (187.5 Hz per bin).
    installLayout (module, { 0.0f, 3000.0f, 9000.0f, 15000.0f });

    const auto weights = dsptest::triangularWeights ({ 0, 16, 48, 80 }, numBins);
    std::vector<std::vector<double>> kernels;
    for (const auto& w : weights)
        kernels.push_back (dsptest::kernelFromWeights (w, halfSize));

    // 767 samples for n = 512. The latency of 895 is 128 more, because the kernels are 256 taps
    // long and together sum to a single impulse at tap 128.
    const int bulkDelay = n + n / 2 - 1;
    const auto x = dsptest::testSignal (4 * n, 5);
    float out[4];
    for (int t = 0; t < (int) x.size(); ++t)
    {
        module.processSample (&x[(std::size_t) t], out);
        for (int k = 0; k < 4; ++k)
        {
            double expected = 0.0;
            for (int d = 0; d < halfSize; ++d)
            {
                // Taps that reach back before the first sample count as silence, as the module
                // starts with no input behind it.
                const int source = t - bulkDelay - d;
                if (source >= 0)
                    expected += kernels[(std::size_t) k][(std::size_t) d] * x[(std::size_t) source];
            }
            ASSERT_NEAR (out[k], expected, 1e-4) << "band " << k << ", sample " << t;
        }
    }
}

TEST (FilterBankModule, AnImpulseComesOutAfterTheLatencyWhateverItsPhase)
{
    for (int offset : { 0, 1, 100, 255, 256, 300, 511 })
    {
        SCOPED_TRACE (offset);
        FilterBankModuleDSP<2, 8> module (512);
        installLayout (module, { 1000.0f });
        std::vector<float> input (2048, 0.0f);
        input[(std::size_t) offset] = 1.0f;
        const auto sums = dsptest::bandSums (module, input);
        for (int t = 0; t < (int) sums.size(); ++t)
            ASSERT_NEAR (sums[(std::size_t) t], t == offset + 895 ? 1.0f : 0.0f, 1e-5f) << t;
    }
}

TEST (FilterBankModule, JobsRunEveryJobPeriodAndFinishBeforeTheOtherFrameCompletes)
{
    struct Case
    {
        int bands, period, jobsPerFrame;
    };
    // Per lane: the forward transform, then one job per pair of bands (and one for a last
    // band alone).
    for (const auto& c : { Case { 8, 8, 2 * (1 + 4) }, Case { 5, 16, 2 * (1 + 3) } })
    {
        SCOPED_TRACE (c.bands);
        FilterBankModuleDSP<2, 8> module (512);
        std::vector<float> centres;
        for (int k = 0; k < c.bands; ++k)
            centres.push_back (2000.0f * (float) k);
        installLayout (module, centres);

        // Collects the progress fields of both frames in flight. A job has run in a processSample
        // call exactly when this snapshot differs before and after it.
        auto signature = [&] {
            std::array<int, 6> s {};
            for (int j = 0; j < 2; ++j)
            {
                s[(std::size_t) (3 * j)] = module.frameStage[j];
                s[(std::size_t) (3 * j + 1)] = module.frameLane[j];
                s[(std::size_t) (3 * j + 2)] = module.inverseProgress[j];
            }
            return s;
        };

        const float in[2] { 0.1f, -0.1f };
        float out[16];
        std::vector<int> jobCalls, completionCalls;
        for (int t = 0; t < 4096; ++t)
        {
            const auto before = signature();
            // The slot moves on when a block of input is complete, which marks the call where a
            // frame's jobs begin.
            const int slot = module.nextBlockSlot;
            module.processSample (in, out);
            if (module.nextBlockSlot != slot)
                completionCalls.push_back (t);
            if (signature() != before)
                jobCalls.push_back (t);
        }

        ASSERT_EQ (module.jobPeriod, c.period);
        ASSERT_GE (completionCalls.size(), 10u);
        // Leaves out the interval after the first completion, and stops early enough that each
        // frame has a following completion to bound its jobs.
        for (std::size_t f = 1; f + 1 < completionCalls.size(); ++f)
        {
            EXPECT_EQ (completionCalls[f + 1] - completionCalls[f], 256);
            std::vector<int> jobs;
            for (int call : jobCalls)
                if (call >= completionCalls[f] && call < completionCalls[f + 1])
                    jobs.push_back (call);
            ASSERT_EQ ((int) jobs.size(), c.jobsPerFrame);
            EXPECT_EQ (jobs.front(), completionCalls[f]);
            // Even spacing also bounds the finish: 10 jobs every 8 samples end 72 samples after
            // the completion, and 8 jobs every 16 end after 112, both well inside the 256 before
            // the next one.
            for (std::size_t i = 1; i < jobs.size(); ++i)
                EXPECT_EQ (jobs[i] - jobs[i - 1], c.period);
            EXPECT_EQ (module.frameStage[0] == 3 || module.frameStage[1] == 3, true);
        }
    }
}
