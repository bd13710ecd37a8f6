#include "TreeTestProcessor.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

namespace
{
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
    TreeTestProcessor processor;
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

namespace
{
/** Sets the processor's state from a host's thread the moment the parameter tree takes
    a value into its entry for `identifier`, before the tree has answered its own change:
    a host restoring on its thread while the message thread takes the edits not in the
    tree yet. JUCE tells a changed entry's own listeners before its parent's (the tree's). */
class RestoreWhileTheTreeTakesAValue : private juce::ValueTree::Listener
{
public:
    RestoreWhileTheTreeTakesAValue (OrvaneAudioProcessor& p, const juce::String& identifier, juce::MemoryBlock state)
        : processor (p), entry (p.parameterTree->state.getChildWithProperty ("id", identifier)), chunk (std::move (state))
    {
        entry.addListener (this);
    }
    ~RestoreWhileTheTreeTakesAValue() override { entry.removeListener (this); }

    bool restored = false;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        if (std::exchange (restored, true))
            return;
        std::thread host ([this] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        host.join();
    }

    OrvaneAudioProcessor& processor;
    juce::ValueTree entry;
    juce::MemoryBlock chunk;
};
} // namespace

TEST_F (UndoSteps, AStateRestoredWhileTheTreeTakesPendingEditsIsTheStateKept)
{
    processor.gain->setValueNotifyingHost (0.8f);
    processor.mode->setValueNotifyingHost (0.0f);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto savedState = processor.getStateAsVar();

    const struct
    {
        const char* flush;
        std::function<void()> run;
    } flushes[] = {
        { "a gesture begins", [&] { processor.beginUndoStep(); } },
        { "the history is cleared", [&] { processor.clearUndoHistory(); } },
        { "a restore on the host's thread cleared the history",
          [&] {
              // Its clear reaches the message thread later, posted: the state restored here
              // holds the values the host set before the other restore.
              juce::MemoryBlock other;
              processor.getStateInformation (other);
              std::thread host ([&] { processor.setStateInformation (other.getData(), (int) other.getSize()); });
              host.join();
              deliverMessagesPostedSoFar();
          } },
    };

    for (const auto& f : flushes)
    {
        SCOPED_TRACE (f.flush);
        processor.gain->setValueNotifyingHost (0.8f);
        processor.clearUndoHistory();
        // The host's edits, not in the tree yet.
        processor.gain->setValueNotifyingHost (0.2f);
        processor.mode->setValueNotifyingHost (1.0f);

        RestoreWhileTheTreeTakesAValue restore (processor, "gain", saved);
        f.run();
        ASSERT_TRUE (restore.restored);
        pumpMessages (700); // the tree's own timer takes what is left

        EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.8f);
        EXPECT_FLOAT_EQ (processor.mode->getValue(), 0.0f);
        EXPECT_EQ (juce::JSON::toString (processor.getStateAsVar()), juce::JSON::toString (savedState));
    }
}

TEST_F (UndoSteps, AValueAnotherThreadSetsWhileARestoreRunsIsDropped)
{
    processor.gain->setValueNotifyingHost (0.8f);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.gain->setValueNotifyingHost (0.2f);

    // The moment the restore has set the gain, a block on the audio thread delivers an
    // edit the host queued before the restore.
    struct LateEdit : juce::AudioProcessorListener
    {
        explicit LateEdit (OrvaneParameterFloat& p) : gain (p) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index != gain.getParameterIndex() || std::exchange (delivered, true))
                return;
            std::thread audio ([this] { gain.setValue (0.35f); });
            audio.join();
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        OrvaneParameterFloat& gain;
        bool delivered = false;
    } lateEdit (*processor.gain);

    processor.addListener (&lateEdit);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.removeListener (&lateEdit);

    ASSERT_TRUE (lateEdit.delivered);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.8f);

    // Once the restore is over, other threads' values are taken again.
    std::thread audio ([&] { processor.gain->setValue (0.35f); });
    audio.join();
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.35f);
}
