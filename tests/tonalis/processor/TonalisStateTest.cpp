/*
 * Saves, restores and converts parameter state on processors that are never prepared and never run
 * a block, so what is checked is what the parameters read straight after the call. The helpers
 * pass a state through the host's byte interface, as a saved block or as JSON text; one case uses
 * the var interface instead, to edit a state between saving and loading. Other cases feed older
 * identifiers and values in by name, by JSON and by index, and read the newer parameters back.
 */
#include <gtest/gtest.h>

#include "TonalisTestHelpers.h"

using namespace tonalis_test;

namespace
{
juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Goes through the same entry point as a saved block, so a case can spell out an older state by
// hand. The size is the UTF-8 byte count, without the terminator.
void restore (juce::AudioProcessor& p, const juce::String& json)
{
    p.setStateInformation (json.toRawUTF8(), (int) json.getNumBytesAsUTF8());
}
} // namespace

TEST (TonalisState, HostStateRoundTripsWithoutTheOlderGainsAndTheMatchComesBackOff)
{
    TonalisProcessor original;
    set (original, "numfilters", 11.0f);
    set (original, "gainRangeControl", -18.0f);
    set (original, "scaledbandgain5", 37.5f);
    set (original, "enableBand7", 0.0f);
    set (original, "bandcenterfreq3", 444.0f);
    set (original, "matcheqamount", -40.0f);
    set (original, "delta", 1.0f);
    // The match is on when the state is saved; with it off, the check for 0 after the restore
    // would prove nothing.
    set (original, "matcheqactive", 1.0f);
    const auto block = stateOf (original);

    const auto text = block.toString();
    // The opening quote in the pattern is needed: "scaledbandgain5" contains "bandgain" too, and
    // would match without it.
    EXPECT_FALSE (text.contains ("\"bandgain")) << "the older dB gains are never saved";
    EXPECT_TRUE (text.contains ("scaledbandgain25"));

    TonalisProcessor restored;
    restore (restored, block);
    EXPECT_FLOAT_EQ (get (restored, "numfilters"), 11.0f);
    EXPECT_FLOAT_EQ (get (restored, "gainRangeControl"), -18.0f);
    EXPECT_NEAR (get (restored, "scaledbandgain5"), 37.5f, 1e-3f);
    EXPECT_FLOAT_EQ (get (restored, "enableBand7"), 0.0f);
    EXPECT_NEAR (get (restored, "bandcenterfreq3"), 444.0f, 1e-2f);
    EXPECT_NEAR (get (restored, "matcheqamount"), -40.0f, 1e-3f);
    EXPECT_FLOAT_EQ (get (restored, "delta"), 1.0f);
    EXPECT_FLOAT_EQ (get (restored, "matcheqactive"), 0.0f) << "a restored session must not rewrite the gains it loaded";

    // Even a running match is switched off by a restore.
    set (restored, "matcheqactive", 1.0f);
    restore (restored, block);
    EXPECT_FLOAT_EQ (get (restored, "matcheqactive"), 0.0f);
}

TEST (TonalisState, AStateWithoutABandGainLeavesThatBandAsItIs)
{
    TonalisProcessor source;
    auto state = source.getStateAsVar();
    ASSERT_TRUE (state.isObject());

    // Take one band gain out of the saved state and restore it over an edited processor.
    juce::var withoutBand (state);
    bool removed = false;
    std::function<void (juce::var&)> strip = [&] (juce::var& v) {
        if (auto* object = v.getDynamicObject())
        {
            // Noted before the removal, and or-ed so that a hit in an outer object survives the
            // walk through the inner ones.
            removed = removed || object->hasProperty ("scaledbandgain4");
            object->removeProperty ("scaledbandgain4");
            for (const auto& property : object->getProperties())
            {
                auto child = property.value; // shares the object it names
                strip (child);
            }
        }
    };
    // Copying a var that holds an object shares the object, so this edits what `state` refers to
    // as well; `state` is not read again.
    strip (withoutBand);
    ASSERT_TRUE (removed);

    TonalisProcessor target;
    // Band 5 is the control: it is still in the state, so its drop from 70 to 0 shows that the
    // restore ran.
    set (target, "scaledbandgain4", 70.0f);
    set (target, "scaledbandgain5", 70.0f);
    target.setStateFromVar (withoutBand, false, false);
    EXPECT_NEAR (get (target, "scaledbandgain4"), 70.0f, 1e-3f);
    EXPECT_NEAR (get (target, "scaledbandgain5"), 0.0f, 1e-3f);
}

