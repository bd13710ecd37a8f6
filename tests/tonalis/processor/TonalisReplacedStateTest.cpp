// A restored or loaded state is the state the equaliser keeps, while its Match EQ runs:
// no timer tick before the next block, no block and no report to the host writes over
// it, and a preset loaded stays unmodified.
#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"
#include "presets/PresetTestSupport.h"

#include <functional>

using namespace tonalis_test;

namespace
{
juce::File presetRoot()
{
    return OrvaneAudioProcessor::getUserDataFolder().getChildFile ("Tonalis").getChildFile ("Presets");
}

/** A state of 26 bands, each with its own gain and centre, the match off. `shift` moves
    every centre up, so that loading it over the other pushes centres along. */
juce::var bandState (float gainOffset, float shiftHz)
{
    TonalisProcessor source;
    set (source, "numfilters", 25.0f);
    for (int b = 0; b < FilterbankAudioProcessor::maxBands; ++b)
    {
        set (source, "scaledbandgain" + juce::String (b), (float) ((b * 37) % 160 - 80) + gainOffset);
        set (source, "bandcenterfreq" + juce::String (FilterbankAudioProcessor::maxBands - 1 - b),
             std::min (20000.0f, shiftHz + 600.0f * (float) (FilterbankAudioProcessor::maxBands - 1 - b)));
    }
    set (source, "gainRangeControl", 9.0f);
    return source.getStateAsVar();
}

juce::MemoryBlock hostChunk (const juce::var& state)
{
    TonalisProcessor source;
    source.setStateFromVar (state, false, false);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}

void runBlock (TonalisProcessor& p)
{
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    p.processBlock (buffer, midi);
}

/** Every parameter of the state as the processor now holds it: the saved value, and the
    match switch off. */
void expectHolds (TonalisProcessor& p, const juce::var& saved)
{
    const auto held = flattenObject (p.getStateAsVar());
    const auto expectedState = flattenObject (saved);
    for (const auto& member : expectedState.getDynamicObject()->getProperties())
    {
        const auto id = member.name.toString();
        if (id == "plugin_id" || id == "plugin_version")
            continue;
        const auto expected = id == "matcheqactive" ? 0.0 : (double) member.value;
        const auto value = held.getDynamicObject()->getProperty (member.name);
        ASSERT_FALSE (value.isVoid()) << id;
        EXPECT_FLOAT_EQ ((float) (double) value, (float) expected) << id;
    }
}

/** The running instance: 8 bands, other gains, the match on and taken by a block, its
    ratios asking for +6 dB in every band, and a few ticks of it written. */
void startMatch (TonalisProcessor& p)
{
    auto* match = find (p, "matcheqactive");
    match->beginChangeGesture();
    set (p, "numfilters", 7.0f);
    match->setValueNotifyingHost (1.0f);
    match->endChangeGesture();
    runBlock (p);
    for (auto& ratio : p.getSharedState().matchRatios)
        ratio.store (2.0f);
    for (int tick = 0; tick < 20; ++tick)
        p.timerCallback();
    ASSERT_GT (get (p, "scaledbandgain0"), 1.0f) << "the match writes";
}
} // namespace

TEST (TonalisReplacedState, WhatARestoreOrALoadSetsStaysWhileTheMatchRan)
{
    PresetTests::ScopedPresetHome home;
    const auto saved = bandState (0.5f, 40.0f);
    PresetTests::writePreset (presetRoot().getChildFile ("Saved.orv"), saved);

    using Replace = std::function<void (TonalisProcessor&)>;
    const struct
    {
        const char* way;
        Replace before; // with the match off, before the match starts
        Replace replace;
    } ways[] = {
        { "host restore",
          {},
          [&] (TonalisProcessor& p) {
              const auto chunk = hostChunk (saved);
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
        { "preset loaded with the arrows", {}, [] (TonalisProcessor& p) { p.presetManager->loadAdjacentPreset (false); } },
        { "A/B switch",
          [&] (TonalisProcessor& p) {
              p.setStateFromVar (saved, false, false);
              p.presetManager->selectSlot (1);
          },
          [] (TonalisProcessor& p) { p.presetManager->selectSlot (0); } },
        { "undo", [&] (TonalisProcessor& p) { p.setStateFromVar (saved, false, false); },
          [] (TonalisProcessor& p) { ASSERT_TRUE (p.undoStep()); } },
    };

    for (const auto& w : ways)
    {
        SCOPED_TRACE (w.way);
        auto p = makePrepared (48000.0);
        ASSERT_TRUE (PresetTests::pumpUntil ([&] { return ! p->presetManager->isScanning(); }));
        if (w.before)
            w.before (*p);
        startMatch (*p);

        w.replace (*p);
        // The host's timer ticks before the next block, as it may under load or with audio
        // stopped, then the audio and the timer go on.
        for (int tick = 0; tick < 3; ++tick)
            p->timerCallback();
        expectHolds (*p, saved);
        for (int round = 0; round < 3; ++round)
        {
            runBlock (*p);
            p->timerCallback();
        }
        expectHolds (*p, saved);
        EXPECT_EQ (p->getSharedState().matchActive, false) << "the engine's analysis stops too";
    }
}

TEST (TonalisReplacedState, PresetsLoadedOneAfterAnotherWithTheArrowsReadUnmodified)
{
    PresetTests::ScopedPresetHome home;
    // Gains and centres differ from one preset to the next, and every load moves centres
    // past their neighbours, so the band-gain views and the pushed centres report afterwards.
    const juce::var states[] = { bandState (0.0f, 40.0f), bandState (7.25f, 2000.0f), bandState (-3.5f, 300.0f) };
    for (int i = 0; i < 3; ++i)
        PresetTests::writePreset (presetRoot().getChildFile ("P" + juce::String (i) + ".orv"), states[i]);

    auto p = makePrepared (48000.0);
    ASSERT_TRUE (PresetTests::pumpUntil ([&] { return ! p->presetManager->isScanning(); }));

    for (int load = 0; load < 6; ++load)
    {
        SCOPED_TRACE ("load " + juce::String (load));
        p->presetManager->loadAdjacentPreset (false);
        const auto current = p->presetManager->getCurrentPreset();
        ASSERT_NE (current, nullptr);
        for (int round = 0; round < 3; ++round)
        {
            p->timerCallback();
            runBlock (*p);
            PresetTests::pump (5);
        }
        EXPECT_FALSE (p->presetManager->getNavigator().isPresetModified());
        expectHolds (*p, states[current->getFile().getFileNameWithoutExtension().getTrailingIntValue()]);
    }
}
