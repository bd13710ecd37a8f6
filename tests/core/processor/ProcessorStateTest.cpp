/*
 * Checks how the processor writes its parameters into a state and applies one back. Most tests
 * move a parameter off its default, apply a small JSON state, and read the plain value to tell
 * three outcomes apart: set from the state, reset because the state lacks it, or left alone. The
 * second argument of setStateFromVar protects the interface settings, and the third reads the
 * values as normalised, the older form. Further tests cover the ways a single parameter can be
 * exempted, input of the wrong kind, and the keys used for parameter groups.
 */
#include "StateTestProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// An undoable step that changes nothing, used only to put an entry into the undo history.
struct NothingAction : juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};

class ProcessorState : public ::testing::Test
{
protected:
    void TearDown() override { pumpMessages (20); }

    juce::var parse (const char* json) { return juce::JSON::parse (juce::String (json)); }

    ScopedTestHome home;
    StateTestProcessor processor;
    // Declared last and so destroyed before the processor; a test that registers it as a listener
    // has to remove it again before it ends.
    MessageRecorder messages;
};
} // namespace

TEST_F (ProcessorState, TheStateHoldsTheProductThenEveryParameterAsAPlainValue)
{
    const auto state = processor.getStateAsVar();
    // This reference points into the object that state holds, so state has to outlive it.
    const auto& members = state.getDynamicObject()->getProperties();

    const char* names[] = { "plugin_id",       "plugin_version", "active",  "useOGL", "showmeters",
                            "meterbrightness", "colorscheme",    "uiscale", "gain",   "mode" };
    // The loop below indexes the ten names by member position, so a larger count must stop the
    // test here.
    ASSERT_EQ (members.size(), 10);

    for (int i = 0; i < members.size(); ++i)
        EXPECT_EQ (members.getName (i).toString(), names[i]);

    EXPECT_EQ (state["plugin_id"], juce::var ("tst8"));
    EXPECT_EQ (state["plugin_version"], juce::var ("1.15.6"));

    const std::pair<const char*, double> values[] = { { "active", 1 },      { "useOGL", 0 },
                                                      { "showmeters", 1 },  { "meterbrightness", 100 },
                                                      { "colorscheme", 1 }, { "uiscale", 1 },
                                                      { "gain", 0.3f },     { "mode", 2 } };

    for (const auto& [name, value] : values)
    {
        SCOPED_TRACE (name);
        // Switches and choices are stored as doubles too, not as booleans or integers. Gain is
        // compared exactly with the float 0.3f widened to double, which differs slightly from the
        // double 0.3.
        EXPECT_TRUE (state[name].isDouble());
        EXPECT_EQ (static_cast<double> (state[name]), value);
    }
}

TEST_F (ProcessorState, ApplyingSetsEachParameterInOneGestureAndResetsTheMissingOnes)
{
    // Moves mode to index 0, away from its default of 2, so that the later reset can be seen. It
    // happens before the gesture counter is attached and is not counted.
    processor.mode->setValueWithGesture (0.0f);
    (void) processor.editorNotices.takeAll();
    processor.undoManager.beginNewTransaction();
    // The undo manager takes ownership of the action. Without an entry here, canUndo() would be
    // false below even if the restore cleared nothing.
    processor.undoManager.perform (new NothingAction());
    processor.addActionListener (&messages);

    GestureCounter counter;
    processor.addListener (&counter);
    processor.setStateFromVar (parse (R"({"gain": 0.75, "meterbrightness": 40})"), false, false);
    processor.removeListener (&counter);

    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.75f);
    EXPECT_FLOAT_EQ (processor.plain ("meterbrightness"), 40.0f);
    EXPECT_EQ (processor.mode->getIndex(), 2); // missing: back to its default

    // Eight parameters: six resets and two values, one gesture each.
    EXPECT_EQ (counter.begins, 8);
    EXPECT_EQ (counter.ends, 8);
    EXPECT_FALSE (processor.undoManager.canUndo());

    pumpMessagesUntil ([&] { return messages.messages.contains ("processor_state_restored"); });
    // Keeps delivering messages after the first one arrived, so that a second
    // "processor_state_restored" would reach the recorder and fail the exact comparison below.
    pumpMessages (20);

    // The resets of the scheme and scale flag themselves for an editor; the restore
    // ends with exactly one "processor_state_restored".
    const auto notices = processor.editorNotices.takeAll();
    EXPECT_TRUE (notices.contains (EditorNotice::colourScheme));
    EXPECT_TRUE (notices.contains (EditorNotice::uiScale));
    EXPECT_EQ (messages.messages, juce::StringArray { "processor_state_restored" });
    processor.removeActionListener (&messages);
}

