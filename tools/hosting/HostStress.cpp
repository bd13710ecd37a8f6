#include "hosting/HostStress.h"

#include "hosting/PluginHost.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own dispatch step on Linux: the host delivers its messages between calls.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hosting
{
namespace
{
constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int blockSizes[] = { 64, 256, 512 };

/** Runs one instance's audio on a thread of its own, as a host's audio thread
    does: started after prepareToPlay, stopped before release, prepare or
    destruction. */
class AudioThread
{
public:
    ~AudioThread() { stop(); }

    void start (juce::AudioPluginInstance& plugin, int blockSize, juce::uint32 seed)
    {
        stop();
        running = true;
        thread = std::thread ([this, &plugin, blockSize, seed] {
            const auto channels = std::max ({ 2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels() });
            juce::AudioBuffer<float> buffer (channels, blockSize);
            juce::MidiBuffer midi;
            juce::Random random ((juce::int64) seed);

            while (running.load())
            {
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);

                plugin.processBlock (buffer, midi);
                std::this_thread::yield();
            }
        });
    }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

private:
    std::atomic<bool> running { false };
    std::thread thread;
};

struct Hosted
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    AudioThread audio;
    bool prepared = false;
    int blockSize = 256;
};

/** A preset file of the current format for the product: a state holding only
    the product's code and a marker, so that every file has its own content hash
    and loading it puts every parameter back to its default. */
bool writePreset (const juce::File& file, const juce::String& pluginId, int index, const juce::String& author)
{
    auto* state = new juce::DynamicObject();
    state->setProperty ("plugin_id", pluginId);
    state->setProperty ("stress_index", index);

    auto* creator = new juce::DynamicObject();
    creator->setProperty ("author", author);
    creator->setProperty ("category", "Stress");
    creator->setProperty ("tags", juce::Array<juce::var> { "loud", "test" });

    auto* preset = new juce::DynamicObject();
    preset->setProperty ("preset_version", "1.0.0");
    preset->setProperty ("processor_state", juce::var (state));
    preset->setProperty ("midi_mappings", juce::var (new juce::DynamicObject()));
    preset->setProperty ("creator", juce::var (creator));

    return file.getParentDirectory().createDirectory().wasOk()
           && file.replaceWithText (juce::JSON::toString (juce::var (preset)));
}

