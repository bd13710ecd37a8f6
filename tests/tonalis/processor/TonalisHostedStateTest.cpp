// The equaliser's state through a host's eyes: the built VST3 loaded through JUCE's
// hosting, every parameter the host may set given a random value in a random order,
// the state saved, everything scrambled again in another order, the state restored.
#include "core/MessagePump.h"
#include "hosting/EmbeddedChunk.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>
#include <numeric>
#include <random>
#include <vector>

namespace
{
/** A value a host would send: a legal step of a stepped parameter (booleans 0 or 1, whose
    in-between values JUCE's own VST3 layer snaps on restore), anything for the rest. */
float randomValueFor (const juce::AudioProcessorParameter& parameter, std::mt19937& random)
{
    const auto steps = parameter.getNumSteps();
    if (parameter.isBoolean() || (parameter.isDiscrete() && steps > 1 && steps < 1000))
        return (float) std::uniform_int_distribution<int> (0, steps - 1) (random) / (float) (steps - 1);
    return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
}

juce::AudioProcessorParameter& named (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return *parameter;
    ADD_FAILURE() << "no parameter " << name;
    return *plugin.getParameters().getFirst();
}

/** Returns once the plug-in's own message thread has run a whole timer tick since the
    call (true), or when the guard ran out (false): the host overwrites its copy of a
    read-only band-gain view, which only a tick of the plug-in sets right again. Twice,
    so that the first tick, whatever else it reported, has ended. Host's message thread. */
bool waitForPluginTicks (juce::AudioPluginInstance& plugin)
{
    auto& view = named (plugin, "Legacy Gain 1");
    for (int tick = 0; tick < 2; ++tick)
    {
        const float other = view.getValue() < 0.5f ? 0.9f : 0.1f;
        view.setValue (other);
        if (! pumpMessagesUntil ([&] { return view.getValue() != other; }))
            return false;
    }
    return true;
}

void processBlocks (juce::AudioPluginInstance& plugin, int blocks)
{
    juce::AudioBuffer<float> buffer (std::max (4, plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }
}

/** A few blocks of audio, through which the plug-in takes what the host set, then two
    ticks of the plug-in's timer, which report the values it moved itself (band centres
    pushing their neighbours, the band-gain views). */
void settle (juce::AudioPluginInstance& plugin)
{
    processBlocks (plugin, 8);
    EXPECT_TRUE (waitForPluginTicks (plugin));
}

/** Sets every parameter the host may automate, in a shuffled order. */
void scramble (juce::AudioPluginInstance& plugin, std::mt19937& random)
{
    const auto& parameters = plugin.getParameters();
    std::vector<int> order ((size_t) parameters.size());
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), random);
    for (const auto index : order)
        if (auto* parameter = parameters[index]; parameter->isAutomatable())
            parameter->setValue (randomValueFor (*parameter, random));
    settle (plugin);
}

std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace

TEST (TonalisHostedState, EveryParameterTheHostSeesComesBackAfterARoundTripInRandomOrder)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (juce::File (TONALIS_VST3), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    for (unsigned seed = 1; seed <= 3; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        scramble (*plugin, random);
        const auto saved = valuesOf (*plugin);
        juce::MemoryBlock state;
        plugin->getStateInformation (state);

        scramble (*plugin, random);
        // A host may leave the match switch between off and on.
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == "Match EQ Active")
                parameter->setValue (0.400489f);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        settle (*plugin);

        const auto& parameters = plugin->getParameters();
        const auto expected = [&] (int i) {
            return parameters[i]->getName (100) == "Match EQ Active" ? 0.0f : saved[(size_t) i];
        };
        // The host's copies follow on the plug-in's message thread: waited for, not timed.
        pumpMessagesUntil ([&] {
            for (int i = 0; i < parameters.size(); ++i)
                if (std::abs (parameters[i]->getValue() - expected (i)) > 1e-4f)
                    return false;
            return true;
        });

        const auto restored = valuesOf (*plugin);
        for (int i = 0; i < parameters.size(); ++i)
        {
            const auto name = parameters[i]->getName (100);
            if (name == "Match EQ Active")
                EXPECT_EQ (restored[(size_t) i], 0.0f) << "a restored match comes back exactly off";
            else
                EXPECT_NEAR (restored[(size_t) i], saved[(size_t) i], 1e-4f) << name;
        }
    }
}