TEST_F (ProcessorState, SkippingExcludedParametersProtectsTheInterfaceSettings)
{
    struct Case
    {
        bool skipExcluded;
        float expectedScale;
        float expectedBrightness;
    };

    // Without skipping, the missing scale resets to 1.0 and the brightness becomes 55. With
    // skipping, the scale stays at 2.5 and the brightness at 20, though the state names a value
    // for it. Gain is no interface setting and becomes 0.5 both times.
    for (const auto& c : { Case { false, 1.0f, 55.0f }, Case { true, 2.5f, 20.0f } })
    {
        SCOPED_TRACE (c.skipExcluded);
        // setValueWithGesture takes a normalised value, hence the conversion; 0.2 on the 0 to 100
        // brightness range is 20. Both are set in every round because the first case overwrites
        // them.
        processor.uiScaleParameter->setValueWithGesture (processor.uiScaleParameter->convertTo0to1 (2.5f));
        processor.meterBrightnessParameter->setValueWithGesture (0.2f);

        processor.setStateFromVar (parse (R"({"meterbrightness": 55, "gain": 0.5})"), c.skipExcluded, false);

        EXPECT_FLOAT_EQ (processor.plain ("uiscale"), c.expectedScale);
        EXPECT_FLOAT_EQ (processor.plain ("meterbrightness"), c.expectedBrightness);
        EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.5f);
    }
}

TEST_F (ProcessorState, CurrentStatesHoldPlainValuesAndOlderStatesNormalisedOnes)
{
    processor.setStateFromVar (parse (R"({"colorscheme": 2, "gain": 0.25})"), false, false);
    EXPECT_EQ (processor.colourSchemeParameter->getIndex(), 2);

    // Read as normalised, 0.5 selects the middle of three schemes, index 1, and 0.25 becomes a
    // brightness of 25.
    processor.setStateFromVar (parse (R"({"colorscheme": 0.5, "meterbrightness": 0.25, "gain": 7})"), false, true);
    EXPECT_EQ (processor.colourSchemeParameter->getIndex(), 1);
    EXPECT_FLOAT_EQ (processor.plain ("meterbrightness"), 25.0f);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 1.0f); // clamped to 0..1 first
}

TEST_F (ProcessorState, TheOlderMetersValueSwitchesOpenGLOnWithoutAGesture)
{
    GestureCounter counter;
    processor.addListener (&counter);
    processor.setStateFromVar (parse (R"({"meters": 1})"), false, true);
    processor.removeListener (&counter);

    // Every parameter was reset in its own gesture (the state names none of them);
    // "meters" then switched "Use OpenGL" on quietly.
    EXPECT_TRUE (processor.isOpenGLEnabled());
    // Eight resets account for all eight gestures; a gesture around the "meters" change would make
    // it nine.
    EXPECT_EQ (counter.begins, 8);
    ASSERT_EQ (processor.legacy.size(), 1u);
    EXPECT_EQ (processor.legacy[0], std::make_pair (juce::String ("meters"), 1.0f));

    // "meters" is one of the protected interface settings: a preset load that
    // skips them leaves "Use OpenGL" alone.
    processor.useOpenGLParameter->setValueWithGesture (0.0f);
    processor.setStateFromVar (parse (R"({"meters": 1})"), true, true);
    EXPECT_FALSE (processor.isOpenGLEnabled());
}

TEST_F (ProcessorState, NamesThatAreNoParameterGoToTheProductFirst)
{
    processor.gain->skipStateRestore = true;
    processor.gain->setValueWithGesture (0.9f);

    processor.setStateFromVar (processor.getStateAsVar(), false, false);

    // "plugin_id" and "plugin_version" read as numbers the way the platform does,
    // and a parameter left out of the lookup is handed over like any other name.
    ASSERT_EQ (processor.unknown.size(), 3u);
    EXPECT_EQ (processor.unknown[0], std::make_pair (juce::String ("plugin_id"), 0.0f));
    EXPECT_EQ (processor.unknown[1].first, "plugin_version");
    EXPECT_FLOAT_EQ (processor.unknown[1].second, 1.15f);
    EXPECT_EQ (processor.unknown[2].first, "gain");
    // The state does contain gain, so it is not reset as missing; handing the name over leaves the
    // value at 0.9.
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.9f);

    // Still reset when a state lacks it.
    processor.setStateFromVar (parse ("{}"), false, false);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.3f);
}

