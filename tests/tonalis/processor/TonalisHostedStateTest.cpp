// The equaliser's state through a host's eyes: the built VST3 loaded through JUCE's
// hosting, every parameter the host may set given a random value in a random order,
// the state saved, everything scrambled again in another order, the state restored.
#include "hosting/PluginHost.h"
#include "support/HostedState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace
{
using namespace hostedstate;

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
    setAllInRandomOrder (plugin, random);
    settle (plugin);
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
