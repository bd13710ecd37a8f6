/*
 * Checks when filter banks read one common kernel set and when they hold their own. Two banks
 * share if activeKernel() returns the same pointer, and BandKernelCache::liveSets() shows how many
 * sets exist. Each test lets a bank design, takes the pending set with takeDesign(), then compares
 * pointers for sharing and copied values for content. Output comparisons need both banks to have
 * processed the same number of samples since their streaming started, because the results must
 * agree bit for bit.
 */
#include "core/allocation/AllocatorInterceptor.h"
#include "dsp/filterbank/BandKernelCache.h"
#include "dsp/filterbank/FilterBankModuleDSP.h"

#include "FilterBankTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Bank = FilterBankModuleDSP<2, 8>;

/** Takes the set the last design handed over, as the streaming would at a frame start. */
void takeDesign (Bank& bank)
{
    // A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_TRUE (bank.kernelsPending());
    ASSERT_TRUE (bank.swapKernelBuffers());
}

// Returns a copy, so the values can still be compared after the bank that designed them is gone.
// At 512 points that is 8 * 514 = 4112 floats.
std::vector<float> kernelValues (const Bank& bank)
{
    std::vector<float> values;
    for (int k = 0; k < Bank::numBandsMax; ++k)
        values.insert (values.end(), bank.activeKernel (k), bank.activeKernel (k) + bank.fftSize + 2);
    return values;
}

/** Every band value of both lanes for a fixed noise input, sample by sample. */
std::vector<float> bandOutputs (Bank& bank, int samples)
{
    // The generator is seeded anew in each call, so two calls with the same sample count feed
    // exactly the same noise.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> outputs;
    float out[2 * Bank::numBandsMax];
    for (int t = 0; t < samples; ++t)
    {
        // Braced initialisers are evaluated left to right, which fixes lane 0 as the first draw.
        const float in[2] { noise (random), noise (random) };
        bank.processSample (in, out);
        outputs.insert (outputs.end(), out, out + 2 * Bank::numBandsMax);
    }
    return outputs;
}

// Compares bytes, which is stricter than ==: 0.0f and -0.0f count as different. The size test
// comes first, so memcmp never reads past the shorter vector.
bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (FilterBankSharedKernels, BanksDesignedForOneLayoutReadOneCopyWhichGoesWithTheLastOfThem)
{
    // Sets may already be alive here, so the counts below are relative to this one.
    const auto before = BandKernelCache::liveSets();
    {
        // Held by pointer so that it can be destroyed before the banks that share its set.
        auto first = std::make_unique<Bank> (512);
        FilterBankModuleDSP<1, 8> otherLanes (512);
        takeDesign (*first);
        // A one-lane bank is another type, which takeDesign() does not accept. Its sharing shows
        // that the lane count does not separate sets.
        otherLanes.swapKernelBuffers();
        EXPECT_EQ (BandKernelCache::liveSets(), before + 1);

        auto second = std::make_unique<Bank> (512);
        takeDesign (*second);
        EXPECT_EQ (BandKernelCache::liveSets(), before + 1);
        for (int k = 0; k < Bank::numBandsMax; ++k)
        {
            EXPECT_EQ (first->activeKernel (k), second->activeKernel (k));
            EXPECT_EQ (first->activeKernel (k), otherLanes.activeKernel (k));
        }

        // A set outlives the bank that designed it while another bank reads it.
        const auto values = kernelValues (*second);
        first.reset();
        EXPECT_EQ (BandKernelCache::liveSets(), before + 1);
        EXPECT_TRUE (bitIdentical (kernelValues (*second), values));
    }
    EXPECT_EQ (BandKernelCache::liveSets(), before);
}

