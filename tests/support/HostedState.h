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

/** Sets every parameter the host may automate to a random value, in a shuffled order. */
inline void setAllInRandomOrder (juce::AudioPluginInstance& plugin, std::mt19937& random)
{
    const auto& parameters = plugin.getParameters();
    std::vector<int> order ((size_t) parameters.size());
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), random);
    for (const auto index : order)
        if (auto* parameter = parameters[index]; parameter->isAutomatable())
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
} // namespace hostedstate
