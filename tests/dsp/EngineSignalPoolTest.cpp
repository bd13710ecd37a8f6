#include "FilterBankTestSupport.h"

#include "dsp/filterbank/EngineSignalPool.h"
#include "support/UniformNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const std::vector<float> centresA { 200.0f, 900.0f, 3000.0f, 9000.0f };
const std::vector<float> centresB { 150.0f, 500.0f, 1200.0f, 2500.0f, 4000.0f, 6000.0f, 9000.0f, 14000.0f };
} // namespace

TEST (EngineSignalPool, BanksTakingTurnsOnOneSlotRenderWhatBanksOfTheirOwnRender)
{
    // Two engines' banks of different sizes share a slot and run in turns, each reset
    // before its turn as the algorithm manager does; banks with memory of their own,
    // run the same way, are the reference.
    EngineSignalPool pool;
    FilterBankModuleDSP<2, 4> sharedSmall (512, pool, 0);
    FilterBankModuleDSP<2, 8> sharedLarge (512, pool, 0);
    FilterBankModuleDSP<2, 4> ownSmall (512);
    FilterBankModuleDSP<2, 8> ownLarge (512);

    const auto input = uniformNoise (3000, 0.5f, 7);
    for (int turn = 0; turn < 4; ++turn)
    {
        SCOPED_TRACE (turn);
        const bool small = turn % 2 == 0;
        if (small)
        {
            dsptest::installLayout (sharedSmall, centresA);
            dsptest::installLayout (ownSmall, centresA);
            EXPECT_EQ (dsptest::bandSums (sharedSmall, input), dsptest::bandSums (ownSmall, input));
        }
        else
        {
            dsptest::installLayout (sharedLarge, centresB);
            dsptest::installLayout (ownLarge, centresB);
            EXPECT_EQ (dsptest::bandSums (sharedLarge, input), dsptest::bandSums (ownLarge, input));
        }
    }
}

TEST (EngineSignalPool, TheSlotHoldsTheLargestBankAtTheRateInUseAndFollowsARateChangeDown)
{
    EngineSignalPool pool;
    FilterBankModuleDSP<2, 4> small (2048, pool, 0);
    FilterBankModuleDSP<2, 8> large (2048, pool, 0);
    FilterBankModuleDSP<1, 8> other (2048, pool, 1);

    // Frames, spectra and three frames of band blocks of two lanes of the larger bank, plus
    // the other slot.
    const auto held = [] (int lanes, int bands, std::size_t n) {
        return (std::size_t) lanes * (4 * n + 2 * EngineSignalPool::alignedLength (n + 2) + 3 * (std::size_t) bands * n);
    };
    EXPECT_EQ (pool.getNumFloats(), held (2, 8, 2048) + held (1, 8, 2048));

    // Up to a higher rate, one bank after another: each grows the slot as it needs.
    small.prepare (8192, 192000.0f);
    large.prepare (8192, 192000.0f);
    other.prepare (8192, 192000.0f);
    EXPECT_EQ (pool.getNumFloats(), held (2, 8, 8192) + held (1, 8, 8192));

    // And down again, holding one lane of the larger bank: the slot shrinks once the last
    // bank that needed more has been prepared again.
    small.prepare (2048, 48000.0f, 1);
    EXPECT_EQ (pool.getNumFloats(), held (2, 8, 8192) + held (1, 8, 8192));
    large.prepare (2048, 48000.0f, 1);
    other.prepare (2048, 48000.0f);
    EXPECT_EQ (pool.getNumFloats(), held (1, 8, 2048) + held (1, 8, 2048));

    // The bank prepared first was laid out anew when the slot moved, and still works.
    dsptest::installLayout (small, centresA);
    const auto input = uniformNoise (4096, 0.5f, 3);
    FilterBankModuleDSP<2, 4> reference (2048);
    reference.prepare (2048, 48000.0f, 1);
    dsptest::installLayout (reference, centresA);
    EXPECT_EQ (dsptest::bandSums (small, input), dsptest::bandSums (reference, input));
}

TEST (EngineSignalPool, LanesNotHeldPutOutSilenceAndTheHeldOnesAreUnchanged)
{
    FilterBankModuleDSP<4, 8> full (1024);
    FilterBankModuleDSP<4, 8> twoLanes (1024);
    twoLanes.prepare (1024, 48000.0f, 2);
    for (auto* bank : { &full, &twoLanes })
    {
        dsptest::installLayout (*bank, centresB);
        bank->numLanes = bank->numLanesInUse = 4;
    }

    const auto input = uniformNoise (4096, 0.5f, 11);
    float in[4] {}, a[32] {}, b[32] {};
    for (const float x : input)
    {
        for (int c = 0; c < 4; ++c)
            in[c] = x * (float) (c + 1);
        full.processSample (in, a);
        twoLanes.processSample (in, b);
        for (int k = 0; k < 8; ++k)
            for (int c = 0; c < 4; ++c)
            {
                if (c < 2)
                    ASSERT_EQ (b[k * 4 + c], a[k * 4 + c]);
                else
                    ASSERT_EQ (b[k * 4 + c], 0.0f);
            }
    }
}

TEST (EngineSignalPool, BlocksThatNearlyFillWholeLargePagesStartOnOne)
{
    struct Holder final : EngineSignalPool::User
    {
        void bindSignalMemory (float*) noexcept override {}
    };

    const auto startsOnLargePage = [] (const float* block) {
        return reinterpret_cast<std::uintptr_t> (block) % AlignedBuffer::largePageBytes == 0;
    };
    const std::size_t floatsPerLargePage = AlignedBuffer::largePageBytes / sizeof (float);

    EngineSignalPool pool;
    Holder bank, largerBank, line;
    // A filter bank's block of about 1.9 MB (Altivo's main bank at 48 kHz), one of nearly
    // two large pages (the same bank at 96 kHz), and a delay line's ring of 112 KB, which
    // only needs the cache-line alignment every block has.
    const std::size_t bankFloats = floatsPerLargePage - floatsPerLargePage / 16;
    const float* block = pool.acquire (0, bankFloats, bank);
    const float* largerBlock = pool.acquire (1, 2 * floatsPerLargePage - floatsPerLargePage / 10, largerBank);
    const float* ring = pool.acquire (2, 28 * 1024, line);
    EXPECT_TRUE (startsOnLargePage (block));
    EXPECT_TRUE (startsOnLargePage (largerBlock));
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (ring) % AlignedBuffer::alignment, 0u);

    // Every float of a block on large pages is there and starts at zero, as on small ones.
    for (std::size_t i = 0; i < bankFloats; i += 997)
        ASSERT_EQ (block[i], 0.0f);
    EXPECT_EQ (pool.getNumFloats(), bankFloats + 2 * floatsPerLargePage - floatsPerLargePage / 10 + 28 * 1024);
}
