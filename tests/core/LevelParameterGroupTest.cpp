/*
 * Takes a product's input and output levels from description to use: a layout describes the
 * parameters, the group creates them and hands them to a host layout, and a LevelSnapshot works
 * out the output level to apply. The first test follows creation and hand-over, the second works
 * on snapshots alone, and the third reads a snapshot from a group that has no output control.
 * Creation comes first, because the tests use the group's parameter pointers straight after it.
 */
#include <gtest/gtest.h>

#include "core/parameters/LevelParameterGroup.h"

TEST (LevelParameterGroup, CreatesTheLevelsAndTheOutputControlOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        LevelParameterLayout layout;
        int parameters;
    };
    // Four parameters are the two levels plus the output control and the compensation switch;
    // without the control only the two levels remain.
    const Case cases[] = { { "with output control", { "inputlevel2", "outputlevel2", 24.0f, true, true, false }, 4 },
                           { "levels only", { "inputlevel", "outputlevel", 12.0f, false, false, true }, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LevelParameterGroup group;
        group.createLevelParameters (c.layout);

        ASSERT_NE (group.inputLevelParameter, nullptr);
        EXPECT_EQ (group.inputLevelParameter->getParameterID(), c.layout.inputId);
        EXPECT_EQ (group.outputLevelParameter->getParameterID(), c.layout.outputId);
        for (auto* level : { group.inputLevelParameter, group.outputLevelParameter })
        {
            // The range is symmetric, so a rangeDb of 24 gives -24 to 24 with the starting value
            // of 0 dB in the middle.
            EXPECT_EQ (level->getNormalisableRange().start, -c.layout.rangeDb);
            EXPECT_EQ (level->getNormalisableRange().end, c.layout.rangeDb);
            EXPECT_EQ (level->getPlainValue(), 0.0f);
        }
        EXPECT_EQ (group.outputControlParameter != nullptr, c.layout.withOutputControl);
        if (c.layout.withOutputControl)
        {
            EXPECT_EQ (group.outputCompensationParameter->isOn(), c.layout.compensationDefault);
            EXPECT_EQ (group.outputControlParameter->getIndex(), 1) << "automatic by default";
        }

        // Handed over in host order; the layout owns them from then on.
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        group.addLevelParameters (layout);
        // Declared before the tree so that it is destroyed after it: the tree refers to the
        // processor and its parameters until its own end.
        juce::AudioProcessorGraph processor;
        juce::UndoManager undo;
        juce::AudioProcessorValueTreeState tree (processor, &undo, "PARAMETERS", std::move (layout));
        EXPECT_EQ (processor.getParameters().size(), c.parameters);
        EXPECT_EQ (processor.getParameters()[0], group.inputLevelParameter);
    }
}

TEST (LevelParameterGroup, AppliedOutputLevelFollowsTheControlMode)
{
    struct Case
    {
        int control;
        bool compensation;
        float expectedDb;
    };
    // Output level -3 dB; the product's compensating level +5 dB.
    const Case cases[] = { { LevelSnapshot::manualControl, false, -3.0f },
                           { LevelSnapshot::manualControl, true, -3.0f },
                           { 1, true, 5.0f },
                           { 1, false, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "control " << c.control << " compensation " << c.compensation);
        LevelSnapshot levels;
        levels.outputDb = -3.0f;
        levels.control = c.control;
        levels.compensation = c.compensation;
        // Manual control gives -3 dB whatever the switch says. With control 1 the output level
        // plays no part: the 5 dB passed in applies with compensation on, and 0 dB with it off.
        EXPECT_EQ (levels.appliedOutputDb (5.0f), c.expectedDb);
    }
}

TEST (LevelParameterGroup, ReadsTheManualModeWithoutAnOutputControl)
{
    LevelParameterGroup group;
    group.createLevelParameters ({ "inputlevel2", "outputlevel2", 24.0f, false, false, false });
    group.inputLevelParameter->setPlainValueNotifyingHost (6.0f);
    group.outputLevelParameter->setPlainValueNotifyingHost (-2.0f);

    const auto levels = group.readLevels();
    EXPECT_EQ (levels.inputDb, 6.0f);
    EXPECT_EQ (levels.outputDb, -2.0f);
    EXPECT_EQ (levels.control, LevelSnapshot::manualControl);
    EXPECT_FALSE (levels.compensation);
    // The 9 dB offered is ignored, since a group without the control reads as manual.
    EXPECT_EQ (levels.appliedOutputDb (9.0f), -2.0f);
}
