// A band-count change that moves to another engine, at real time with a busy
// message thread and, in the loaded runs, busy threads on every core: the output is
// muted no longer than when the host renders offline, where the hand-over is
// synchronous, plus at most one block.
#include "AltivoTestHelpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

using namespace altivo_test;

namespace
{
constexpr double rate = 48000.0;

/** Samples after `from` whose surrounding 5 ms hold no sample above half the steady
    level of a -20 dBFS tone: the time the output is muted. */
int mutedSamples (const std::vector<float>& out, size_t from)
{
    const float threshold = 0.5f * decibelsToGain (-20.0f);
    const size_t span = 240;
    int muted = 0;
    for (size_t i = from; i + span < out.size(); ++i)
    {
        float peak = 0.0f;
        for (size_t k = 0; k < span; ++k)
            peak = std::max (peak, std::abs (out[i + k]));
        muted += peak < threshold ? 1 : 0;
    }
    return muted;
}

/** Threads that keep every core busy for as long as they live: the load of a host
    running other work beside the plug-in. */
class BusyCores
{
public:
    BusyCores()
    {
        for (unsigned t = 0; t < std::max (1u, std::thread::hardware_concurrency()); ++t)
            threads.emplace_back ([this] {
                volatile double sink = 1.0;
                while (running.load (std::memory_order_relaxed))
                    for (int i = 0; i < 1000; ++i)
                        sink = sink * 1.0000001 + 1e-9;
            });
    }

    ~BusyCores()
    {
        running.store (false);
        for (auto& t : threads)
            t.join();
    }

private:
    std::atomic<bool> running { true };
    std::vector<std::thread> threads;
};

/** Renders a steady tone, changes 26 bands to 8 at changeAt, and gives how long the
    output was muted afterwards. realtime: the message thread's work (the posted band
    change, the timer's bank redesigns) runs on a thread of its own that never stops
    polling, as a loaded host's would, racing the audio thread; from shortly before the
    change on, blocks come at the pace a host's audio callback would call for them. */
void renderBandChange (bool realtime, int blockSize, int& muted)
{
    AltivoProcessor p;
    p.setPlayConfigDetails (2, 2, rate, blockSize);
    p.setNonRealtime (! realtime);
    p.prepareToPlay (rate, blockSize);

    std::atomic<bool> running { true }, changePosted { false };
    std::thread messageThread;
    if (realtime)
        messageThread = std::thread ([&] {
            bool handed = false;
            while (running.load())
            {
                if (! handed && changePosted.load())
                {
                    p.filterBankChanged();
                    handed = true;
                }
                p.timerCallback();
                std::this_thread::yield();
            }
        });

    const int length = (int) (0.6 * rate);
    const int changeAt = (int) (0.3 * rate) / blockSize * blockSize;
    const int pacedFrom = changeAt - 8 * blockSize;
    const auto blockPeriod = std::chrono::microseconds ((long long) (1.0e6 * blockSize / rate));
    auto deadline = std::chrono::steady_clock::now();
    std::vector<float> out ((size_t) length);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start + blockSize <= length; start += blockSize)
    {
        if (start == changeAt)
            set (p, "numfilters", 7.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, decibelsToGain (-20.0f) * (float) std::sin (2.0 * M_PI * 440.0 * (start + i) / rate));
        auto* before = p.getAlgorithmManager().getCurrentAlgorithm();
        p.processBlock (buffer, midi);
        if (auto* now = p.getAlgorithmManager().getCurrentAlgorithm(); now != before)
        {
            // The engine swapped in starts on kernels designed before the swap: it has
            // nothing left to design on the audio thread.
            auto* incoming = dynamic_cast<AltivoAlgorithm<2, 8>*> (now);
            ASSERT_NE (incoming, nullptr);
            EXPECT_FALSE (incoming->getFilterBank().changeRequested.load());
        }
        if (start == changeAt)
            changePosted.store (true);
        std::copy_n (buffer.getReadPointer (0), blockSize, out.data() + start);
        // Before the change the blocks come as fast as they can (the start-up is the
        // same offline); from then on at real time, a block per block of time.
        if (realtime && start >= pacedFrom)
        {
            if (start == pacedFrom)
                deadline = std::chrono::steady_clock::now();
            deadline += blockPeriod;
            std::this_thread::sleep_until (deadline);
        }
    }

    running.store (false);
    if (messageThread.joinable())
        messageThread.join();
    EXPECT_EQ (p.getNumBands(), 8);
    muted = mutedSamples (out, (size_t) changeAt);
}
} // namespace

TEST (AltivoBandSwitch, RealtimeChangeMutesNoLongerThanOfflinePlusOneBlock)
{
    for (int blockSize : { 64, 512 })
    {
        SCOPED_TRACE (blockSize);
        int offline = 0;
        renderBandChange (false, blockSize, offline);
        EXPECT_GT (offline, 0);
        for (int run = 0; run < 6; ++run)
        {
            SCOPED_TRACE (run);
            int muted = 0;
            renderBandChange (true, blockSize, muted);
            EXPECT_LE (muted, offline + blockSize);
        }
    }
}

#ifdef NDEBUG
constexpr int loadedRuns = 100;
#else
// The sanitizer build, many times slower, runs a few of them.
constexpr int loadedRuns = 3;
#endif

// The incoming engine is designed before the count reaches the audio thread, so no
// run depends on when the loaded message thread gets to the timer's designs.
TEST (AltivoBandSwitch, UnderLoadEveryRealtimeChangeMutesNoLongerThanOfflinePlusOneBlock)
{
    for (int blockSize : { 64, 512 })
    {
        SCOPED_TRACE (blockSize);
        int offline = 0;
        renderBandChange (false, blockSize, offline);
        ASSERT_GT (offline, 0);

        const BusyCores load;
        int worst = 0, late = 0;
        for (int run = 0; run < loadedRuns; ++run)
        {
            int muted = 0;
            renderBandChange (true, blockSize, muted);
            worst = std::max (worst, muted);
            late += muted > offline + blockSize ? 1 : 0;
        }
        EXPECT_EQ (late, 0) << "worst " << worst << " muted samples, offline " << offline;
        std::cout << "block " << blockSize << ": offline " << offline << " muted samples, worst of " << loadedRuns
                  << " loaded runs " << worst << "\n";
    }
}
