/*
 * Pins down how the four parameter types convert between plain values, the normalised 0 to 1 that
 * hosts use, and text. Writes through setValue take normalised values, while the value member of a
 * float parameter is plain, so many checks set one side and read the other. The types treat a
 * normalised value differently: a bool keeps it as it came, a choice snaps it to an entry, and a
 * member of an ordered list may push its neighbours along. Listeners count the notifications and
 * gestures that result.
 */
#include <gtest/gtest.h>

#include "core/parameters/OrvaneParameterBool.h"
#include "core/parameters/OrvaneParameterChoice.h"
#include "core/parameters/OrvaneParameterFloat.h"
#include "core/parameters/OrvaneParameterOrderedListFloat.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Counts the callbacks as they arrive. They are delivered during the call that changes the
// parameter, so a test can read the counts straight after it.
struct NotificationCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { starting ? ++gestureStarts : ++gestureEnds; }
    int changes = 0, gestureStarts = 0, gestureEnds = 0;
};
} // namespace

TEST (OrvaneParameterFloat, ConvertsPlainAndNormalisedValuesWithSkew)
{
    // With a skew of 0.5 the normalised value is the square root of the position in the range.
    // Backwards, 0.25 becomes 0.0625 of 19980 above 20, which is 1268.75 Hz.
    OrvaneParameterFloat p ({ "freq", 1 }, "Frequency", 20.0f, 20000.0f, 1000.0f, "Hz", 0.5f);

    p.value = 5000.0f;
    EXPECT_NEAR (p.getValue(), std::sqrt ((5000.0 - 20.0) / 19980.0), 1e-6);

    p.setValue (0.25f);
    EXPECT_NEAR (p.value, 20.0 + 19980.0 * 0.0625, 1e-3);

    // Out-of-range inputs land on the ends.
    p.setValue (1.5f);
    EXPECT_FLOAT_EQ (p.value, 20000.0f);
    p.value = 1.0f;
    EXPECT_FLOAT_EQ (p.getValue(), 0.0f);

    EXPECT_NEAR (p.getDefaultValue(), std::sqrt ((1000.0 - 20.0) / 19980.0), 1e-6);
    // Takes a normalised value, so 1 means the top of the range and not 1 Hz.
    p.setDefaultValue (1.0f);
    EXPECT_FLOAT_EQ (p.defaultValue, 20000.0f);

    EXPECT_EQ (p.getNumSteps(), 2147483647);
    EXPECT_FALSE (p.isDiscrete());
    EXPECT_FALSE (p.isMetaParameter());
}

TEST (OrvaneParameterFloat, AMaximumBelowTheMinimumGivesAnEmptyRange)
{
    // The end is raised to the start, leaving 10 to 10. A position in a range of no width can't be
    // computed by division, so reading gives 0 and any value set lands on 10.
    OrvaneParameterFloat p ({ "odd", 1 }, "Odd", 10.0f, 5.0f, 10.0f);

    EXPECT_FLOAT_EQ (p.range.start, 10.0f);
    EXPECT_FLOAT_EQ (p.range.end, 10.0f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.0f);
    p.setValue (0.7f);
    EXPECT_FLOAT_EQ (p.value, 10.0f);
}

