#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "support/WithoutAudio.h"

#include <core/parameters/OrvaneParameterChoice.h>
#include <core/parameters/OrvaneParameterFloat.h>

#include <gtest/gtest.h>

namespace
{
/** A product with a float and a choice parameter in the base's own parameter tree. */
class UndoTestProcessor : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    UndoTestProcessor()
        : WithoutAudio<OrvaneAudioProcessor> ({ "Undotest", "Orvane Undotest", "tst9", "1.0.0" },
                                              BusesProperties()
                                                  .withInput ("Input", juce::AudioChannelSet::stereo())
                                                  .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        gain = new OrvaneParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.3f);
        mode = new OrvaneParameterChoice ({ "mode", 1 }, "Mode", { "A", "B", "C" }, 2);
        createParameterTree();
    }

    ~UndoTestProcessor() override { beginDestruction(); }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        layout.add (std::unique_ptr<OrvaneParameterFloat> (gain), std::unique_ptr<OrvaneParameterChoice> (mode));
    }

    OrvaneParameterFloat* gain = nullptr;
    OrvaneParameterChoice* mode = nullptr;
};

class UndoSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pumpMessages (20);
        processor.clearUndoHistory();
    }
    void TearDown() override { pumpMessages (20); }

    /** A drag as a slider makes it: one gesture through several values. */
    void drag (juce::AudioProcessorParameter& parameter, std::initializer_list<float> values)
    {
        parameter.beginChangeGesture();
        for (auto v : values)
            parameter.setValueNotifyingHost (v);
        parameter.endChangeGesture();
    }

    ScopedTestHome home;
    UndoTestProcessor processor;
};
} // namespace

TEST_F (UndoSteps, EachGestureIsUndoneAndRedoneOnItsOwn)
{
    drag (*processor.gain, { 0.4f, 0.5f });
    pumpMessages (700); // the parameter tree has taken every value by now
    drag (*processor.gain, { 0.6f, 0.7f });
    pumpMessages (700);
    drag (*processor.gain, { 0.8f, 0.9f });
    pumpMessages (700);

    const float afterUndo[] = { 0.7f, 0.5f, 0.3f };
    for (auto expected : afterUndo)
    {
        ASSERT_TRUE (processor.undoManager.undo());
        EXPECT_NEAR (processor.gain->getValue(), expected, 1.0e-6f);
    }
    EXPECT_FALSE (processor.undoManager.canUndo());

    const float afterRedo[] = { 0.5f, 0.7f, 0.9f };
    for (auto expected : afterRedo)
    {
        ASSERT_TRUE (processor.undoManager.redo());
        EXPECT_NEAR (processor.gain->getValue(), expected, 1.0e-6f);
    }
    EXPECT_FALSE (processor.undoManager.canRedo());
}

TEST_F (UndoSteps, QuickClicksStayApartThoughTheTreeTakesValuesLate)
{
    // Two clicks well within the parameter tree's timer interval.
    drag (*processor.mode, { processor.mode->convertTo0to1 (0.0f) });
    drag (*processor.gain, { 0.9f });
    pumpMessages (700);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (processor.gain->getValue(), 0.3f, 1.0e-6f);
    EXPECT_EQ (processor.mode->getIndex(), 0);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (processor.mode->getIndex(), 2);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (UndoSteps, ValuesSetJustBeforeTheHistoryIsClearedAreNoStep)
{
    // As a preset load or an A/B switch does: values set, history cleared at once.
    drag (*processor.gain, { 0.8f });
    processor.clearUndoHistory();
    pumpMessages (700);

    EXPECT_FALSE (processor.undoManager.canUndo());

    drag (*processor.gain, { 0.2f });
    pumpMessages (700);
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (processor.gain->getValue(), 0.8f, 1.0e-6f);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (UndoSteps, GesturesMadeWhileAStepIsHeldAreUndoneTogether)
{
    drag (*processor.gain, { 0.4f });
    pumpMessages (700);
    {
        // A reset of every band or a drawn stroke: one gesture per parameter, one step.
        const OrvaneAudioProcessor::UndoStepHold oneStep (processor);
        drag (*processor.gain, { 0.6f });
        drag (*processor.mode, { 0.0f });
        pumpMessages (700);
        drag (*processor.gain, { 0.8f });
    }
    pumpMessages (700);
    drag (*processor.mode, { 0.5f }); // the next gesture starts a step of its own again
    pumpMessages (700);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (processor.mode->getValue(), 0.0f, 1.0e-6f);
    EXPECT_NEAR (processor.gain->getValue(), 0.8f, 1.0e-6f);

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (processor.gain->getValue(), 0.4f, 1.0e-6f);
    EXPECT_NEAR (processor.mode->getValue(), 1.0f, 1.0e-6f);
}

TEST_F (UndoSteps, AnEditUndoneBeforeTheTreeTookItIsTheEditUndone)
{
    drag (*processor.gain, { 0.4f });
    pumpMessages (700);
    // Undone and redone at once, well within the parameter tree's timer interval.
    drag (*processor.gain, { 0.6f });

    ASSERT_TRUE (processor.undoStep());
    EXPECT_NEAR (processor.gain->getValue(), 0.4f, 1.0e-6f);
    pumpMessages (700);
    EXPECT_NEAR (processor.gain->getValue(), 0.4f, 1.0e-6f) << "the undone edit came back from the tree";

    ASSERT_TRUE (processor.redoStep());
    EXPECT_NEAR (processor.gain->getValue(), 0.6f, 1.0e-6f);
    ASSERT_TRUE (processor.undoStep());
    ASSERT_TRUE (processor.undoStep());
    EXPECT_NEAR (processor.gain->getValue(), 0.3f, 1.0e-6f);
    EXPECT_FALSE (processor.undoManager.canUndo());
}
