#include "TestEngine.h"

#include <core/algorithm/OrvaneAlgorithmManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
/** Seven engines (4 to 28 bands) under one manager, engine i writing level i + 1. */
class AlgorithmManager : public ::testing::Test
{
protected:
    AlgorithmManager()
        : engines { TestEngine (1.0f, 10), TestEngine (2.0f, 20), TestEngine (3.0f, 30), TestEngine (4.0f, 40),
                    TestEngine (5.0f, 50), TestEngine (6.0f, 60), TestEngine (7.0f, 70) },
          manager (pointers(), &engines[0])
    {
    }

    std::vector<OrvaneAlgorithm*> pointers()
    {
        std::vector<OrvaneAlgorithm*> result;

        for (auto& engine : engines)
            result.push_back (&engine);

        return result;
    }

    /** Runs one block of two channels and returns channel 0; asserts the channels agree. */
    std::vector<float> runBlock (int numSamples)
    {
        std::vector<float> left (static_cast<size_t> (numSamples)), right (static_cast<size_t> (numSamples));
        float* channels[] = { left.data(), right.data(), nullptr };
        manager.process (channels, 0, numSamples, 2, nullptr, 0);
        EXPECT_EQ (left, right);
        return left;
    }

    std::vector<float> run (int numBlocks, int blockSize)
    {
        std::vector<float> output;

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto block = runBlock (blockSize);
            output.insert (output.end(), block.begin(), block.end());
        }

        return output;
    }

    std::array<TestEngine, 7> engines;
    OrvaneAlgorithmManager manager;
};

// The step the fade must use at every sample rate: 100 / 48000 per sample.
constexpr double fadeStep = 100.0 / 48000.0;
} // namespace

TEST_F (AlgorithmManager, FadedSwitchFadesOutSwapsAtTheBlockEndAndFadesBackIn)
{
    // The products prepare every engine at the host rate but never the manager:
    // the fade keeps its 48 kHz step whatever the rate.
    manager.prepareAll (96000.0f);
    EXPECT_FLOAT_EQ (manager.getStep(), static_cast<float> (fadeStep));

    constexpr int blockSize = 64;
    const auto before = run (2, blockSize);
    EXPECT_TRUE (std::all_of (before.begin(), before.end(), [] (float x) { return x == 1.0f; }));

    manager.setAlgorithm (&engines[2], false);
    EXPECT_TRUE (manager.isSwitching());

    const auto output = run (30, blockSize);

    // Fade-out of the old engine: a straight ramp from 1 to silence in 480 samples.
    int firstSilent = -1;

    for (int k = 0; k < static_cast<int> (output.size()) && firstSilent < 0; ++k)
    {
        const auto expected = std::max (0.0, 1.0 - (k + 1) * fadeStep);
        ASSERT_NEAR (output[static_cast<size_t> (k)], expected, 1.0e-5) << "sample " << k;

        if (output[static_cast<size_t> (k)] == 0.0f)
            firstSilent = k;
    }

    EXPECT_GE (firstSilent, 478);
    EXPECT_LE (firstSilent, 480);

    // The swap waits for the end of the block in which the gain fell below 0:
    // the rest of that block is silent and the new engine starts with the next one.
    const int swapSample = (firstSilent / blockSize + 1) * blockSize;

    for (int k = firstSilent; k < swapSample; ++k)
        ASSERT_EQ (output[static_cast<size_t> (k)], 0.0f) << "sample " << k;

    EXPECT_EQ (engines[2].resetCount, 1);
    EXPECT_EQ (engines[0].resetCount, 0);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[2]);

    // Fade-in of the new engine from the gain left below zero, step by step to 1.
    const double gainAtSwap = 1.0 - swapSample * fadeStep;
    EXPECT_LT (gainAtSwap, 0.0);
    EXPECT_GT (gainAtSwap, -0.1);

    for (int k = swapSample; k < static_cast<int> (output.size()); ++k)
    {
        const auto gain = std::min (1.0, gainAtSwap + (k - swapSample + 1) * fadeStep);
        ASSERT_NEAR (output[static_cast<size_t> (k)], 3.0 * std::max (0.0, gain), 3.0e-5) << "sample " << k;
    }

    // From the lowest gain the fade-in takes at most 528 samples, and it ends exactly on 1.
    const auto fadeInEnd = std::find (output.begin() + swapSample, output.end(), 3.0f) - output.begin();
    EXPECT_LE (fadeInEnd - swapSample, 528);
    EXPECT_TRUE (std::all_of (output.begin() + fadeInEnd, output.end(), [] (float x) { return x == 3.0f; }));
    EXPECT_FALSE (manager.isSwitching());
    EXPECT_FALSE (manager.isFadingIn());
}