TEST (OrvaneParameterFloat, FormatsValuesAsText)
{
    OrvaneParameterFloat p ({ "meterbrightness", 1 }, "Animation Brightness", 0.0f, 100.0f, 100.0f, "%", 1.0f);
    // Just below 100, so that rounding shows at every number of decimals tested.
    const auto n = p.plainToNormalised (99.996f);

    struct Case
    {
        int maxLength, decimals;
        bool withLabel;
        const char* expected;
    };

    // A length of 0 means no limit. A limit cuts the number before the label is added: "100.00"
    // cut to 3 is "100", then "%" follows. Negative decimals leave the number out altogether.
    const Case cases[] = {
        { 0, 2, true, "100.00%" }, { 0, 0, true, "100%" },    { 0, -1, true, "%" },
        { 3, 2, true, "100%" },    { 0, 2, false, "100.00" }, { 0, 1, false, "100.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (p.getTextForValue (n, c.maxLength, c.decimals, c.withLabel), juce::String (c.expected));
    }

    // The host sees two decimals and no unit; halves go upward.
    EXPECT_EQ (p.getText (n, 0), "100.00");
    EXPECT_EQ (p.getText (p.plainToNormalised (12.346f), 0), "12.35");
    // Rounding halves to even would give "2" here.
    EXPECT_EQ (p.getTextForValue (p.plainToNormalised (2.5f), 0, 0, false), "3");

    p.valueToDisplay = [] (float v) { return v / 10.0f; };
    EXPECT_EQ (p.getText (p.plainToNormalised (50.0f), 0), "5.00");

    // The function gets the value already converted for display: plain 50 arrives as 5, because
    // valueToDisplay is still set.
    p.customText = [] (float v, int, bool) { return "custom " + juce::String (v); };
    EXPECT_EQ (p.getText (p.plainToNormalised (50.0f), 2), "custom 5"); // no cut for custom text
}

TEST (OrvaneParameterFloat, ReadsValuesFromText)
{
    OrvaneParameterFloat p ({ "gain", 1 }, "Gain", -24.0f, 24.0f, 0.0f, "dB");

    struct Case
    {
        const char* text;
        float plain;
    };

    // Leading spaces and a trailing unit are skipped and numbers beyond the range land on its
    // ends. Text without a number reads as 0, which lies inside this range.
    const Case cases[] = {
        { "6", 6.0f }, { "  -12.5 dB", -12.5f }, { "100", 24.0f }, { "-100", -24.0f }, { "loud", 0.0f }, { "", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_NEAR (p.normalisedToPlain (p.getValueForText (c.text)), c.plain, 1e-4);
    }

    // Applied to the number read from the text, so "3" becomes plain 6.
    p.displayToValue = [] (float v) { return v * 2.0f; };
    EXPECT_NEAR (p.normalisedToPlain (p.getValueForText ("3")), 6.0f, 1e-4);
}

TEST (OrvaneParameterFloat, PlainValueChangesNotifyWithoutAGesture)
{
    OrvaneParameterFloat p ({ "gain", 1 }, "Gain", 0.0f, 10.0f, 5.0f);
    NotificationCounter counter;
    p.addListener (&counter);

    // Setting the value it already has tells the listeners nothing.
    p.setPlainValueNotifyingHost (5.0f);
    EXPECT_EQ (counter.changes, 0);

    p.setPlainValueNotifyingHost (7.5f);
    EXPECT_FLOAT_EQ (p.value, 7.5f);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (counter.gestureStarts, 0);

    // Takes a normalised value, unlike the plain setter above: 0.2 of the range 0 to 10 is 2.
    p.setValueWithGesture (0.2f);
    EXPECT_FLOAT_EQ (p.value, 2.0f);
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (counter.gestureStarts, 1);
    EXPECT_EQ (counter.gestureEnds, 1);

    // The counter is declared after the parameter and so destroyed before it; it has to be taken
    // off the list while it still exists.
    p.removeListener (&counter);
}

TEST (OrvaneParameter, NamesAreCutToTheRequestedLength)
{
    OrvaneParameterFloat p ({ "meterbrightness", 1 }, "Animation Brightness", 0.0f, 100.0f, 100.0f, "%");

    EXPECT_EQ (p.getName (0), "");
    EXPECT_EQ (p.getName (-3), "");
    EXPECT_EQ (p.getName (5), "Anima");
    EXPECT_EQ (p.getName (100), "Animation Brightness");
    EXPECT_EQ (p.getLabel(), "%");
    EXPECT_EQ (p.getParameterID(), "meterbrightness");
    EXPECT_EQ (p.getVersionHint(), 1);
    EXPECT_TRUE (p.isAutomatable());
    EXPECT_EQ (p.midiCC, -1);
    EXPECT_EQ (p.highlightColour.getARGB(), 0x00ffffffu);
}

// Builds six linked bands at 1000 to 6000 Hz. Each constructor is given the band before it, so the
// chain forms in the order of creation and the vector's order matches it.
class OrderedList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrvaneParameterOrderedListFloat* previous = nullptr;
        for (int i = 0; i < 6; ++i)
        {
            bands.push_back (std::make_unique<OrvaneParameterOrderedListFloat> (
                juce::ParameterID ("bandcenterfreq" + juce::String (i + 1), 1), "Band " + juce::String (i + 1), 0.0f, 20000.0f,
                1000.0f * static_cast<float> (i + 1), "Hz", false, previous));
            previous = bands.back().get();
        }
    }

    std::vector<float> values() const
    {
        std::vector<float> v;
        for (auto& b : bands)
            v.push_back (b->value);
        return v;
    }

    // Goes through the normalised setValue, the way a host moves a parameter, since that is where
    // the neighbours are pushed.
    void moveBand (int index, float hz) { bands[(size_t) index]->setValue (bands[(size_t) index]->plainToNormalised (hz)); }

    std::vector<std::unique_ptr<OrvaneParameterOrderedListFloat>> bands;
};

