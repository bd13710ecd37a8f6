/*
 * Checks what the processor answers outside a state restore: the single program it reports, the
 * user guide file it finds, what randomising may change, and the notices it flags for an editor.
 * The fixture gives each test a fresh processor; a test then changes parameters or files and asks
 * that processor again, so the order of steps within a test matters. The notice test sets values
 * on a second thread and reads the resulting flags back on its own.
 */
#include "StateTestProcessor.h"

#include "presets/OrvanePresetManager.h"

#include "support/AllocationWatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace
{
class ProcessorPrograms : public ::testing::Test
{
protected:
    // The destructor body runs before the members are destroyed, so pending messages are delivered
    // while the processor still exists.
    ~ProcessorPrograms() override { pumpMessages (20); }

    juce::File productFolder() const { return OrvaneAudioProcessor::getUserDataFolder().getChildFile ("Statetest"); }

    // Declared before the processor, so it is constructed first and destroyed last.
    ScopedTestHome home;
    StateTestProcessor processor;
};
} // namespace

TEST_F (ProcessorPrograms, TheHostSeesOneNamedProgramThatCannotChange)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Without a default preset the program carries the product's name.
    EXPECT_EQ (processor.getProgramName (0), "Orvane Statetest");

    // Index 3 lies outside the one program, while the rename targets the program that exists;
    // neither call may alter the answers above.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Orvane Statetest");

    // With one, the program is the default preset.
    ASSERT_TRUE (processor.presetManager->saveAsDefaultPreset (processor.getStateAsVar(), {}));
    EXPECT_EQ (processor.getProgramName (0), "default");
}

TEST_F (ProcessorPrograms, TheUserGuideIsTheProductsOwnElseAnyGuideElseTheExpectedPath)
{
    const auto folder = productFolder();
    const auto own = folder.getChildFile ("Statetest User Guide.pdf");

    EXPECT_EQ (processor.getUserGuideFile(), own); // nothing there yet

    ASSERT_TRUE (folder.getChildFile ("Statetest User Guide.pdf").createDirectory()); // a folder, not a guide
    ASSERT_TRUE (folder.getChildFile ("Older User Guide.pdf").create());
    ASSERT_TRUE (folder.getChildFile ("Sub").getChildFile ("Deep User Guide.pdf").create());
    EXPECT_EQ (processor.getUserGuideFile(), folder.getChildFile ("Older User Guide.pdf"));

    // File::create() reports success without doing anything when the path already exists, so the
    // folder has to go first or no real file would take its place.
    ASSERT_TRUE (own.deleteRecursively());
    ASSERT_TRUE (own.create());
    EXPECT_EQ (processor.getUserGuideFile(), own);
}

TEST_F (ProcessorPrograms, RandomisingLeavesTheInterfaceSettingsAndClearsTheUndoHistory)
{
    processor.uiScaleParameter->setValueWithGesture (0.3f);
    const auto before = processor.getStateAsVar();
    processor.undoManager.beginNewTransaction();

    std::srand (1234);
    bool gainMoved = false;

    for (int round = 0; round < 5; ++round)
    {
        processor.randomiseParameters();
        // Gain starts at 0.3 and the flag accumulates over the five rounds, so one round that
        // happens to leave it there does not fail the test.
        gainMoved = gainMoved || processor.gain->getValue() != 0.3f;
        EXPECT_LE (processor.gain->getValue(), 0.9999f);
    }

    for (auto* id : { "active", "useOGL", "showmeters", "meterbrightness", "colorscheme", "uiscale" })
        EXPECT_EQ (processor.getStateAsVar()[id], before[id]) << id;

    EXPECT_TRUE (gainMoved);
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_FALSE (processor.presetManager->getNavigator().isRandomised()); // no preset was current
}

TEST_F (ProcessorPrograms, SchemeAndScaleChangesFlagTheirEditorNoticesWithoutAllocatingOrPosting)
{
    pumpMessages (20);
    (void) processor.editorNotices.takeAll();
    MessageRecorder messages;
    processor.addActionListener (&messages);

    struct Case
    {
        OrvaneParameter* parameter;
        float value;
        std::optional<EditorNotice> notice; // none: the editor is not told
    };

    const Case cases[] = { { processor.colourSchemeParameter, 0.0f, EditorNotice::colourScheme },
                           { processor.uiScaleParameter, 0.5f, EditorNotice::uiScale },
                           { processor.gain, 0.5f, std::nullopt },
                           { processor.activeParameter, 0.0f, std::nullopt } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter->getParameterID());
        // Off the message thread, as host automation arrives: nothing is allocated there.
        int allocations = -1;
        // The watch is made on the thread that sets the value, and join() returns before the count
        // is read. Starting from -1 keeps the check for 0 from passing unless run() has delivered
        // a count.
        std::thread ([&] {
            AllocationWatch watch;
            allocations = watch.run ([&] { c.parameter->setValueNotifyingHost (c.value); });
        }).join();
        EXPECT_EQ (allocations, 0);

        const auto notices = processor.editorNotices.takeAll();
        // An empty optional equals no notice, so gain and the active switch expect both flags
        // clear, while the scale case expects uiScale set and colourScheme clear.
        for (const auto notice : { EditorNotice::colourScheme, EditorNotice::uiScale })
            EXPECT_EQ (notices.contains (notice), c.notice == notice);
        EXPECT_TRUE (processor.editorNotices.takeAll().isEmpty()); // taken once
    }

    // The notices travel by flag, never as messages.
    pumpMessages (30);
    EXPECT_TRUE (messages.messages.isEmpty());
    processor.removeActionListener (&messages);
}
