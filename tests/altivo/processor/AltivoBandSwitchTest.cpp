// A band-count change that moves to another engine, at real time with a busy
// message thread: the output is muted no longer than when the host renders offline,
// where the hand-over is synchronous, plus at most one block.
#include "AltivoTestHelpers.h"

#include <atomic>
#include <thread>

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

/** Renders a steady tone, changes 26 bands to 8 at changeAt, and gives how long the
    output was muted afterwards. realtime: the message thread's work (the posted band
    change, the timer's bank redesigns) runs on a thread of its own that never stops
    polling, as a loaded host's would, racing the audio thread. */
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

    const int length = (int) (1.5 * rate);
    const int changeAt = (int) (0.5 * rate) / blockSize * blockSize;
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
        // Real time leaves the message thread a block's worth of time now and then.
        if (realtime && (start / blockSize) % 8 == 0)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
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