TEST_F (OrderedList, MovingAMemberPastItsNeighboursPushesThemToTheSameValue)
{
    // The expected value makes the same trip to normalised and back as the moved one, because the
    // trip may change the last digits and the vectors are compared exactly.
    const auto moved = bands[2]->normalisedToPlain (bands[2]->plainToNormalised (4500.0f));
    moveBand (2, 4500.0f);
    // 4500 passes only the neighbour at 4000, which is raised to it; 5000 is already above and
    // stays.
    EXPECT_EQ (values(), (std::vector<float> { 1000, 2000, moved, moved, 5000, 6000 }));

    const auto low = bands[4]->normalisedToPlain (bands[4]->plainToNormalised (1500.0f));
    moveBand (4, 1500.0f);
    // Pushing works downwards too: 1500 pulls down the three members before it and stops at 1000,
    // which is already lower.
    EXPECT_EQ (values(), (std::vector<float> { 1000, low, low, low, low, 6000 }));

    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_LE (bands[i - 1]->value, bands[i]->value);

    // Setting one member can change others, which is what a meta parameter announces to the host.
    EXPECT_TRUE (bands[0]->isMetaParameter());
}

TEST_F (OrderedList, PushedMembersNotifyWithoutAGesture)
{
    NotificationCounter counter;
    bands[3]->addListener (&counter);
    bands[4]->addListener (&counter);

    moveBand (1, 5500.0f);

    // Moving to 5500 passes the bands at 3000, 4000 and 5000. The last two are listened to and
    // report once each; 6000 stays where it is.
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (counter.gestureStarts, 0);

    bands[3]->removeListener (&counter);
    bands[4]->removeListener (&counter);
}

TEST_F (OrderedList, DestroyedMembersLeaveTheListLinked)
{
    auto* first = bands[1].get();
    auto* third = bands[3].get();
    // Erasing destroys the band between the two, and its destructor has to join its neighbours.
    // The raw pointers stay valid, as the vector moves only the owning pointers.
    bands.erase (bands.begin() + 2);

    EXPECT_EQ (first->next, third);
    EXPECT_EQ (third->previous, first);

    moveBand (1, 9000.0f); // was band 1: pushes what is now linked after it
    EXPECT_FLOAT_EQ (third->value, first->value);
}

TEST (OrvaneParameterBool, StoresTheHostValueAndReadsOnFromAHalf)
{
    OrvaneParameterBool p ({ "active", 1 }, "Active", true);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 1.0f);

    p.setValue (0.4f);
    // The value is not snapped to 0 or 1; only the on/off reading and the text apply the
    // threshold.
    EXPECT_FLOAT_EQ (p.getValue(), 0.4f);
    EXPECT_FALSE (p.isOn());
    EXPECT_EQ (p.getText (0.4f, 0), "Off");
    p.setValue (0.5f);
    EXPECT_TRUE (p.isOn());
    EXPECT_EQ (p.getText (0.5f, 0), "On");

    EXPECT_EQ (p.getNumSteps(), 2);
    EXPECT_TRUE (p.isBoolean());
    EXPECT_TRUE (p.isDiscrete());
    EXPECT_EQ (p.getLabel(), "");
}

