// A product's own editor as a host shows it: the built VST3 and LV2 loaded through JUCE's
// hosting, the editor opened on a host window in software and OpenGL drawing at UI
// scales 0.5, 1 and 2, audio running on its own thread meanwhile, then closed.
// Built once per product: PRODUCT_VST3 and PRODUCT_LV2 name the bundles, DESIGN_WIDTH and
// DESIGN_HEIGHT the editor's size at scale 1, VIEW_CHANGES the parameters (by name, with
// normalised values) the host changes with the editor open, as "name=value,...".
#include "core/MessagePump.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr float designWidth = DESIGN_WIDTH, designHeight = DESIGN_HEIGHT;

/** A host sees the parameters by name (the VST3 numbers them); sets a normalised value. */
void setNormalised (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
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
float uiScaleNormalised (float scale)
{
    return (scale - 0.5f) / 3.5f;
}

/** Audio on a thread of its own until the object goes, as a host's audio thread. */
struct RunningAudio
{
    explicit RunningAudio (juce::AudioPluginInstance& plugin)
        : thread ([this, &plugin] {
              juce::AudioBuffer<float> buffer (2, 256);
              juce::MidiBuffer midi;
              juce::Random random (9);
              while (running.load())
              {
                  for (int c = 0; c < 2; ++c)
                      for (int i = 0; i < 256; ++i)
                          buffer.setSample (c, i, random.nextFloat() - 0.5f);
                  plugin.processBlock (buffer, midi);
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
    std::atomic<bool> running { true };
    std::thread thread;
};

void openAtEveryScale (const juce::File& bundle)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (bundle, 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());
    RunningAudio audio (*plugin);

    for (const auto openGL : { false, true })
        for (const auto scale : { 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (openGL ? "OpenGL " : "software ") + juce::String (scale));
            setNormalised (*plugin, "Use OpenGL", openGL ? 1.0f : 0.0f);
            setNormalised (*plugin, "UI Scale", uiScaleNormalised (scale));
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
            pumpMessagesUntil (atScale, 1000);
            // An LV2 takes a parameter with its next audio block, which may come after the
            // editor was made at the old scale; then the host resizes it, as a user would.
            if (! atScale())
            {
                editor->setSize (juce::roundToInt (expectedWidth), juce::roundToInt (expectedWidth * designHeight / designWidth));
                window.setSize (editor->getWidth(), editor->getHeight());
                pumpMessagesUntil (atScale, 3000);
            }
            pumpMessages (100);
            EXPECT_NEAR (static_cast<float> (editor->getWidth()) / static_cast<float> (editor->getHeight()),
                         designWidth / designHeight, 0.02f);
            EXPECT_NEAR (static_cast<float> (editor->getWidth()), expectedWidth, 2.0f);
            // The host changes parameters and restores state with the editor open.
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            for (const auto& change : juce::StringArray::fromTokens (VIEW_CHANGES, ",", {}))
                setNormalised (*plugin, change.upToFirstOccurrenceOf ("=", false, false),
                               change.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
            plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            pumpMessages (100);
            // JUCE's X embedding answers a resize of the plug-in's window with a call
            // posted to itself: let every such call run before the editor goes.
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }
            plugin->editorBeingDeleted (editor.get());
            editor.reset();
            pumpMessages (50);
        }
}
} // namespace

TEST (HostedEditor, OpensInTheVst3AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openAtEveryScale (juce::File (PRODUCT_VST3));
}

TEST (HostedEditor, OpensInTheLv2AtEveryScaleInSoftwareAndOpenGLAndCloses)
{
    openAtEveryScale (juce::File (PRODUCT_LV2));
}
