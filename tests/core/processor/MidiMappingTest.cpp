/*
 * Drives MIDI learn, the queue of controller values and the saving and restoring of the controller
 * table without any MIDI messages. A test puts movements or queued values in directly and calls
 * timerCallback itself, so the tick it checks comes exactly where it needs it. Results are read
 * from the parameters (midiCC, value, armed flag) and from the holder's table, often as JSON text.
 * GoogleTest builds a new fixture for each test, so no mapping carries over from one to the next.
 */
#include "support/BareProcessor.h"
#include <core/midi/MidiMappings.h>
#include <core/parameters/OrvaneParameterFloat.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
/** A bare processor publishing float parameters "p0", "p1", ... */
class ParameterHost final : public BareProcessor
{
public:
    explicit ParameterHost (int count)
    {
        // The processor takes ownership of each raw pointer, so nothing here deletes the
        // parameters.
        for (int i = 0; i < count; ++i)
            addParameter (new OrvaneParameterFloat ({ "p" + juce::String (i), 1 }, "P" + juce::String (i), 0.0f, 1.0f, 0.0f));
    }

    // Parameters keep the order in which they were added, so index 3 is "p3". The index must be
    // below the constructor's count, because the cast result is dereferenced at once.
    OrvaneParameter& parameter (int index) { return *dynamic_cast<OrvaneParameter*> (getParameters()[index]); }

    const juce::String getName() const override { return "host"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool acceptsMidi() const override { return true; }
};

class MidiMapping : public ::testing::Test
{
protected:
    /** Arms a parameter, moves one controller over a range and ticks once. */
    void learn (int parameterIndex, int controller)
    {
        // armedParameter still points at this parameter afterwards. A test that wants to end the
        // learn must set it to null and tick again.
        auto& parameter = host.parameter (parameterIndex);
        parameter.midiLearnArmed = true;
        holder.learn.armedParameter = &parameter;
        // A travel needs two values: from 10 to 90 the controller covers 80, and as the only one
        // moved it wins the tick.
        holder.learn.addMovement (controller, 10);
        holder.learn.addMovement (controller, 90);
        holder.learn.timerCallback();
    }

    juce::String tableText() const { return juce::JSON::toString (holder.toVar(), true); }

    // The holder is built on the host, so the host must stay declared first: it is then
    // constructed earlier and destroyed later. Twenty parameters cover the highest index used, 16.
    ParameterHost host { 20 };
    MidiMappings holder { host };
};
} // namespace

TEST (MidiLearnSuffix, ShowsTheControllerAndTheArmedMark)
{
    struct Case
    {
        int controller;
        bool armed;
        const char* suffix;
    };

    // Only -1 stands for "no controller". Other negative numbers, which a restored table can
    // contain, are shown like any controller.
    const Case cases[] = { { 7, false, " [CC# 7]" }, { 7, true, " [CC# 7]*" },   { -1, true, "*" },
                           { -1, false, "" },        { -3, false, " [CC# -3]" }, { 0, false, " [CC# 0]" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.suffix);
        EXPECT_EQ (MidiLearn::getAssignmentSuffix (c.controller, c.armed), c.suffix);
    }
}

TEST_F (MidiMapping, TheControllerThatTravelledFurthestIsLearned)
{
    auto& parameter = host.parameter (0);
    holder.learn.armedParameter = &parameter;

    struct Movement
    {
        int controller, value;
    };
    struct Round
    {
        const char* rule;
        std::vector<Movement> movements;
        int learned;
    };
    // One learn after the other, the parameter still armed.
    const Round rounds[] = {
        { "the longer travel wins", { { 1, 0 }, { 1, 40 }, { 2, 10 }, { 2, 100 } }, 2 },
        { "equal travel: the controller collected later wins", { { 5, 0 }, { 5, 50 }, { 6, 20 }, { 6, 70 } }, 6 },
    };

    // In the first round controller 1 travels 40 and controller 2 travels 90. In the second both
    // travel 50, so only the order decides. The second learn also replaces the first, which is why
    // the table ends with controller 6 alone.
    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.rule);
        for (const auto& movement : round.movements)
            holder.learn.addMovement (movement.controller, movement.value);
        holder.learn.timerCallback();
        EXPECT_EQ (parameter.midiCC, round.learned);
        EXPECT_TRUE (holder.learn.movements.empty());
    }
    EXPECT_EQ (tableText(), R"({"6": ["p0"]})");
}