TEST (FilterBankSharedKernels, AnythingTheKernelsAreDesignedFromGivesTheBankASetOfItsOwn)
{
    struct Case
    {
        const char* what;
        std::function<void (Bank&)> change;
    };
    const Case cases[] {
        { "frame length", [] (Bank& bank) { bank.prepare (1024, 48000.0f); } },
        { "rate", [] (Bank& bank) { bank.prepare (512, 44100.0f); } },
        { "band count",
          [] (Bank& bank) {
              bank.numBands = 7;
              bank.applyParameterChanges();
          } },
        { "a centre moved by a few bins",
          [] (Bank& bank) {
              // Starting from the previous centre makes this a real change. At 48000 Hz and 512
              // points a bin is 93.75 Hz wide, so 500 Hz is about 5.3 bins.
              bank.bandCentres[3].current = bank.bandCentres[3].previous.load() + 500.0f;
              bank.applyParameterChanges();
          } },
        { "crossover design",
          [] (Bank& bank) {
              bank.crossoverMode = 1;
              bank.updateFilters();
          } },
    };

    Bank reference (512);
    takeDesign (reference);
    const auto referenceValues = kernelValues (reference);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Bank changed (512);
        takeDesign (changed);
        // Both must share beforehand, or the different pointer below would not prove that the
        // change caused it.
        ASSERT_EQ (changed.activeKernel (0), reference.activeKernel (0));

        c.change (changed);
        takeDesign (changed);
        EXPECT_NE (changed.activeKernel (0), reference.activeKernel (0));
        EXPECT_FALSE (bitIdentical (kernelValues (changed), referenceValues));
        // The shared set must not be overwritten in place by the redesign, since the reference
        // bank still reads it.
        EXPECT_TRUE (bitIdentical (kernelValues (reference), referenceValues));
    }
}

TEST (FilterBankSharedKernels, KernelsTheAudioThreadDesignsItselfEqualTheSharedOnesBitForBit)
{
    const std::vector<float> centres { 0.0f, 250.0f, 900.0f, 2500.0f, 7000.0f };

    // Designed on the message thread: through the cache.
    Bank shared (512);
    takeDesign (shared);
    shared.numBands = (int) centres.size();
    for (std::size_t k = 0; k < centres.size(); ++k)
        shared.bandCentres[k].current = centres[k];
    shared.applyParameterChanges();
    takeDesign (shared);
    shared.clearState();

    // Designed in the change-request step of the reset road: in the bank's own storage,
    // without allocating.
    Bank own (512);
    takeDesign (own);
    dsptest::installLayout (own, centres);
    // The result is dropped; the call is there so that the count read below covers only the
    // guarded block.
    AllocatorInterceptor::takeViolationCount();
    {
        const ScopedAllocationDisabler noAllocation;
        float out[2 * Bank::numBandsMax];
        const float silence[2] {};
        own.processSample (silence, out);
    }
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    EXPECT_EQ (own.numActiveBands, (int) centres.size());
    // Different pointers with equal bits: the bank reads its own storage, not the cached set.
    EXPECT_NE (own.activeKernel (0), shared.activeKernel (0));
    EXPECT_TRUE (bitIdentical (kernelValues (own), kernelValues (shared)));

    // Both from silence onwards: one silent sample first, as the own bank had.
    float out[2 * Bank::numBandsMax];
    const float silence[2] {};
    shared.processSample (silence, out);
    EXPECT_TRUE (bitIdentical (bandOutputs (own, 3000), bandOutputs (shared, 3000)));
}

TEST (FilterBankSharedKernels, AResetWithTheLayoutUnchangedKeepsReadingTheSharedSet)
{
    Bank first (512), second (512);
    takeDesign (first);
    takeDesign (second);
    // Gives the second bank a past, which the restart must then remove.
    bandOutputs (second, 2000);

    second.restartStreaming();
    AllocatorInterceptor::takeViolationCount();
    float out[2 * Bank::numBandsMax];
    const float silence[2] {};
    {
        const ScopedAllocationDisabler noAllocation;
        second.processSample (silence, out);
    }
    EXPECT_EQ (AllocatorInterceptor::takeViolationCount(), 0);
    EXPECT_FALSE (second.changeRequested.load());
    EXPECT_FALSE (second.kernelsPending());
    EXPECT_EQ (second.numActiveBands, Bank::numBandsMax);
    EXPECT_EQ (second.activeKernel (0), first.activeKernel (0));

    // The reset started the streaming anew: from there it runs as a bank that never ran.
    first.restartStreaming();
    // Matches the silent sample the second bank processed after its restart, so both stand at the
    // same position.
    first.processSample (silence, out);
    EXPECT_TRUE (bitIdentical (bandOutputs (second, 2000), bandOutputs (first, 2000)));
}