TEST_F (AlgorithmManager, RequestingTheCurrentEngineDuringAFadeOutDoesNothing)
{
    manager.setAlgorithm (&engines[1], false);
    run (2, 64);
    const auto gainBefore = manager.getGain();

    manager.setAlgorithm (&engines[0], false);
    EXPECT_TRUE (manager.isSwitching());
    EXPECT_EQ (manager.getPendingAlgorithm(), &engines[1]);
    EXPECT_EQ (manager.getGain(), gainBefore);

    run (10, 64);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[1]);

    // Now that the switch is done, the first engine is a real change again.
    manager.setAlgorithm (&engines[0], false);
    EXPECT_TRUE (manager.isSwitching());
    EXPECT_EQ (manager.getPendingAlgorithm(), &engines[0]);
}

TEST_F (AlgorithmManager, ARequestDuringAFadeOutReplacesThePendingEngine)
{
    manager.setAlgorithm (&engines[1], false);
    run (2, 64);
    manager.setAlgorithm (&engines[5], false);
    run (12, 64);

    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[5]);
    EXPECT_EQ (engines[1].resetCount, 0);
    EXPECT_EQ (engines[1].processCount, 0);
    EXPECT_EQ (engines[5].resetCount, 1);
}

TEST_F (AlgorithmManager, ARequestDuringTheFadeInTurnsTheFadeAround)
{
    manager.setAlgorithm (&engines[1], false);
    run (8, 64); // swapped at 512, fading in since
    ASSERT_TRUE (manager.isFadingIn());
    run (4, 64);
    const auto gainAtTurn = manager.getGain();
    ASSERT_GT (gainAtTurn, 0.0f);

    manager.setAlgorithm (&engines[3], false);
    const auto block = runBlock (64);

    for (int k = 0; k < 64; ++k)
        ASSERT_NEAR (block[static_cast<size_t> (k)], 2.0 * std::max (0.0, gainAtTurn - (k + 1) * fadeStep), 2.0e-5);
}

TEST_F (AlgorithmManager, AnImmediateRequestStopsTheFadeWhereItIs)
{
    manager.setAlgorithm (&engines[1], false);
    run (2, 64);
    const auto gainLeft = manager.getGain();
    ASSERT_LT (gainLeft, 1.0f);

    manager.setAlgorithm (&engines[4], true);
    EXPECT_FALSE (manager.isSwitching());
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[4]);
    EXPECT_EQ (engines[4].resetCount, 0);

    const auto block = runBlock (64);
    EXPECT_TRUE (std::all_of (block.begin(), block.end(), [] (float x) { return x == 5.0f; }));
    EXPECT_EQ (manager.getGain(), gainLeft);

    // A later faded switch starts from the gain that was left.
    manager.setAlgorithm (&engines[2], false);
    const auto next = runBlock (1);
    EXPECT_NEAR (next[0], 5.0 * (gainLeft - fadeStep), 1.0e-5);
}

