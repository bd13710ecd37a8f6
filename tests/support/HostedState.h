#pragma once

// A hosted plug-in's state as a host sees it: setting every parameter the way a host
// would, audio on a host's own thread, and comparing what the plug-in saves and what
// the host reads with what was saved before. Message thread unless said otherwise.
#include "core/MessagePump.h"
#include "hosting/EmbeddedChunk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace hostedstate
{
/** A value a host would send: a legal step of a stepped parameter (booleans 0 or 1, whose
    in-between values JUCE's own VST3 layer snaps on restore), anything for the rest. */
inline float randomValueFor (const juce::AudioProcessorParameter& parameter, std::mt19937& random)
{
    const auto steps = parameter.getNumSteps();
    if (parameter.isBoolean() || (parameter.isDiscrete() && steps > 1 && steps < 1000))
        return (float) std::uniform_int_distribution<int> (0, steps - 1) (random) / (float) (steps - 1);
    return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
}

/** The parameter the host knows by that name; null when there is none. */
inline juce::AudioProcessorParameter* find (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

inline juce::AudioProcessorParameter& named (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    if (auto* parameter = find (plugin, name))
        return *parameter;
    ADD_FAILURE() << "no parameter " << name;
    return *plugin.getParameters().getFirst();
}

/** Silent blocks of 512 samples on the calling thread, as a host's audio thread runs them. */
inline void processBlocks (juce::AudioPluginInstance& plugin, int blocks)
{
    juce::AudioBuffer<float> buffer (std::max (4, plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }
}

/** Sets every parameter the host may automate to a random value, in a shuffled order;
    those `isKept` names (by the host's name) are left alone. */
inline void setAllInRandomOrder (juce::AudioPluginInstance& plugin, std::mt19937& random,
                                 const std::function<bool (const juce::String&)>& isKept = {})
{
    const auto& parameters = plugin.getParameters();
    std::vector<int> order ((size_t) parameters.size());
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), random);
    for (const auto index : order)
        if (auto* parameter = parameters[index]; parameter->isAutomatable())
            if (! isKept || ! isKept (parameter->getName (100)))
                parameter->setValue (randomValueFor (*parameter, random));
}

inline std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

/** The plug-in's audio on a thread of its own while it lives, a silent block of 512
    samples about every 10 ms (48 kHz), as a host's audio thread runs it: each block under
    the instance's callback lock, as JUCE's own players hold it, which is what JUCE's LV2
    host takes to keep a state restore out of a block. */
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
            {
                const juce::ScopedLock lock (plugin.getCallbackLock());
                plugin.processBlock (buffer, midi);
            }
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

inline juce::var savedProcessorState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return hosting::processorStateIn (state);
}

/** Every parameter of the state the plug-in saves equals the one it was restored from. */
inline void expectSameState (const juce::var& actual, const juce::var& expected, const char* when)
{
    SCOPED_TRACE (when);
    ASSERT_TRUE (actual.isObject());
    for (const auto& member : expected.getDynamicObject()->getProperties())
        EXPECT_EQ (actual[member.name].toString(), member.value.toString()) << member.name.toString();
}

/** Waits until the host reads every parameter as expected (within 1e-4), then checks it. */
inline void expectHostReads (juce::AudioPluginInstance& plugin, const std::vector<float>& expected)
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
/** What a host can see of one tick of the plug-in's own timer, on an instance of its own. */
enum class TickSign
{
    /** Nothing: the product's timer neither writes nor reports a parameter. */
    none,
    /** A band-gain view the host overwrites is published again. */
    bandGainView,
    /** A band centre pushed by its neighbour is reported. */
    pushedCentre
};

/** A second instance of the product, with audio of its own, whose only use is to show
    that the plug-in's message thread has run its timers: every instance of one bundle
    shares that thread, and its timers run in the order they fall due, so once two ticks
    of this instance's 50 ms timer have been seen since a call, every other instance's
    timer of that period has run a whole tick since that call as well. The instance
    under test is left alone, its audio stopped or not. */
class TickProbe
{
public:
    TickProbe (TickSign sign, std::unique_ptr<juce::AudioPluginInstance> instance)
        : tickSign (sign), plugin (std::move (instance)), audio (*plugin)
    {
    }

    /** Two ticks since the call (true), or the guard ran out (false). Host's message thread. */
    bool waitForTicks()
    {
        for (int tick = 0; tick < 2; ++tick)
            if (! waitForTick())
                return false;
        return true;
    }

private:
    bool waitForTick()
    {
        switch (tickSign)
        {
        case TickSign::none:
            return true;
        case TickSign::bandGainView:
        {
            // The host's copy of a read-only view set wrong; only a tick sets it right.
            // Compared with what the host holds once set, not with what was set: an LV2
            // host keeps the value in the view's own units, and neither 0.9 nor 0.1 comes
            // back through that conversion unchanged, so the wait would end before any tick.
            auto& view = named (*plugin, "Legacy Gain 1");
            view.setValue (view.getValue() < 0.5f ? 0.9f : 0.1f);
            const float heldWrong = view.getValue();
            return pumpMessagesUntil ([&] { return view.getValue() != heldWrong; });
        }
        case TickSign::pushedCentre:
        {
            // A centre set just above the next one: the plug-in pushes that one along
            // inside the host's own change, which the wrapper does not pass on; its timer
            // reports it. The hosts hand a reported value back to the plug-in later (in a
            // block, or on a timer of JUCE's VST3 host): each tick takes the next of six
            // pairs of low bands, so that by the time a pair moves again its echo carries
            // the value it still has.
            const int pair = pushes++ % 6;
            auto& lower = named (*plugin, "Band Center Freq " + juce::String (2 * pair + 1));
            auto& upper = named (*plugin, "Band Center Freq " + juce::String (2 * pair + 2));
            const float above = upper.getValue() + 0.002f;
            lower.setValue (above);
            if (! pumpMessagesUntil ([&] { return std::abs (upper.getValue() - above) < 1e-4f; }))
                return false;
            juce::MemoryBlock handedOver;
            plugin->getStateInformation (handedOver);
            return audio.waitForBlocks (2);
        }
        }
        return false;
    }

    const TickSign tickSign;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    AudioThread audio;
    int pushes = 0;
};

/** The host's own values taken by the plug-in, and what the plug-in moved by itself
    (pushed centres, views) reported back to the host. Message thread. */
inline void settle (AudioThread& audio, TickProbe& ticks)
{
    // JUCE's hosts hand what the host set to the plug-in in its next block.
    ASSERT_TRUE (audio.waitForBlocks (2));
    ASSERT_TRUE (ticks.waitForTicks());
    // An LV2 host hears the plug-in's reports in its next block.
    ASSERT_TRUE (audio.waitForBlocks (2));
}
} // namespace hostedstate