TEST_F (MidiMapping, AtMostSixteenParametersShareAController)
{
    // This must come before the loop. The loop's last pass then finds controller 9 full with p0 to
    // p15, and the refused learn has to leave the older mapping to controller 3 in place.
    learn (16, 3); // the seventeenth already has a controller of its own

    for (int i = 0; i < 17; ++i)
        learn (i, 9);

    EXPECT_EQ (holder.mappings.count (9), 16u);
    EXPECT_EQ (host.parameter (15).midiCC, 9);
    EXPECT_EQ (host.parameter (16).midiCC, 3);
}

TEST_F (MidiMapping, RelearningReplacesTheOldEntryAndTheSameControllerChangesNothing)
{
    // Controller 4 first holds p0, then p0 and p1. Moving p0 to controller 8 must take out only
    // its own entry and leave p1 behind.
    learn (0, 4);
    learn (1, 4);
    learn (0, 8);
    EXPECT_EQ (tableText(), R"({"4": ["p1"], "8": ["p0"]})");

    // The table can hold several entries per controller, so a repeated learn that simply inserted
    // would list p0 twice under 8.
    learn (0, 8);
    EXPECT_EQ (tableText(), R"({"4": ["p1"], "8": ["p0"]})");
    EXPECT_EQ (host.parameter (0).midiCC, 8);
}

TEST_F (MidiMapping, TheExcludedControllerIsNeverLearned)
{
    holder.excludedController = 11;
    learn (0, 11);
    EXPECT_EQ (host.parameter (0).midiCC, -1);
    EXPECT_TRUE (holder.mappings.empty());
}

TEST_F (MidiMapping, EndingALearnRemovesTheMappingsUnlessAskedToKeepThem)
{
    learn (0, 4);
    learn (1, 5);

    holder.learn.armedParameter = nullptr;
    // The flag counts for one disarm only: the tick that sees no armed parameter keeps the
    // mapping, clears the flag and forgets lastArmed.
    holder.learn.keepOnDisarm = true;
    holder.learn.timerCallback();
    EXPECT_EQ (host.parameter (1).midiCC, 5);
    EXPECT_FALSE (holder.learn.keepOnDisarm);
    EXPECT_EQ (holder.learn.lastArmed, nullptr);

    // Learning again makes p1 the last armed parameter, so the next disarm has something to
    // remove. Only p1 loses its mapping; p0, learned earlier, keeps controller 4.
    learn (1, 5);
    holder.learn.armedParameter = nullptr;
    holder.learn.timerCallback();
    EXPECT_EQ (host.parameter (1).midiCC, -1);
    EXPECT_FALSE (host.parameter (1).midiLearnArmed);
    EXPECT_EQ (tableText(), R"({"4": ["p0"]})");
}

TEST_F (MidiMapping, QueuedControllerValuesReachTheirParametersUnlessArmed)
{
    host.parameter (1).midiLearnArmed = true;

    EXPECT_TRUE (holder.control.push ("P0", 0.25f)); // identifiers match ignoring case
    EXPECT_TRUE (holder.control.push ("p1", 0.75f));
    EXPECT_TRUE (holder.control.push ("nothing", 0.5f));
    EXPECT_TRUE (holder.control.push ({}, 0.0f)); // ends the tick
    EXPECT_TRUE (holder.control.push ("p2", 0.5f));

    // The first tick takes everything up to the end mark. The value for the armed p1 and the one
    // for the unknown identifier are used up without effect, while p2 waits behind the mark for
    // the second tick.
    holder.control.timerCallback();
    EXPECT_FLOAT_EQ (host.parameter (0).getValue(), 0.25f);
    EXPECT_FLOAT_EQ (host.parameter (1).getValue(), 0.0f);
    EXPECT_FLOAT_EQ (host.parameter (2).getValue(), 0.0f);

    holder.control.timerCallback();
    EXPECT_FLOAT_EQ (host.parameter (2).getValue(), 0.5f);
}