TEST_F (AlgorithmManager, EmptyBlocksAndChannellessBlocksStillAdvanceTheSwitch)
{
    // Zero channels: the gain advances and the swap happens.
    manager.setAlgorithm (&engines[6], false);

    for (int b = 0; b < 8; ++b)
        manager.process (nullptr, 0, 64, 0, nullptr, 0);

    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[6]);
    EXPECT_TRUE (manager.isFadingIn());
    const auto gainAfterSwap = manager.getGain();
    EXPECT_LT (gainAfterSwap, 0.0f);

    // A request while the gain is still below 0, then an empty block: the engine
    // runs, the gain stays, and the end-of-block check swaps at once.
    manager.setAlgorithm (&engines[0], false);
    const auto processedBefore = engines[6].processCount;
    manager.process (nullptr, 0, 0, 2, nullptr, 0);

    EXPECT_EQ (engines[6].processCount, processedBefore + 1);
    EXPECT_EQ (manager.getGain(), gainAfterSwap);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[0]);
    EXPECT_EQ (engines[0].resetCount, 1);
}

TEST_F (AlgorithmManager, NullRequestsAreIgnored)
{
    manager.setAlgorithm (nullptr, false);
    manager.setAlgorithm (nullptr, true);
    EXPECT_FALSE (manager.isSwitching());
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[0]);
}

TEST_F (AlgorithmManager, PreparesEveryEngineAndReportsTheCurrentLatency)
{
    manager.prepareAll (44100.0f);

    for (auto& engine : engines)
    {
        EXPECT_EQ (engine.prepareCount, 1);
        EXPECT_EQ (engine.preparedRate, 44100.0f);
    }

    EXPECT_EQ (manager.getLatencySamples(), 10);
    manager.setAlgorithm (&engines[3], true);
    EXPECT_EQ (manager.getLatencySamples(), 40);

    // The manager's own preparation changes only its step.
    manager.prepare (96000.0f);
    EXPECT_FLOAT_EQ (manager.getStep(), 100.0f / 96000.0f);
}

TEST_F (AlgorithmManager, PicksTheSmallestEngineThatHoldsTheBandCount)
{
    struct Case
    {
        int bands;
        int index;
    };

    const Case cases[] = { { 1, 0 },  { 4, 0 },  { 5, 1 },  { 8, 1 },  { 9, 2 }, { 16, 3 },
                           { 17, 4 }, { 26, 6 }, { 28, 6 }, { 40, 6 }, { 0, 0 }, { -7, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bands);
        EXPECT_EQ (manager.getAlgorithmForBandCount (c.bands), &engines[static_cast<size_t> (c.index)]);
    }
}

TEST_F (AlgorithmManager, APendingEngineThatIsNotReadyLeavesTheCurrentOnePlaying)
{
    engines[3].isReady = false;
    manager.setAlgorithm (&engines[3], false);
    manager.setAlgorithm (&engines[3], false);
    EXPECT_EQ (engines[3].swapInRequests, 1);
    EXPECT_FALSE (manager.isSwitching());

    // Unfaded output of the current engine while the pending one gets ready.
    const auto waiting = run (4, 64);
    EXPECT_TRUE (std::all_of (waiting.begin(), waiting.end(), [] (float x) { return x == 1.0f; }));

    // Ready: the fade starts with the next block and the swap follows as usual.
    engines[3].isReady = true;
    const auto switching = run (12, 64);
    EXPECT_LT (switching[63], 1.0f);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[3]);
    EXPECT_EQ (engines[3].resetCount, 1);

    // One that never gets ready is switched to after the longest wait anyway.
    engines[5].isReady = false;
    manager.setAlgorithm (&engines[5], false);
    run (OrvaneAlgorithmManager::maxReadyWaitSamples / 64, 64);
    EXPECT_FALSE (manager.isSwitching());
    run (12, 64);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[5]);

    // Asked back for the current engine before the fade began: nothing switches.
    engines[1].isReady = false;
    manager.setAlgorithm (&engines[1], false);
    manager.setAlgorithm (&engines[5], false);
    engines[1].isReady = true;
    run (12, 64);
    EXPECT_EQ (manager.getCurrentAlgorithm(), &engines[5]);
    EXPECT_EQ (engines[1].resetCount, 0);
}
