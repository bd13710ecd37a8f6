// Every product through both of JUCE's hosting formats: a state saved from one instance,
// restored into another that is running (audio on or stopped, its own values elsewhere),
// comes back whole in what the plug-in saves at once, in what it saves once its own
// message thread has run on, and in what the host reads.
#include "hosting/PluginHost.h"
#include "support/HostedState.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace
{
using namespace hostedstate;

struct Product
{
    const char* name;
    const char* bundle;
    TickSign tickSign;
};

const Product products[] = {
    { "Altivo VST3", ALTIVO_VST3, TickSign::pushedCentre },   { "Altivo LV2", ALTIVO_LV2, TickSign::pushedCentre },
    { "Tonalis VST3", TONALIS_VST3, TickSign::bandGainView }, { "Tonalis LV2", TONALIS_LV2, TickSign::bandGainView },
    { "Percivo VST3", PERCIVO_VST3, TickSign::pushedCentre }, { "Percivo LV2", PERCIVO_LV2, TickSign::pushedCentre },
    { "Fervida VST3", FERVIDA_VST3, TickSign::none },         { "Fervida LV2", FERVIDA_LV2, TickSign::none },
};

class HostedStateRestore : public ::testing::TestWithParam<Product>
{
};
} // namespace

TEST_P (HostedStateRestore, AStateRestoredIntoARunningInstanceIsWhatThePluginSavesAndTheHostReads)
{
    const auto& product = GetParam();
    juce::String error;
    auto factory = hosting::PluginFactory::open (juce::File (product.bundle), error);
    ASSERT_NE (factory, nullptr) << error;
    const auto create = [&] { return factory->create (48000.0, 512, error); };
    auto probeInstance = create();
    ASSERT_NE (probeInstance, nullptr) << error;
    TickProbe ticks (product.tickSign, std::move (probeInstance));

    // Every value the host may set, in a random order: band centres set out of order
    // push each other, and the host must hear where they ended.
    auto source = create();
    ASSERT_NE (source, nullptr) << error;
    std::mt19937 random (7);
    juce::MemoryBlock chunk;
    std::vector<float> savedHost;
    {
        AudioThread audio (*source);
        setAllInRandomOrder (*source, random);
        // A restored match never runs: the state saved has it off, as it comes back.
        if (auto* match = find (*source, "Match EQ Active"))
            match->setValue (0.0f);
        settle (audio, ticks);
        // A view the host overwrote is published at the plug-in's next tick and reaches
        // an LV2 host in the block after it: the host's copy is whole one settling later.
        settle (audio, ticks);
        source->getStateInformation (chunk);
        savedHost = valuesOf (*source);
    }
    const auto saved = hosting::processorStateIn (chunk);
    ASSERT_TRUE (saved.isObject());

    auto target = create();
    ASSERT_NE (target, nullptr) << error;

    for (const bool audioRunsOn : { true, false })
    {
        for (int round = 0; round < 6; ++round)
        {
            SCOPED_TRACE ((audioRunsOn ? "audio running, round " : "audio stopped, round ") + juce::String (round));

            // The running instance: every value elsewhere, centres pushing each other, the
            // match on where there is one, taken by its blocks and reported by its timer.
            std::optional<AudioThread> audio;
            audio.emplace (*target);
            setAllInRandomOrder (*target, random);
            // With audio stopped too: a match tick still under way as the host's restore
            // begins reports gains that JUCE's VST3 host hands back to the plug-in's
            // controller after the restore, which then sets them over the restored ones.
            if (auto* match = find (*target, "Match EQ Active"))
                match->setValue (1.0f);
            settle (*audio, ticks);
            if (! audioRunsOn)
                audio.reset();

            target->setStateInformation (chunk.getData(), (int) chunk.getSize());
            expectSameState (savedProcessorState (*target), saved, "saved at once");
            // The plug-in's timers run on, the host's audio stopped or not.
            ASSERT_TRUE (ticks.waitForTicks());
            expectSameState (savedProcessorState (*target), saved, "saved after the plug-in's ticks");

            // A stopped host resumes; an LV2 host takes the restored values into its own
            // copies only in the blocks after a restore.
            if (! audioRunsOn)
                audio.emplace (*target);
            settle (*audio, ticks);
            expectSameState (savedProcessorState (*target), saved, "saved after blocks and ticks");
            expectHostReads (*target, savedHost);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryProductAndFormat, HostedStateRestore, ::testing::ValuesIn (products),
                          [] (const auto& row) { return juce::String (row.param.name).removeCharacters (" ").toStdString(); });