TEST_F (ProcessorState, AParameterLeftOutOfTheStateIsNeitherWrittenNorResetButStillApplied)
{
    processor.skippedInState.insert ("gain");
    processor.gain->setValueWithGesture (0.8f);

    EXPECT_FALSE (processor.getStateAsVar().hasProperty ("gain"));

    // An empty state would normally reset gain to 0.3; a parameter in skippedInState keeps its
    // 0.8.
    processor.setStateFromVar (parse ("{}"), false, false);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.8f);

    processor.setStateFromVar (parse (R"({"gain": 0.1})"), false, false);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.1f);
}

TEST_F (ProcessorState, HostOnlyParametersChangeOnlyDuringAHostRestore)
{
    processor.hostOnly.insert ("gain");
    processor.gain->setValueWithGesture (0.8f);

    // Outside a host restore, both ways of changing gain are refused: the value 0.1 given here and
    // the reset for its absence in the next call.
    processor.setStateFromVar (parse (R"({"gain": 0.1})"), false, false);
    processor.setStateFromVar (parse ("{}"), false, false);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.8f);

    processor.restoringFromHost = true;
    processor.setStateFromVar (parse (R"({"gain": 0.1})"), false, false);
    processor.restoringFromHost = false;
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.1f);
}

TEST_F (ProcessorState, ValuesOfTheWrongKindReadAsNumbersAndNonFiniteOnesAreIgnored)
{
    auto* object = new juce::DynamicObject();
    // The var holds a reference to the object, so the raw pointer stays valid for the property
    // calls below.
    juce::var state (object);
    // Set on the object directly, because JSON text has no literal for infinity.
    object->setProperty ("gain", std::numeric_limits<double>::infinity());
    object->setProperty ("meterbrightness", "abc");
    object->setProperty ("uiscale", "2.5 and more");
    processor.gain->setValueWithGesture (0.6f);

    processor.setStateFromVar (state, false, false);

    // Gain stays at 0.6, neither set nor reset to 0.3. "abc" counts as 0 instead of being ignored,
    // and "2.5 and more" yields its leading number.
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.6f);
    EXPECT_FLOAT_EQ (processor.plain ("meterbrightness"), 0.0f);
    EXPECT_FLOAT_EQ (processor.plain ("uiscale"), 2.5f);

    // A value that is no object applies as an empty state.
    processor.setStateFromVar (juce::var ("text"), false, false);
    EXPECT_FLOAT_EQ (processor.plain ("gain"), 0.3f);
    EXPECT_FLOAT_EQ (processor.plain ("uiscale"), 1.0f);
}

TEST_F (ProcessorState, GroupMembersAreKeyedWithoutTheGroupName)
{
    juce::AudioProcessorParameterGroup group ("band", "Band", "|");
    group.addChild (std::make_unique<OrvaneParameterFloat> (juce::ParameterID { "bandGain", 1 }, "Gain", 0.0f, 10.0f, 2.0f));
    group.addChild (std::make_unique<OrvaneParameterFloat> (juce::ParameterID { "width", 1 }, "Width", 0.0f, 10.0f, 3.0f));
    group.addChild (std::make_unique<juce::AudioProcessorParameterGroup> (
        "inner", "Inner", "|",
        std::make_unique<OrvaneParameterFloat> (juce::ParameterID { "innerQ", 1 }, "Q", 0.0f, 10.0f, 4.0f)));

    // "bandGain" loses the leading "band" and "innerQ" the leading "inner", while "width" has no
    // such prefix and keeps its whole ID. The nested group becomes an object of its own under
    // "Inner". The comparison is on text, so member order counts too.
    EXPECT_EQ (juce::JSON::toString (processor.parameterGroupToVar (group), true),
               R"({"Gain": 2.0, "width": 3.0, "Inner": {"Q": 4.0}})");
}
