// The equaliser's state through a host's eyes: the built VST3 loaded through JUCE's
// hosting, every parameter the host may set given a random value in a random order,
// the state saved, everything scrambled again in another order, the state restored.
#include "core/MessagePump.h"
#include "hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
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

/** A few blocks of audio, through which the plug-in reports the values it moved itself
    (band centres pushing their neighbours), then the messages of both sides. */
void settle (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (std::max (4, plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        pumpMessages (40);
    }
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

        const auto restored = valuesOf (*plugin);
        const auto& parameters = plugin->getParameters();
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