TEST (TonalisState, OlderBandGainsImportAsPercentages)
{
    // The pairs follow (stored - 0.5) * 200, held to +/-100: 0.75 gives 50, 1.4 would give 180 and
    // reads 100, -0.2 would give -140 and reads -100.
    const struct
    {
        float stored;
        float percent;
    } cases[] = { { 0.75f, 50.0f }, { -0.2f, -100.0f }, { 1.4f, 100.0f }, { 0.5f, 0.0f } };
    for (const auto& c : cases)
    {
        TonalisProcessor p;
        p.applyLegacyParameter ("bandgain7", c.stored);
        EXPECT_NEAR (get (p, "scaledbandgain7"), c.percent, 1e-3f) << c.stored;
    }

    // Identifiers that only look like band gains are left alone.
    TonalisProcessor p;
    // Bands run from 0 to 25, so 26 is one too far; 07 has a leading zero, and the last two have
    // no number.
    for (const char* id : { "bandgain26", "bandgain07", "bandgain", "bandgainx" })
        p.applyLegacyParameter (id, 1.0f);
    for (int b = 0; b < 26; ++b)
        EXPECT_FLOAT_EQ (get (p, "scaledbandgain" + juce::String (b)), 0.0f);

    // An older host state, with its normalised values.
    TonalisProcessor older;
    restore (older, juce::String (R"({"pluginID": "tnl8", "bandgain3": 0.75, "inputlevel": 0.25, "meters": 1.0})"));
    EXPECT_NEAR (get (older, "scaledbandgain3"), 50.0f, 1e-3f);
    EXPECT_NEAR (get (older, "inputlevel"), -6.0f, 1e-3f);
    EXPECT_FLOAT_EQ (get (older, "useOGL"), 1.0f);
}

TEST (TonalisState, PresetsLeaveTheViewAndMatchSwitchesAlone)
{
    TonalisProcessor p;
    for (const char* id : { "drawcurve", "matcheqactive", "delta", "active", "uiscale" })
        EXPECT_TRUE (p.isParameterExcluded (id)) << id;
    for (const char* id : { "scaledbandgain0", "gainRangeControl", "numfilters" })
        EXPECT_FALSE (p.isParameterExcluded (id)) << id;
}

TEST (TonalisState, TheOlderIndexSetMovesTheBandWithoutDividingByAZeroRange)
{
    // On a scale of -12 to 12 dB, 0.75 is 6 dB: 50 % of a range of 12, -50 % of -12. With a range
    // of 6, 1.0 asks for 200 % and is held to 100. Ranges of 0 and 0.05 both expect 0 %.
    const struct
    {
        float range;
        float normalisedLegacy;
        float percent;
    } cases[] = {
        { 12.0f, 0.75f, 50.0f }, { -12.0f, 0.75f, -50.0f }, { 6.0f, 1.0f, 100.0f }, { 0.0f, 1.0f, 0.0f }, { 0.05f, 0.0f, 0.0f }
    };
    for (const auto& c : cases)
    {
        TonalisProcessor p;
        set (p, "gainRangeControl", c.range);
        const int index = find (p, "bandgain2")->getParameterIndex();
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        p.setParameter (index, c.normalisedLegacy);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        EXPECT_NEAR (get (p, "scaledbandgain2"), c.percent, 1e-3f) << c.range;
        // The older gain reads what the band plays, in dB.
        EXPECT_NEAR (get (p, "bandgain2"), juce::jlimit (-12.0f, 12.0f, c.range * c.percent / 100.0f), 1e-3f);
        EXPECT_TRUE (std::isfinite (get (p, "scaledbandgain2")));
    }
}