TEST (TonalisHostedState, TheOlderBandGainsAreReadOnlyViewsOfTheBands)
{
    juce::String error;
    auto plugin = hosting::loadPlugin (juce::File (TONALIS_VST3), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    juce::AudioProcessorParameter *legacy = nullptr, *band = nullptr, *range = nullptr;
    int legacyCount = 0;
    for (auto* parameter : plugin->getParameters())
    {
        const auto name = parameter->getName (100);
        if (name.startsWith ("Legacy Gain "))
        {
            ++legacyCount;
            EXPECT_FALSE (parameter->isAutomatable()) << name;
        }
        legacy = name == "Legacy Gain 4" ? parameter : legacy;
        band = name == "Band Gain 4" ? parameter : band;
        range = name == "Range" ? parameter : range;
    }
    EXPECT_EQ (legacyCount, 26);
    ASSERT_TRUE (legacy != nullptr && band != nullptr && range != nullptr);

    // Range 12 dB (of -24 ... 24), band at 25 % of it: the view reads 3 dB of -12 ... 12.
    range->setValue (0.75f);
    band->setValue (0.625f);
    pumpMessagesUntil ([&] { return std::abs (legacy->getValue() - 0.625f) < 1e-4f; });
    EXPECT_NEAR (legacy->getValue(), 0.625f, 1e-4f);
}

namespace
{
/** The plug-in's audio on a thread of its own while it lives, a silent block of 512
    samples about every 10 ms (48 kHz), as a host's audio thread runs it. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    /** Returns once `count` more blocks have been processed (false when the guard ran out). */
    bool waitForBlocks (int count)
    {
        const int target = blocks.load() + count;
        return pumpMessagesUntil ([&] { return blocks.load() >= target; });
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (std::max (4, plugin.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        while (running)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

juce::var savedProcessorState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return hosting::processorStateIn (state);
}

/** Every parameter of the state the plug-in saves equals the one it was restored from. */
void expectSameState (const juce::var& actual, const juce::var& expected, const char* when)
{
    SCOPED_TRACE (when);
    ASSERT_TRUE (actual.isObject());
    for (const auto& member : expected.getDynamicObject()->getProperties())
        EXPECT_EQ (actual[member.name].toString(), member.value.toString()) << member.name.toString();
}

/** Waits until the host reads every parameter as expected (within 1e-4), then checks it. */
void expectHostReads (juce::AudioPluginInstance& plugin, const std::vector<float>& expected)
{
    const auto& parameters = plugin.getParameters();
    const auto matches = [&] {
        for (int i = 0; i < parameters.size(); ++i)
            if (std::abs (parameters[i]->getValue() - expected[(size_t) i]) > 1e-4f)
                return false;
        return true;
    };
    if (pumpMessagesUntil (matches))
        return;
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (parameters[i]->getValue(), expected[(size_t) i], 1e-4f) << parameters[i]->getName (100);
}
} // namespace

TEST (TonalisHostedState, AStateRestoredWhileTheMatchRunsIsWhatThePluginSavesAndTheHostReads)
{
    juce::String error;
    auto source = hosting::loadPlugin (juce::File (TONALIS_VST3), 48000.0, 512, error);
    ASSERT_NE (source, nullptr) << error;

    // 26 bands, each with its own gain, the match off.
    named (*source, "Number of Filters").setValue (1.0f);
    for (int band = 1; band <= 26; ++band)
        named (*source, "Band Gain " + juce::String (band)).setValue (std::fmod (0.13f + 0.29f * (float) band, 1.0f));
    settle (*source);
    juce::MemoryBlock chunk;
    source->getStateInformation (chunk);
    const auto saved = hosting::processorStateIn (chunk);
    ASSERT_TRUE (saved.isObject());
    const auto savedHost = valuesOf (*source);

    auto target = hosting::loadPlugin (juce::File (TONALIS_VST3), 48000.0, 512, error);
    ASSERT_NE (target, nullptr) << error;

    for (const bool audioRunsOn : { true, false })
    {
        for (int round = 0; round < 12; ++round)
        {
            SCOPED_TRACE ((audioRunsOn ? "audio running, round " : "audio stopped, round ") + juce::String (round));

            // The running instance: another band count and the match on, taken by its
            // blocks and written by its timer.
            std::optional<AudioThread> audio;
            audio.emplace (*target);
            named (*target, "Number of Filters").setValue ((float) (3 + 4 * (round % 5)) / 25.0f);
            named (*target, "Match EQ Active").setValue (1.0f);
            ASSERT_TRUE (audio->waitForBlocks (4));
            ASSERT_TRUE (waitForPluginTicks (*target));
            // JUCE's VST3 host hands the edits a plug-in reports back to it in its next
            // block: one block takes the match's last ones before the restore.
            ASSERT_TRUE (audio->waitForBlocks (1));
            if (! audioRunsOn)
                audio.reset();

            target->setStateInformation (chunk.getData(), (int) chunk.getSize());
            expectSameState (savedProcessorState (*target), saved, "saved at once");
            ASSERT_TRUE (waitForPluginTicks (*target));
            if (audioRunsOn)
            {
                ASSERT_TRUE (audio->waitForBlocks (4));
            }
            expectSameState (savedProcessorState (*target), saved, "saved after the plug-in's ticks");
            expectHostReads (*target, savedHost);
        }
    }
}