void setRandomParameters (juce::AudioPluginInstance& plugin, juce::Random& random, int count)
{
    const auto& parameters = plugin.getParameters();

    for (int i = 0; i < count && ! parameters.isEmpty(); ++i)
    {
        auto* parameter = parameters[random.nextInt (parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (random.nextFloat());
        parameter->endChangeGesture();
    }
}

/** Counts the size changes of the component it watches. */
class ResizeCounter : public juce::ComponentListener
{
public:
    explicit ResizeCounter (int& c) : count (c) {}

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            ++count;
    }

private:
    int& count;
};

class StressRun
{
public:
    StressRun (const StressOptions& o) : options (o), random ((juce::int64) o.seed) {}

    StressReport run()
    {
        factory = PluginFactory::open (options.bundle, report.error);

        if (factory == nullptr || ! createInstance (victim, true))
            return report;

        presetRoot = juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                         .getChildFile ("Orvane Audio")
                         .getChildFile (victim.plugin->getPluginDescription().name)
                         .getChildFile ("Presets");
        writePresets();

        for (int i = 0; i < options.backgroundInstances; ++i)
        {
            background.push_back (std::make_unique<Hosted>());

            if (! createInstance (*background.back(), true))
                return report;
        }

        const auto end = juce::Time::getMillisecondCounterHiRes() + options.seconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (options.destroyAtScanEnd)
                destroyAtScanEnd (end);

            step();
            ++report.operations;

            // An open editor lives on the host's messages (its window, its run loop).
            if (options.editor)
                deliverHostMessages();

            // Short pauses let the plug-in's message thread run between the host's calls.
            if (random.nextInt (4) == 0)
                juce::Thread::sleep (random.nextInt (3));
            // While automating, the host's calls come at the automation's pace.
            if (isAutomating())
                for (auto until = juce::Time::getMillisecondCounterHiRes() + options.uiScaleAutomationMs;
                     juce::Time::getMillisecondCounterHiRes() < until;)
                {
                    deliverHostMessages();
                    juce::Thread::sleep (1);
                }
        }

        closeEditor();
        destroy (victim);

        for (auto& b : background)
            destroy (*b);

        return report;
    }

private:
    bool createInstance (Hosted& h, bool start)
    {
        h.blockSize = blockSizes[random.nextInt (3)];
        juce::String error;
        h.plugin = factory->create (sampleRates[random.nextInt (3)], h.blockSize, error);

        if (h.plugin == nullptr)
        {
            report.error = error;
            return false;
        }

        ++report.instancesCreated;
        h.prepared = true;

        if (start)
            h.audio.start (*h.plugin, h.blockSize, (juce::uint32) random.nextInt());

        return true;
    }

    void destroy (Hosted& h)
    {
        if (&h == &victim)
            closeEditor();

        // JUCE's VST3 host answers a restart request made off its message thread with a
        // call posted to the instance, unguarded: the automation run, which otherwise
        // leaves messages queued, lets those run while the instance lives.
        if (isAutomating())
            deliverPendingMessages();

        h.audio.stop();

        // Hosts release before destroying, mostly.
        if (h.plugin != nullptr && h.prepared && random.nextBool())
            h.plugin->releaseResources();

        h.plugin.reset();
        h.prepared = false;
    }

    /** A scan's completion runs on the plug-in's message thread and ends by
        writing the preset cache and the favourites. The instance under test is
        created on an empty cache, so that it scans, and destroyed at a random
        moment near the end of a scan as long as the last one seen whole, so
        that the destruction meets the completion; then the next one is made. */
    void destroyAtScanEnd (double end)
    {
        const auto cache = presetRoot.getChildFile (".cache");

        if (victimCreated > 0.0)
        {
            const auto deadline =
                scanMilliseconds > 0.0 ? victimCreated + scanMilliseconds * (0.3 + 0.8 * random.nextDouble()) : end;

            while (juce::Time::getMillisecondCounterHiRes() < juce::jmin (deadline, end) && ! cache.existsAsFile())
                std::this_thread::yield();

            if (cache.existsAsFile())
                scanMilliseconds = juce::Time::getMillisecondCounterHiRes() - victimCreated;

            ++report.scanEndDestructions;
        }

        cache.deleteFile();
        destroy (victim);
        createInstance (victim, random.nextBool());
        victimCreated = juce::Time::getMillisecondCounterHiRes();
    }

    void writePresets()
    {
        for (int i = 0; i < options.presetFiles; ++i)
        {
            const auto bank = i % 3 == 0 ? "User" : (i % 3 == 1 ? "Factory" : "Stress Bank");
            writePreset (presetRoot.getChildFile (bank).getChildFile ("Preset " + juce::String (i) + ".orv"), options.pluginId, i,
                         "Author " + juce::String (i % 4));
        }

        writePreset (presetRoot.getChildFile (".default").getChildFile ("default.orv"), options.pluginId, -1, "Default");

        presetRoot.getChildFile (".favorites").replaceWithText ("0\r\n");
    }

    /** The plug-in's parameter of this name, or null: a host sees parameters by name
        (the VST3 numbers them). */
    juce::AudioProcessorParameter* findParameter (const juce::String& name)
    {
        for (auto* p : victim.plugin->getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    void openEditor()
    {
        // Either drawing mode: "Use OpenGL" is read when the editor is made.
        if (auto* openGL = findParameter ("Use OpenGL"))
            openGL->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);

        editor.reset (victim.plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return;
        ++report.editorsOpened;
        window = std::make_unique<juce::Component> ("Host window");
        window->setSize (editor->getWidth(), editor->getHeight());
        window->addAndMakeVisible (*editor);
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);

        // A validator lets an editor it opened settle before it automates it.
        if (isAutomating())
        {
            const auto settled = juce::Time::getMillisecondCounterHiRes() + 1000.0;
            while (juce::Time::getMillisecondCounterHiRes() < settled)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
        }
        editor->addComponentListener (&resizeCounter);
    }

    bool isAutomating() const noexcept { return options.editor && options.uiScaleAutomationMs > 0; }

    /** The host's messages between calls: all of them, or while automating only a few,
        as a busy host's message thread keeps up, with the automation running meanwhile. */
    void deliverHostMessages()
    {
        if (! isAutomating())
        {
            deliverPendingMessages();
            return;
        }
        for (int budget = random.nextInt (6); budget > 0; --budget)
        {
            automateUiScale();
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                break;
        }
        automateUiScale();
    }

    /** The host's automation of "UI Scale" while an editor is open: set to a random value
        once uiScaleAutomationMs have passed since the last time. */
    void automateUiScale()
    {
        if (editor == nullptr)
            return;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (now < nextAutomation)
            return;
        nextAutomation = now + options.uiScaleAutomationMs;
        if (auto* uiScale = findParameter ("UI Scale"))
        {
            uiScale->setValue (random.nextFloat());
            ++report.uiScaleAutomations;
        }
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        // JUCE's X embedding answers every configure event of the plug-in's window (each
        // resize of the editor, a restored state's included) with a call posted to itself
        // that nothing guards: the host's queue runs dry before the editor is freed.
        deliverPendingMessages();
        // A busy validator's last automated value is set as it closes the editor: what
        // the plug-in posts in answer is still on its way when the editor is deleted.
        if (isAutomating())
        {
            nextAutomation = 0.0;
            automateUiScale();
        }
        editor->removeComponentListener (&resizeCounter);
        // The plug-in is told the editor is going before its window goes; nothing is
        // delivered in between, so no call of the embedding's is left behind.
        victim.plugin->editorBeingDeleted (editor.get());
        editor.reset();
        window.reset();
    }

    void resizeEditor()
    {
        constexpr float scales[] = { 0.5f, 1.0f, 2.0f };
        const auto scale = scales[random.nextInt (3)];
        if (random.nextBool())
        {
            // The host resizes its window; the editor follows at its fixed aspect ratio.
            editor->setSize (juce::roundToInt (1000.0f * scale), juce::roundToInt (752.0f * scale));
            window->setSize (editor->getWidth(), editor->getHeight());
        }
        else if (auto* uiScale = findParameter ("UI Scale"))
        {
            // Or the user picks a scale on the settings page, which reaches the host as a
            // parameter (linear from 0.5 to 4).
            uiScale->setValueNotifyingHost ((scale - 0.5f) / 3.5f);
        }
    }

    void step()
    {
        auto& plugin = *victim.plugin;

        if (options.editor)
        {
            const auto roll = random.nextInt (16);
            if (roll == 0)
            {
                if (editor == nullptr)
                    openEditor();
                else
                    closeEditor();
                return;
            }
            // A validator automating the editor's parameters leaves its window's size alone.
            if (roll <= 2 && editor != nullptr && ! isAutomating())
            {
                resizeEditor();
                return;
            }
        }

        switch (random.nextInt (10))
        {
        case 0:
        {
            // Destruction while the plug-in's message thread may be delivering
            // this instance's scan results, timers and band changes. Removing the
            // cache makes the next instance scan.
            destroy (victim);

            if (random.nextBool())
                presetRoot.getChildFile (".cache").deleteFile();

            createInstance (victim, random.nextBool());
            break;
        }
        case 1:
        case 2:
            setRandomParameters (plugin, random, 1 + random.nextInt (6));
            break;
        case 3:
        {
            juce::MemoryBlock chunk;
            plugin.getStateInformation (chunk);

            if (states.size() < 8)
                states.push_back (std::move (chunk));
            else
                states[(size_t) random.nextInt ((int) states.size())] = std::move (chunk);

            break;
        }
        case 4:
        case 5:
            if (! states.empty())
            {
                const auto& chunk = states[(size_t) random.nextInt ((int) states.size())];
                plugin.setStateInformation (chunk.getData(), (int) chunk.getSize());
                ++report.stateRestores;
            }
            break;
        case 6:
        {
            // Prepare and release with the audio stopped, as hosts do.
            victim.audio.stop();

            if (victim.prepared && random.nextBool())
            {
                plugin.releaseResources();
                victim.prepared = false;
                break;
            }

            victim.blockSize = blockSizes[random.nextInt (3)];
            const auto rate = sampleRates[random.nextInt (3)];
            prepareForPlayback (plugin, rate, victim.blockSize);
            victim.prepared = true;
            victim.audio.start (plugin, victim.blockSize, (juce::uint32) random.nextInt());
            break;
        }
        case 7:
        {
            // What a validator asks of programs.
            const auto count = plugin.getNumPrograms();
            const auto current = plugin.getCurrentProgram();
            juce::ignoreUnused (plugin.getProgramName (juce::jmax (0, current)));

            if (count > 0)
                plugin.setCurrentProgram (random.nextInt (count));
            break;
        }
        case 8:
        {
            // Presets appear and disappear as a user or another instance saves them.
            const auto file =
                presetRoot.getChildFile ("User").getChildFile ("Churn " + juce::String (random.nextInt (4)) + ".orv");

            if (file.existsAsFile())
                file.deleteFile();
            else
                writePreset (file, options.pluginId, 1000 + random.nextInt (4), "Churn");
            break;
        }
        default:
        {
            // A parameter read-out, as a host's generic editor shows it.
            const auto& parameters = plugin.getParameters();

            if (! parameters.isEmpty())
            {
                auto* p = parameters[random.nextInt (parameters.size())];
                juce::ignoreUnused (p->getText (p->getValue(), 64), p->getName (64));
            }
            break;
        }
        }
    }

    const StressOptions options;
    juce::Random random;
    StressReport report;
    std::unique_ptr<PluginFactory> factory;
    juce::File presetRoot;
    Hosted victim;
    std::vector<std::unique_ptr<Hosted>> background;
    std::vector<juce::MemoryBlock> states;
    double scanMilliseconds = 0.0;
    double victimCreated = 0.0;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ResizeCounter resizeCounter { report.editorResizes };
    double nextAutomation = 0.0;
};
} // namespace

StressReport runStress (const StressOptions& options)
{
    return StressRun (options).run();
}
} // namespace hosting