TEST_F (MidiMapping, AFullQueueDropsNewValues)
{
    int accepted = 0;

    // Ten more pushes than the queue size, so with one slot kept free the last eleven are refused.
    for (int i = 0; i < MidiControl::queueSize + 10; ++i)
        accepted += holder.control.push ("p0", 0.5f) ? 1 : 0;

    // One slot always stays free in the ring.
    EXPECT_EQ (accepted, MidiControl::queueSize - 1);
    // No end mark was queued, so a single tick empties the whole ring.
    holder.control.timerCallback();
    EXPECT_EQ (holder.control.queueIndex.getNumReady(), 0);
}

TEST_F (MidiMapping, TheTableIsWrittenInControllerOrder)
{
    // Inserted out of order on purpose: controllers come out sorted as numbers, with -2 first, and
    // identifiers under one controller keep their insertion order.
    holder.mappings.insert ({ 7, "a" });
    holder.mappings.insert ({ 1, "a" });
    holder.mappings.insert ({ 7, "b" });
    holder.mappings.insert ({ -2, "c" });
    EXPECT_EQ (tableText(), R"({"-2": ["c"], "1": ["a"], "7": ["a", "b"]})");

    holder.mappings.clear();
    EXPECT_EQ (tableText(), "{}");
}

TEST_F (MidiMapping, RestoringReadsLeadingNumbersAndSkipsWrongShapes)
{
    learn (3, 40); // mapped before the restore, not after

    // "74x" reads as 74 and "q", having no digits, as 0. The value of "5" is no array, so p2 stays
    // unmapped. p4 stands under 9 and 2, with 9 first in the text, so ending on 9 shows that
    // controller order decides. The two long numbers are clamped to the limits of int.
    const auto value = juce::JSON::parse (R"({"74x": ["p0"], "q": ["p1"], "5": "p2", "9": ["p4", "ghost"], "2": ["p4"],
                                             "99999999999": ["p5"], "-99999999999": ["p6"]})");
    holder.restoreFromVar (value);

    EXPECT_EQ (host.parameter (0).midiCC, 74);
    EXPECT_EQ (host.parameter (1).midiCC, 0);
    EXPECT_EQ (host.parameter (2).midiCC, -1);
    EXPECT_EQ (host.parameter (3).midiCC, -1);
    EXPECT_FALSE (host.parameter (3).midiLearnArmed);
    EXPECT_EQ (host.parameter (4).midiCC, 9); // the last entry in controller order wins
    EXPECT_EQ (host.parameter (5).midiCC, INT_MAX);
    EXPECT_EQ (host.parameter (6).midiCC, INT_MIN);

    // Identifiers without a parameter stay in the table and are written again.
    EXPECT_EQ (juce::JSON::toString (holder.toVar()["9"], true), R"(["p4", "ghost"])");

    // A value that is not an object changes nothing.
    holder.restoreFromVar (juce::var ("text"));
    holder.restoreFromVar ({});
    EXPECT_EQ (host.parameter (0).midiCC, 74);
}

TEST_F (MidiMapping, APendingControllerBecomesTheExcludedOneOnRestore)
{
    // Only the flag is raised, and no tick follows, so it can only be the restore that clears it.
    host.parameter (0).midiLearnArmed = true;
    holder.pendingController = 12;
    holder.restoreFromVar (juce::JSON::parse (R"({"12": ["p0"]})"));

    EXPECT_EQ (holder.excludedController, 12);
    EXPECT_EQ (holder.pendingController, -1);
    EXPECT_FALSE (host.parameter (0).midiLearnArmed);
    EXPECT_TRUE (holder.identifierList.empty());
}
