#pragma once

// A product's editor as a host shows it: the built VST3 or LV2 loaded through JUCE's
// hosting, the editor opened on a host window in software and OpenGL drawing at UI
// scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
#include "core/MessagePump.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace hosted_editor
{
/** A host sees the parameters by name (the VST3 numbers them); sets a normalised value. */
inline void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
        {
            p->setValueNotifyingHost (normalised);
            return;
        }
    ADD_FAILURE() << "no parameter " << name;
}

/** "UI Scale" runs linearly from 0.5 to 4. */
inline float uiScaleNormalised (float scale)
{
    return (scale - 0.5f) / 3.5f;
}

/** Audio on a thread of its own until the object goes, as a host's audio thread. */
struct RunningAudio
{
    explicit RunningAudio (juce::AudioPluginInstance& plugin)
        : thread ([this, &plugin] {
              // Every channel of every bus the plug-in has (a sidechain too), as hosts pass them.
              juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                                               256);
              juce::MidiBuffer midi;
              juce::Random random (9);
              while (running.load())
              {
                  for (int c = 0; c < buffer.getNumChannels(); ++c)
                      for (int i = 0; i < 256; ++i)
                          buffer.setSample (c, i, random.nextFloat() - 0.5f);
                  plugin.processBlock (buffer, midi);
                  ++blocks;
                  std::this_thread::sleep_for (std::chrono::milliseconds (2));
              }
          })
    {
    }
    ~RunningAudio()
    {
        running = false;
        thread.join();
    }
    /** Waits until two more blocks have been processed: a parameter the host set before
        has reached the processor by then (an LV2 takes it with its next block). */
    void waitForTwoBlocks() const
    {
        const auto target = blocks.load() + 2;
        pumpMessagesUntil ([&] { return blocks.load() >= target; });
    }

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

/** Loads the bundle, runs audio on its own thread, and opens the editor on a host window
    in software and OpenGL at UI scales 0.5, 1 and 2: each time at the design size times
    the scale (as far as the display holds it) and the design aspect ratio, through a
    state save, parameter changes (changeParameters) and a restore, then closed. */
inline void openAtEveryScale (const juce::File& bundle, float designWidth, float designHeight,
                              const std::function<void (juce::AudioPluginInstance&)>& changeParameters)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (bundle, 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());
    RunningAudio audio (*plugin);
    // What the plug-in set up for itself once loaded has run before the host sets anything.
    audio.waitForTwoBlocks();
    deliverMessagesPostedSoFar();

    for (const auto openGL : { false, true })
        for (const auto scale : { 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (openGL ? "OpenGL " : "software ") + juce::String (scale));
            setNormalised (*plugin, "Use OpenGL", openGL ? 1.0f : 0.0f);
            setNormalised (*plugin, "UI Scale", uiScaleNormalised (scale));
            audio.waitForTwoBlocks();
            pumpMessages (20);
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            // Not JUCE's generic editor: the product's own keeps its design aspect ratio.
            EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
            juce::Component window;
            window.setSize (editor->getWidth(), editor->getHeight());
            window.addAndMakeVisible (*editor);
            window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window.setVisible (true);
            // The largest scale stops at what the display holds (85 % of its height).
            const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
            ASSERT_NE (display, nullptr);
            const auto largest = std::min (0.85f * static_cast<float> (display->userArea.getHeight()) / designHeight,
                                           static_cast<float> (display->userArea.getWidth()) / designWidth);
            const auto expectedWidth = designWidth * std::min (scale, largest);
            const auto atScale = [&] { return std::abs (static_cast<float> (editor->getWidth()) - expectedWidth) <= 2.0f; };
            // The processor had the scale before the editor was made, so the editor opens at
            // it (or gets there at its next tick). The wait is a guard against a hang: an
            // editor that ignores "UI Scale" never gets there, and nothing else resizes it.
            pumpMessagesUntil (atScale);
            pumpMessages (100);
            EXPECT_NEAR (static_cast<float> (editor->getWidth()) / static_cast<float> (editor->getHeight()),
                         designWidth / designHeight, 0.02f);
            EXPECT_NEAR (static_cast<float> (editor->getWidth()), expectedWidth, 2.0f);
            // The host changes parameters and restores state with the editor open.
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            changeParameters (*plugin);
            plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            pumpMessages (100);
            hosting::closeHostedEditor (*plugin, editor);
            pumpMessages (50);
        }
}
} // namespace hosted_editor