TEST (OrvaneParameterBool, ReadsOnAndOffFromText)
{
    OrvaneParameterBool p ({ "active", 1 }, "Active", false);

    struct Case
    {
        const char* text;
        float expected;
    };

    // Words match in any case but not with a space in front, so " on" is off. Other text is read
    // as a number, where leading spaces don't matter and any value but 0 is on.
    const Case cases[] = {
        { "on", 1 },  { "Yes", 1 }, { "TRUE", 1 }, { "off", 0 }, { "No", 0 }, { "false", 0 },
        { " on", 0 }, { "7", 1 },   { "  -2", 1 }, { "0", 0 },   { "", 0 },   { "maybe", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_FLOAT_EQ (p.getValueForText (c.text), c.expected);
    }
}

TEST (OrvaneParameterChoice, RoundsToTheNearestIndexWithHalvesToEven)
{
    const juce::StringArray three { "ORVANE", "MODERN", "DUAL FORGE" };
    OrvaneParameterChoice p ({ "colorscheme", 1 }, "Color Scheme", three, 1);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.5f);

    struct Case
    {
        float normalised;
        int index;
    };

    // The index is the normalised value times 2, rounded: 0.25 gives 0.5 and goes to 0, 0.75 gives
    // 1.5 and goes to 2, 0.3 gives 0.6 and goes to 1. Values outside 0 to 1 take the nearest end.
    const Case cases[] = { { 0.25f, 0 }, { 0.5f, 1 },  { 0.75f, 2 }, { 0.0f, 0 },
                           { 1.0f, 2 },  { -1.0f, 0 }, { 3.0f, 2 },  { 0.3f, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.normalised);
        p.setValue (c.normalised);
        EXPECT_EQ (p.getIndex(), c.index);
        EXPECT_FLOAT_EQ (p.getValue(), static_cast<float> (c.index) / 2.0f);
    }

    OrvaneParameterChoice two ({ "two", 1 }, "Two", { "A", "B" }, 0);
    two.setValue (0.5f);
    // The half goes to the even index 0, so a choice of two picks its first entry where a bool
    // parameter would already be on.
    EXPECT_EQ (two.getIndex(), 0);

    EXPECT_EQ (p.getNumSteps(), 3);
    EXPECT_TRUE (p.isDiscrete());
    EXPECT_FALSE (p.isBoolean());
}

TEST (OrvaneParameterChoice, ConvertsBetweenTextAndIndex)
{
    OrvaneParameterChoice p ({ "colorscheme", 1 }, "Color Scheme", { "ORVANE", "MODERN", "DUAL FORGE" }, 1);

    EXPECT_EQ (p.getText (0.0f, 0), "ORVANE");
    EXPECT_EQ (p.getText (1.0f, 0), "DUAL FORGE");
    EXPECT_EQ (p.getText (0.5f, 3), "MODERN"); // the length is not applied
    EXPECT_FLOAT_EQ (p.getValueForText ("DUAL FORGE"), 1.0f);
    EXPECT_FLOAT_EQ (p.getValueForText ("MODERN"), 0.5f);
    // Entries match only in their exact case, and text that matches none selects the first entry.
    EXPECT_FLOAT_EQ (p.getValueForText ("modern"), 0.0f);
    EXPECT_FLOAT_EQ (p.getValueForText ("nothing"), 0.0f);
    EXPECT_EQ (p.indexToText (7, 0), "");
    EXPECT_EQ (p.indexToText (-1, 0), "");
}

TEST (OrvaneParameterChoice, ASingleEntryAlwaysSelectsIt)
{
    // With one entry the highest index is 0, so there is no range to divide by; whatever is set,
    // the normalised value reads 0.
    OrvaneParameterChoice p ({ "one", 1 }, "One", { "ONLY" }, 0);

    for (auto n : { 0.0f, 0.5f, 1.0f })
    {
        p.setValue (n);
        EXPECT_EQ (p.getIndex(), 0);
        EXPECT_FLOAT_EQ (p.getValue(), 0.0f);
    }

    EXPECT_EQ (p.getText (1.0f, 0), "ONLY");
}

TEST (OrvaneParameterChoice, LegacyChoiceCountsKeepStoredIndices)
{
    juce::StringArray eight;
    for (int i = 1; i <= 8; ++i)
        eight.add (juce::String (i));

    OrvaneParameterChoice p ({ "numfilters", 1 }, "Bands", eight, 0);

    // An older state holds normalised values; they are read through the legacy
    // range and applied through the current one.
    auto applyLegacy = [&p] (float stored) {
        // The stored value is turned into a plain index with the old number of choices, then
        // normalised again for the current number, so the index survives although its normalised
        // value differs.
        const auto plain = p.legacyRange.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, stored));
        p.setValue (p.convertTo0to1 (plain));
        return p.getIndex();
    };

    // Without a legacy count the eight current choices apply: a third of 7 is 2.33, which rounds
    // to 2.
    EXPECT_EQ (applyLegacy (1.0f / 3.0f), 2);

    p.setLegacyNumChoices (4);
    // With four choices the same stored value means a third of 3, index 1, and the highest value
    // means 3 rather than 7.
    EXPECT_EQ (applyLegacy (1.0f / 3.0f), 1);
    EXPECT_EQ (applyLegacy (1.0f), 3);

    p.setLegacyNumChoices (26);
    // The old range gives index 25, which is limited to 7.
    EXPECT_EQ (applyLegacy (1.0f), 7); // beyond the current list: its last entry
}
