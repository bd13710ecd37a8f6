// The preset browser inside an editor of the shell: a user finds a preset by text
// and filter, loads it, compares A/B, saves a changed copy to "User" and imports a file.
#include "ManualClock.h"
#include "editor/EditorTestSupport.h"

#include <presets_ui/OrvanePresetsUi.h>

#include <gtest/gtest.h>

namespace
{
class BrowserEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<EditorTestProcessor>>
{
public:
    explicit BrowserEditor (EditorTestProcessor& p) : WithPresetBrowser (p, 1000.0f, 752.0f) {}

    std::unique_ptr<OrvanePage> createMainPage (bool openGL) override
    {
        return std::make_unique<TestMainPage> (productProcessor, mainPageSetup (openGL));
    }
    std::unique_ptr<OrvanePage> createSettingsPage() override { return std::make_unique<RecordingPage> (false, -1); }

    // The cast to a reference throws std::bad_cast if the navigation bar holds another kind of
    // preset bar, so a wrong set-up stops the test here.
    OrvanePresetBar& bar() { return dynamic_cast<OrvanePresetBar&> (getNavBar()->getPresetBar()); }
};

// Stands in for the file dialog: it ignores the title, folder and pattern and calls back with the
// fixed file before the choose call returns.
struct AnsweringChooser : PresetFileChooser
{
    explicit AnsweringChooser (juce::File f) : answer (std::move (f)) {}
    void chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&, Callback cb) override { cb (answer); }
    void chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, Callback cb) override { cb (answer); }
    juce::File answer;
};
} // namespace

TEST (PresetBrowserInAnEditor, FindLoadCompareSaveAndImport)
{
    // Declared first so that it outlives the processor, which is made under this home.
    ScopedTestHome home;
    OrvanePresetManager::resetProcessWideState();
    auto processor = std::make_unique<EditorTestProcessor>();
    processor->presetManager->hostConstructed(); // what a product's createParameterTree ends with
    auto& manager = *processor->presetManager;
    const auto root = manager.getPresetRoot();
    // The four presets share this one state, so loading any of them changes the current preset
    // without changing parameter values.
    const auto state = processor->getStateAsVar();
    // The category is the last word of the name: "Deep Bass" gets "Bass", the tag clicked further
    // down.
    for (const auto* name : { "Warm Pad", "Bright Lead", "Deep Bass", "Soft Keys" })
        ASSERT_TRUE (Preset::create (root.getChildFile ("Factory").getChildFile (juce::String (name) + ".orv"), "tst8", "Ann", {},
                                     juce::String (name).fromLastOccurrenceOf (" ", false, false), {}, {}, {}, state,
                                     manager.getHasher(), true)
                         ->save (state, {}));
    // A scan already under way may have passed the folder before the files were written. It is
    // left to finish, and a new one then has to find all four.
    pumpMessagesUntil ([&] { return ! manager.isScanning(); });
    manager.rescan();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! manager.isScanning() && manager.getLibrary().getPresets().size() == 4; }));

    {
        // The inner scope destroys the editor before the processor it refers to.
        BrowserEditor editor (*processor);
        editor.setVisible (true);
        editor.addToDesktop (0);
        // The main page appears only once messages are pumped, so the bar and its pages are
        // fetched after this wait.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.getMainPage() != nullptr; }));
        auto& bar = editor.bar();
        auto& library = bar.getLibraryPageObject();

        // Open the library through the bar and find "Deep Bass" by text and category.
        bar.libraryButton.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.getCurrentPage() == &library; }));
        // Passing false sends no change message, so the next line calls the listener method by
        // hand to run the search.
        library.search.searchBar.searchField.setText ("deep", false);
        library.searchTextChanged (&library.search.searchBar);
        library.tagClicked (&library.filters.categoryBag, "Bass");
        ASSERT_EQ (library.results.getNumResults(), 1);
        library.presetClicked (library.results.findRow (0));
        ASSERT_NE (manager.getCurrentPreset(), nullptr);
        EXPECT_EQ (manager.getCurrentPreset()->getName(), "Deep Bass");
        EXPECT_EQ (bar.presetList.getText(), "Deep Bass");

        // A/B: copy A into B, change B, and switching back restores A's value.
        auto& centre = *processor->centreParameters[0];
        // Taken after the preset was loaded, this is slot A's value and the reference for the
        // comparison after switching back.
        const auto original = centre.value.load();
        // triggerClick only posts the click. Messages have to be delivered before the slot
        // changes, or the copy would not have happened yet.
        bar.copyButton.triggerClick();
        ASSERT_TRUE (deliverMessagesPostedSoFar());
        bar.slotButton.triggerClick();
        // Slots count from 0, so 1 is B and 0 is A.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return bar.slotButton.getShownSlot() == 1; }));
        setPlain (centre, original + 100.0f);
        ASSERT_TRUE (deliverMessagesPostedSoFar());
        bar.slotButton.triggerClick();
        pumpMessagesUntil ([&] { return bar.slotButton.getShownSlot() == 0; });
        ASSERT_TRUE (deliverMessagesPostedSoFar());
        EXPECT_FLOAT_EQ (centre.value.load(), original);
        EXPECT_EQ (bar.slotButton.getShownSlot(), 0);

        // A changed copy saved to "User" becomes the current preset.
        setPlain (centre, original + 100.0f);
        bar.saveButton.triggerClick();
        auto& save = bar.getSavePage();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.getCurrentPage() == &save; }));
        EXPECT_EQ (save.saveAs.nameField.getText(), "Deep Bass");
        save.saveAs.nameField.setText ("Deep Bass 2", false);
        // The name was set without a change message, so the buttons are brought up to date by hand
        // before one is clicked.
        save.updateSaveButtons();
        save.saveAs.saveToUserButton.triggerClick();
        // Returning to the main page marks the end of the save, so the file and the current preset
        // are checked only after it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.getCurrentPage() == editor.getMainPage(); }));
        EXPECT_TRUE (root.getChildFile ("User/Deep Bass 2.orv").existsAsFile());
        EXPECT_EQ (manager.getCurrentPreset()->getName(), "Deep Bass 2");

        // Import a file from outside the library.
        const auto outside = home.getHome().getChildFile ("Shared Pad.orv");
        root.getChildFile ("Factory/Warm Pad.orv").copyFileTo (outside);
        // Replaces the chooser before the click, so the import gets its file at once and no dialog
        // opens.
        library.fileChooser = std::make_unique<AnsweringChooser> (outside);
        library.navigation.importButton.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return root.getChildFile ("User/Shared Pad.orv").existsAsFile(); }));
        EXPECT_EQ (manager.getCurrentPreset()->getName(), "Shared Pad");
        // Six are the four factory presets, the saved "Deep Bass 2" and the imported "Shared Pad".
        EXPECT_EQ (manager.getLibrary().getPresets().size(), 6u);
    }
    // Delivers messages still queued after the editor has closed while the processor they may
    // concern is alive. The processor is then destroyed before home.
    pumpMessages (20);
    processor.reset();
}
