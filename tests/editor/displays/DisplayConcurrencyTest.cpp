// The audio thread writes meter channels while displays read them on other threads:
// readers take no lock the writer could wait on, and a display holding its own lock
// never holds the writer up. Run under ThreadSanitizer in CI.
#include <core/meters/DisplayChannel.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/WaveformDisplayOGL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
/** A bar display whose lock a test can hold, as a long OpenGL frame would. */
struct LockableBars : BarMeterDisplayOGL
{
    LockableBars() : BarMeterDisplayOGL (nullptr, nullptr) {}
    DisplayLock& lock() { return displayLock; }
};

struct WritingAudioThread
{
    explicit WritingAudioThread (std::vector<std::unique_ptr<DisplayChannelDB>>& meters) : channels (meters)
    {
        thread = std::thread ([this] {
            float phase = 0.0f;
            while (! stop.load())
            {
                for (auto& channel : channels)
                    for (int i = 0; i < 64; ++i)
                        channel->pushValue (std::sin (phase += 0.01f));
                blocks.fetch_add (1);
            }
        });
    }
    ~WritingAudioThread()
    {
        stop = true;
        thread.join();
    }

    std::vector<std::unique_ptr<DisplayChannelDB>>& channels;
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::thread thread;
};

/** Whether the writer completes a few more blocks within a generous time: a writer
    that waited on a display's lock would complete none. */
bool writerAdvances (WritingAudioThread& writer)
{
    const auto before = writer.blocks.load();
    for (int waited = 0; waited < 5000; ++waited)
    {
        if (writer.blocks.load() >= before + 5)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return false;
}
} // namespace

TEST (DisplayConcurrency, DisplaysReadAndRefillWhileTheAudioThreadWritesAndNeverHoldItUp)
{
    std::vector<std::unique_ptr<DisplayChannelDB>> channels;
    for (int i = 0; i < 3 * 26; ++i)
        channels.push_back (std::make_unique<DisplayChannelDB> (64, 16, 0.0f));

    LockableBars bars;
    bars.setOpenGLMode (false);
    bars.setSize (260, 100);
    bars.setRangeWithSkew (-80.0f, 0.0f, 0.96f);
    WaveformDisplayOGL waveform (nullptr, nullptr, nullptr, nullptr);
    waveform.setOpenGLMode (false);
    waveform.setSize (200, 80);
    const auto fill = [&] {
        bars.clearSources();
        waveform.clearSources();
        for (int band = 0; band < 26; ++band)
            for (int k = 0; k < 3; ++k)
                bars.addBandSource (channels[static_cast<size_t> (3 * band + k)].get(), juce::Colours::white, k == 2 ? 1 : 0,
                                    band, k != 0, 0.45f, 0.05f + 0.225f * static_cast<float> (k));
        for (int k = 0; k < 3; ++k)
            waveform.addLabelledSource (channels[static_cast<size_t> (k)].get(), juce::Colours::white, "", k);
    };
    fill();

    WritingAudioThread writer (channels);
    std::atomic<bool> stopDrawing { false };
    // Stands in for the OpenGL thread: draws both displays frame after frame, each
    // frame under the display's own lock.
    std::thread drawer ([&] {
        juce::Image frame (juce::Image::ARGB, 260, 100, true);
        while (! stopDrawing.load())
        {
            juce::Graphics g (frame);
            bars.paint (g);
            waveform.paint (g);
        }
    });

    // The message thread refills the displays meanwhile, as a band change does.
    for (int i = 0; i < 200; ++i)
        fill();

    // A frame that holds a display's lock for a long time leaves the writer running.
    bool advancedWhileLocked = false;
    {
        const std::lock_guard<DisplayLock> hold (bars.lock());
        advancedWhileLocked = writerAdvances (writer);
    }
    stopDrawing = true;
    drawer.join();

    EXPECT_TRUE (advancedWhileLocked) << "the writer stopped while a display held its lock";
}
