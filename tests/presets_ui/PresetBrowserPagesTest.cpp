// The preset bar, library page and save page on an X display, driven by synthesised
// mouse and key events over a 50-preset fixture library in a temporary home.
#include "ManualClock.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/PageEvents.h"
#include "support/ImageDifference.h"

/** Sets a parameter as a host does: normalised value, listeners told. */
inline void setPlain (juce::RangedAudioParameter& parameter, float plain)
{
    // The setter takes a value from 0 to 1, so the plain value is first mapped through the
    // parameter's own range.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

#include <presets_ui/OrvanePresetBar.h>
#include <presets_ui/PresetLibraryPage.h>
#include <presets_ui/PresetSavePage.h>

#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
/** Answers the file dialogs with a prepared file. */
struct FixedChooser : PresetFileChooser
{
    // Calls back before returning, so an import or a save started by a test has finished by the
    // next line and needs no message pumping.
    void chooseFileToOpen (const juce::String&, const juce::File&, const juce::String&, Callback cb) override { cb (answer); }
    void chooseFileToSave (const juce::String&, const juce::File&, const juce::String&, Callback cb) override { cb (answer); }
    // Read at each request, so a test can change it between two dialogs.
    juce::File answer;
};

// Hands a press and a release straight to the component, without hit testing, so a component
// covered by another one still gets its click. A point of (0, 0) is the default and means the
// centre, so that corner cannot be clicked with this helper.
void click (juce::Component& c, juce::Point<int> at = {})
{
    if (at == juce::Point<int>())
        at = c.getLocalBounds().getCentre();
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto screen = c.localPointToGlobal (at).toFloat();
    const auto now = juce::Time::getCurrentTime();
    // One click, not dragged, with the press and the event at the same point, so that handlers
    // telling clicks from drags see a click.
    const juce::MouseEvent down (source, c.getLocalPoint (nullptr, screen), juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0,
                                 0, &c, &c, now, c.getLocalPoint (nullptr, screen), now, 1, false);
    c.mouseDown (down);
    const juce::MouseEvent up (source, c.getLocalPoint (nullptr, screen), {}, 1.0f, 0, 0, 0, 0, &c, &c, now,
                               c.getLocalPoint (nullptr, screen), now, 1, false);
    c.mouseUp (up);
}

// Each test starts with fifty presets written to disk and scanned, 30 in Factory and 20 in User,
// and with the bar, library page and save page laid out in one desktop window. Handlers are mostly
// called directly; tests pump messages only where a result arrives asynchronously.
class PresetBrowserPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the processor is constructed, so that its manager does not start with
        // what an earlier test in this process left.
        OrvanePresetManager::resetProcessWideState();
        processor = std::make_unique<TestFilterbankProcessor>();
        processor->presetManager->hostConstructed(); // what a product's createParameterTree ends with
        root = processor->presetManager->getPresetRoot();
        const auto state = processor->getStateAsVar();
        const char* categories[] = { "Bass", "Lead", "Pad", "Drums", "Keys" };
        // The index decides each property, so tests can count on them. Number 38, for example, is
        // in User, by Ann (even), in Drums (38 % 5 = 3) and tagged "bright" (38 % 3 = 2).
        for (int i = 0; i < 50; ++i)
        {
            const auto bank = i < 30 ? juce::String ("Factory") : juce::String ("User");
            // Numbers are padded to two digits, so the text "Preset 4" matches 40 to 49 and not
            // number 4, which is called "Preset 04".
            auto p = Preset::create (
                root.getChildFile (bank).getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 2) + ".orv"), "tst8",
                i % 2 == 0 ? "Ann" : "Bo", {}, categories[i % 5], {}, juce::StringArray { i % 3 == 0 ? "warm" : "bright" }, {},
                state, processor->presetManager->getHasher(), true);
            ASSERT_TRUE (p->save (state, {}));
        }
        // A scan already under way may have passed folders before the files were written. It is
        // waited out first, so that the rescan below sees all fifty.
        pumpMessagesUntil ([this] { return ! processor->presetManager->isScanning(); });
        processor->presetManager->rescan();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // which therefore has to cope with a bar that was never created.
        ASSERT_TRUE (pumpMessagesUntil ([this] {
            return ! processor->presetManager->isScanning() && processor->presetManager->getLibrary().getPresets().size() == 50;
        }));

        bar = std::make_unique<OrvanePresetBar> (*processor, std::make_unique<Page>(), std::make_unique<Page>(),
                                                 std::make_unique<Page>(), timers);
        window.setLookAndFeel (&lookAndFeel);
        window.setSize (1000, 720);
        window.addAndMakeVisible (*bar);
        bar->setBounds (0, 0, 1000, 32);
        window.addToDesktop (0);
        window.setVisible (true);
        // The two pages belong to the bar but are shown as children of the window. Both fill the
        // space below the bar, 720 - 32 = 688 pixels, and so overlap; click() reaches either one
        // all the same.
        for (auto* page : std::initializer_list<juce::Component*> { &library(), &save() })
        {
            window.addAndMakeVisible (page);
            page->setBounds (0, 32, 1000, 688);
        }
        window.sendLookAndFeelChange();
    }

    // The order matters: the bar was built on the processor and owns the pages shown in the
    // window, so it goes first. The processor follows while the temporary home still exists.
    void TearDown() override
    {
        bar.reset();
        window.setLookAndFeel (nullptr);
        processor.reset();
    }

    // A blank page for the three page arguments of the bar's constructor; no test here looks at
    // its content.
    struct Page : OrvanePage
    {
        bool showsPresetBar() override { return true; }
        NavigationComponent* getNavigationComponent() override { return nullptr; }
    };

    PresetLibraryPage& library() { return bar->getLibraryPageObject(); }
    PresetSavePage& save() { return bar->getSavePage(); }
    OrvanePresetManager& manager() { return *processor->presetManager; }
    // Reads the pointer under the state lock and returns a shared copy, so the preset stays alive
    // for the caller after the lock is released, even if another one is loaded.
    std::shared_ptr<Preset> current()
    {
        const juce::ScopedLock sl (processor->stateLock);
        return manager().getCurrentPreset();
    }

    // Members are destroyed in reverse order, so the home is declared first to outlast everything
    // that may use its files. The timers and the look-and-feel likewise stand before the window
    // and the bar that use them.
    ScopedTestHome home;
    std::unique_ptr<TestFilterbankProcessor> processor;
    juce::File root;
    ManagedTimerSource timers;
    OrvaneLookAndFeel lookAndFeel { nullptr };
    juce::Component window;
    std::unique_ptr<OrvanePresetBar> bar;
};
} // namespace

TEST_F (PresetBrowserPages, MenuPickLoadsThePresetAndNextWalksItsList)
{
    auto& list = bar->presetList;
    const auto menu = list.buildPresetMenu();
    EXPECT_GE (menu.getNumItems(), 5);

    // Result 1 is the first preset of "All"; the bar's next button then walks "All".
    list.menuItemChosen (1);
    ASSERT_NE (current(), nullptr);
    const auto first = current();
    EXPECT_EQ (list.getText(), first->getName());
    // Compares addresses: the manager walks the library's own list, not a copy of it.
    EXPECT_EQ (manager().getNavigationList(), &manager().getLibrary().getMenuLists().all);

    click (bar->nextButton);
    // Stepping forward must change the preset, and stepping back must return to the same shared
    // object, not just to one of the same name.
    ASSERT_NE (current(), first);
    click (bar->previousButton);
    EXPECT_EQ (current(), first);
}

TEST_F (PresetBrowserPages, ALongPresetListOpensAsOneScrollingColumnWithinTheDisplay)
{
    // These presets exist only in memory; no files are written for them. They replace the fifty of
    // the fixture when they are handed to the manager.
    PresetList many;
    for (int i = 0; i < 3000; ++i)
        many.push_back (std::make_shared<Preset> (
            root.getChildFile ("Bank " + juce::String (i % 7)).getChildFile ("Preset " + juce::String (i) + ".orv"), "tst8", "",
            juce::URL(), "", "", juce::StringArray(), "", juce::String::toHexString (i), false, false));
    manager().setPresets (std::move (many));

    // "All" is the first row; its list opens with the options the field opens its menu with.
    auto& list = bar->presetList;
    const auto menu = list.buildPresetMenu();
    juce::PopupMenu::MenuItemIterator rows (menu);
    ASSERT_TRUE (rows.next());
    auto* all = rows.getItem().subMenu.get();
    ASSERT_NE (all, nullptr);
    // All 3000 rows are in a single submenu, with no grouping by bank, which makes the list far
    // taller than a display.
    ASSERT_EQ (all->getNumItems(), 3000);
    // Returns without waiting for a choice, so the open window can be examined below. JUCE gives
    // no handle to it, hence the search among the desktop's components by name.
    all->showMenuAsync (list.getMenuOptions());

    juce::Component* menuWindow = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isVisible())
            menuWindow = c;
    ASSERT_NE (menuWindow, nullptr);

    const auto bounds = menuWindow->getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);
    ASSERT_NE (display, nullptr);
    // The user area leaves out space taken by panels and docks, so the menu must keep clear of
    // those as well.
    EXPECT_TRUE (display->userArea.contains (bounds)) << bounds.toString() << " on " << display->userArea.toString();

    // Collects the distinct left edges of the rows. Rows laid out in several columns would have
    // several, so a set of size one means a single column.
    std::set<int> columns;
    int rowsBottom = 0;
    for (auto* row : menuWindow->getChildren())
    {
        columns.insert (row->getX());
        rowsBottom = std::max (rowsBottom, row->getBottom());
    }
    EXPECT_EQ (columns.size(), 1u);
    EXPECT_GT (rowsBottom, menuWindow->getHeight()); // more rows than fit: the list scrolls

    auto* firstRow = menuWindow->getChildComponent (0);
    ASSERT_NE (firstRow, nullptr);
    const int firstRowY = firstRow->getY();
    // The braces zero the fields that are not set here. A negative deltaY scrolls down, which
    // moves the rows up, so the first row's y must fall.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    menuWindow->mouseWheelMove (mouseEventFor (*menuWindow, menuWindow->getLocalBounds().getCentre().toFloat(), {}), wheel);
    EXPECT_LT (firstRow->getY(), firstRowY);

    // Closed and pumped here so that no menu window is still open when TearDown takes the bar
    // away.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
}

TEST_F (PresetBrowserPages, SlotsAndUndoFollowTheManager)
{
    EXPECT_FALSE (bar->undoButton.isEnabled());
    // Copying gives both slots the same content, which the button then shows as "A = B". No
    // messages are pumped in this test: the buttons must be up to date when the click returns.
    click (bar->copyButton);
    EXPECT_TRUE (bar->copyButton.isIdentical());
    EXPECT_EQ (bar->copyButton.getShownText(), "A = B");
    click (bar->slotButton);
    // Slots count from 0, so the first switch shows 1 and the second returns to 0.
    EXPECT_EQ (bar->slotButton.getShownSlot(), 1);
    click (bar->slotButton);
    EXPECT_EQ (bar->slotButton.getShownSlot(), 0);
}

TEST_F (PresetBrowserPages, SearchFilterSortAndRowClick)
{
    ManualClock clock;
    auto& page = library();
    page.results.resized();
    EXPECT_EQ (page.results.caption.getText(), "50 PRESETS");
    // Only the rows in view are components.
    EXPECT_GT (page.results.getNumRowComponents(), 0);
    EXPECT_LT (page.results.getNumRowComponents(), 20);

    auto& field = page.search.searchBar.searchField;
    // The text is set silently and the page is told directly, which leaves out the search bar's
    // typing delay.
    field.setText ("Preset 4", false);
    page.searchTextChanged (&page.search.searchBar);
    // The fixture names 40 to 49 match. This search stays in force for the rest of the test, so
    // the category, the row click and the arrow key all work on a narrowed list.
    EXPECT_EQ (page.results.getNumResults(), 10);
    EXPECT_EQ (page.results.caption.getText(), "10 PRESETS MATCHING CRITERIA");

    page.tagClicked (&page.filters.categoryBag, "Bass");
    EXPECT_EQ (manager().getFilters().category, "Bass");
    page.tagClicked (&page.filters.categoryBag, "bass"); // a second click, in any case, clears it
    EXPECT_EQ (manager().getFilters().category, "");

    page.tableHeaderColumnClicked (&page.results.header, 1); // already by name: the direction flips
    EXPECT_TRUE (manager().getLibrary().getSortOrder().descending);
    // Title 0 belongs to the favourites column, so 1 is the name. State 2 is what a title shows
    // for descending order.
    EXPECT_EQ (page.results.header.titles[1]->sortState, 2);

    auto* row = page.results.findRow (0);
    // A row may have no component when it is out of view, so the pointer is checked before it is
    // used.
    ASSERT_NE (row, nullptr);
    click (*row);
    EXPECT_EQ (current(), row->getPreset());
    EXPECT_EQ (page.getPanelMode(), PresetLibraryPage::previewPanel);

    // Arrows walk the results; other keys are left to the host.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &page));
    // The key must have loaded a different preset from the clicked one, not merely been reported
    // as handled.
    EXPECT_NE (current(), row->getPreset());
    EXPECT_FALSE (page.keyPressed (juce::KeyPress (' '), &page));
}

TEST_F (PresetBrowserPages, TheHeaderCursorFollowsThePointerAsItMovesEntersAndLeaves)
{
    auto& header = library().results.header;
    const auto resize = juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    // Hovering: no button held.
    const auto pointerAt = [&header] (int x) {
        return mouseEventFor (header, { (float) x, (float) header.getHeight() / 2.0f }, {});
    };
    const auto showsResize = [&] { return header.getMouseCursor() == resize; };

    // Moves along the header pixel by pixel and keeps the first x that shows the resize cursor, so
    // the test does not depend on column widths or on how wide the grab zone is. It stays at -1 if
    // there is none.
    int edgeX = -1;
    for (int x = 0; x < header.getWidth() && edgeX < 0; ++x)
    {
        header.mouseMove (pointerAt (x));
        if (showsResize())
            edgeX = x;
    }
    ASSERT_GE (edgeX, 0) << "no draggable column edge along the header";
    // One pixel from the left end lies well inside the first column, away from any edge.
    const int insideFirstColumn = 1;

    header.mouseMove (pointerAt (insideFirstColumn));
    EXPECT_FALSE (showsResize());
    // The pointer can arrive on an edge without a move event before it, so entering alone must set
    // the cursor.
    header.mouseEnter (pointerAt (edgeX));
    EXPECT_TRUE (showsResize());
    // Leaving must restore the normal cursor; otherwise the resize cursor would remain from the
    // edge visited just before.
    header.mouseExit (pointerAt (insideFirstColumn));
    EXPECT_FALSE (showsResize());
}

TEST_F (PresetBrowserPages, DraggedColumnWidthsSurviveAHostStateRoundTrip)
{
    auto& header = library().results.header;
    const auto before = header.getColumnWidths();
    // Tells the page about the widths without a real drag, then stores them at once, because the
    // state taken below has to contain them already.
    library().tableHeaderWidthsChanged (&header);
    library().saveColumnWidths();
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // A second processor proves that the widths travel inside the state block and are not merely
    // remembered by the first one.
    auto restored = std::make_unique<TestFilterbankProcessor>();
    restored->setStateInformation (state.getData(), (int) state.getSize());
    // Restoring may finish in posted messages, so these are delivered before the property is read.
    ASSERT_TRUE (deliverMessagesPostedSoFar());
    EXPECT_EQ (PresetLibraryPage::parseColumnWidths (restored->instanceProperties.getValue ("library_column_widths")),
               (OrvanePresetComponent::ColumnWidths { before[0], before[1], before[2], before[3], before[4] }));
}

TEST_F (PresetBrowserPages, ImportingTwiceKeepsBothCopiesAndAnUnreadableFileIsRemoved)
{
    auto chooser = std::make_unique<FixedChooser>();
    // Ownership moves to the page on the next line. The raw pointer stays usable as long as the
    // page keeps this chooser, which it does throughout the test.
    auto* answers = chooser.get();
    library().fileChooser = std::move (chooser);
    const auto outside = home.getHome().getChildFile ("Bright.orv");
    // A copy of a real preset, so that the import can read it; only its file name is new.
    root.getChildFile ("Factory/Preset 00.orv").copyFileTo (outside);
    answers->answer = outside;

    library().importPreset();
    library().importPreset();
    EXPECT_TRUE (root.getChildFile ("User/Bright.orv").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("User/Bright-1.orv").existsAsFile());
    EXPECT_EQ (current()->file, root.getChildFile ("User/Bright-1.orv"));
    // The fifty of the fixture plus two imports. The source file itself lies outside the library
    // and is not counted.
    EXPECT_EQ (manager().getLibrary().getPresets().size(), 52u);

    const auto junk = home.getHome().getChildFile ("Junk.orv");
    junk.replaceWithText ("not a preset");
    answers->answer = junk;
    library().importPreset();
    // A failed import must leave no trace: no copy in the user folder, and the preset loaded
    // before stays current.
    EXPECT_FALSE (root.getChildFile ("User/Junk.orv").exists());
    EXPECT_TRUE (library().alert.isVisible());
    EXPECT_EQ (current()->file, root.getChildFile ("User/Bright-1.orv"));
}

TEST_F (PresetBrowserPages, SaveToUserAsksBeforeOverwritingAndRetiresTheHalvFile)
{
    auto& page = save();
    // Without a navigator there is no page to go back to after a save, so the save page stays in
    // place for the next steps.
    page.setNavigator (nullptr);
    page.saveAs.nameField.setText ("Deep Bass", true);
    page.updateSaveButtons();
    ASSERT_TRUE (page.saveAs.saveToUserButton.isEnabled());
    // Puts a file of the older extension beside the save target, sharing its stem; a successful
    // save has to move it away.
    root.getChildFile ("User/Deep Bass.halv").replaceWithText ("older format");

    click (page.saveAs.saveToUserButton);
    const auto saved = root.getChildFile ("User/Deep Bass.orv");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (current()->file, saved);
    EXPECT_TRUE (root.getChildFile ("Unused Presets/Deep Bass.halv").existsAsFile());

    // A second save of the same name waits for the alert; CANCEL writes nothing.
    const auto before = saved.getLastModificationTime();
    page.saveAs.nameField.setText ("Deep Bass", true);
    click (page.saveAs.saveToUserButton);
    ASSERT_TRUE (page.alert.isVisible());
    // Dismissing drops the pending save, so the next click on the save button has to ask again
    // before the confirm button can write.
    click (page.alert.dismissButton);
    EXPECT_EQ (saved.getLastModificationTime(), before);
    click (page.saveAs.saveToUserButton);
    click (page.alert.confirmButton);
    // Overwriting must replace the library's entry for this file. A second entry for the same path
    // would make the count 2.
    EXPECT_EQ (std::count_if (manager().getLibrary().getPresets().begin(), manager().getLibrary().getPresets().end(),
                              [&saved] (const auto& p) { return p->file == saved; }),
               1);
}

TEST_F (PresetBrowserPages, UnsafeNamesAndFailedSavesKeepThePageAndTheOldFiles)
{
    auto& page = save();
    page.setNavigator (nullptr);
    // Taken literally, this name would put the file one level above User, in the preset root,
    // which is where the check below looks for it.
    page.saveAs.nameField.setText ("../Escape", true);
    page.updateSaveButtons();
    click (page.saveAs.saveToUserButton);
    EXPECT_TRUE (page.alert.isVisible());
    EXPECT_FALSE (root.getChildFile ("Escape.orv").exists());
    page.alert.hide();

    // A write that fails (the target is a folder, so nothing can be renamed over
    // it): what was there and the ".halv" namesake stay, and the page stays open.
    const auto folder = home.getHome().getChildFile ("Chosen");
    // A folder bearing the target's name, with a file inside, cannot be replaced by renaming a
    // file over it. That makes the write fail without relying on permissions, which would not stop
    // a privileged user.
    folder.getChildFile ("Keep.orv").createDirectory();
    folder.getChildFile ("Keep.orv/inside").replaceWithText ("old");
    folder.getChildFile ("Keep.halv").replaceWithText ("older");
    page.saveAs.nameField.setText ("Keep", true);
    // Called directly because the target lies outside the user folder; the return value says
    // whether the preset was written.
    EXPECT_FALSE (page.savePreset (folder.getChildFile ("Keep.orv")));
    EXPECT_EQ (folder.getChildFile ("Keep.orv/inside").loadFileAsString(), "old");
    EXPECT_TRUE (folder.getChildFile ("Keep.halv").existsAsFile());
    // The older namesake may move only after the new file is in place; moving it first would lose
    // it from its folder when the write fails.
    EXPECT_FALSE (root.getChildFile ("Unused Presets/Keep.halv").exists());
    EXPECT_TRUE (page.alert.isVisible());
    EXPECT_EQ (page.saveAs.nameField.getText(), "Keep");
}

TEST_F (PresetBrowserPages, ScanTextReplacesTheListWhileScanning)
{
    manager().rescan();
    // Called straight after the rescan, with no messages pumped in between, so the bar is looked
    // at while the scan is still reported as running.
    bar->updateScanState();
    EXPECT_TRUE (bar->scanLabel.isVisible());
    EXPECT_FALSE (bar->presetList.isVisible());
    // Only the two ends of the text are compared, as the number between them depends on how far
    // the scan has come.
    EXPECT_TRUE (bar->scanLabel.getText().startsWith ("Scanning: "));
    EXPECT_TRUE (bar->scanLabel.getText().endsWith (" presets found"));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! manager().isScanning(); }));
    // The bar learns of the end of the scan later than the manager does, so it gets a wait of its
    // own. The result is ignored because the checks below report a timeout.
    pumpMessagesUntil ([this] { return ! bar->scanLabel.isVisible(); });
    EXPECT_FALSE (bar->scanLabel.isVisible());
    EXPECT_TRUE (bar->presetList.isVisible() && bar->nextButton.isVisible());
}

TEST_F (PresetBrowserPages, SaveAsAsksBeforeReplacingTheOrvFileOfANameWithoutExtension)
{
    auto& page = save();
    page.setNavigator (nullptr);
    auto chooser = std::make_unique<FixedChooser>();
    // The chosen path has no extension and does not exist itself. The file at risk is "Lead.orv",
    // so the question has to be asked about the name after the extension is added.
    chooser->answer = home.getHome().getChildFile ("Mine/Lead");
    home.getHome().getChildFile ("Mine").createDirectory();
    const auto existing = home.getHome().getChildFile ("Mine/Lead.orv");
    existing.replaceWithText ("old");
    page.fileChooser = std::move (chooser);
    page.saveAs.nameField.setText ("Lead", false);
    page.updateSaveButtons();

    click (page.saveAs.saveAsButton);
    ASSERT_TRUE (page.alert.isVisible());
    // While the alert is open nothing has been written; only the confirm button may replace the
    // contents.
    EXPECT_EQ (existing.loadFileAsString(), "old");
    click (page.alert.confirmButton);
    EXPECT_NE (existing.loadFileAsString(), "old");
    EXPECT_EQ (current()->file, existing);
    // The page remembers the folder of the last successful save.
    EXPECT_EQ (page.savingFolder, existing.getParentDirectory());
}

TEST_F (PresetBrowserPages, OwnCategoriesAndTagsAreCapitalisedOnceAndEmptyEntriesAddNothing)
{
    auto& details = save().details;
    details.categoryEntry.setText ("deep house", false);
    details.textEditorReturnKeyPressed (details.categoryEntry);
    EXPECT_EQ (details.category, "Deep House");
    // Capitalising turns this into "Deep House" again, so it matches the entry already listed and
    // adds no second one.
    details.categoryEntry.setText ("DEEP HOUSE", false);
    details.textEditorReturnKeyPressed (details.categoryEntry);
    EXPECT_EQ (details.ownCategories, juce::StringArray { "Deep House" });

    // An entry of spaces only counts as empty.
    details.tagEntry.setText ("  ", false);
    details.textEditorReturnKeyPressed (details.tagEntry);
    EXPECT_TRUE (details.ownTags.isEmpty());
    EXPECT_TRUE (details.selectedTags.isEmpty());

    // Removing the chosen own category leaves none chosen: saving is off.
    save().saveAs.nameField.setText ("Name", false);
    // Removal ignores case: the lower-case text still finds "Deep House".
    details.tagRemoveClicked (&details.categoryBag, "deep house");
    save().updateSaveButtons();
    EXPECT_EQ (details.category, "");
    // The name field is filled, so the missing category alone keeps the button off.
    EXPECT_FALSE (save().saveAs.saveToUserButton.isEnabled());
}

TEST_F (PresetBrowserPages, SavePageUsesReturnAndLeavesOtherKeysToTheHost)
{
    auto& page = save();
    page.setNavigator (nullptr);
    page.saveAs.nameField.setText ("By Return", false);
    page.updateSaveButtons();
    EXPECT_FALSE (page.keyPressed (juce::KeyPress (' '), &page));
    // True means the key was used. The file must exist as soon as the call returns, since no
    // messages are pumped before the check.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &page));
    EXPECT_TRUE (root.getChildFile ("User/By Return.orv").existsAsFile());
}

TEST_F (PresetBrowserPages, UndoFollowsTheUndoManager)
{
    EXPECT_FALSE (bar->undoButton.isEnabled());
    // Starts a new undo step, so that the change below can be undone on its own.
    processor->undoManager.beginNewTransaction();
    setPlain (*processor->centreParameters[0], processor->centreParameters[0]->value.load() + 100.0f);
    // The button follows the undo manager asynchronously, so messages are pumped until it is
    // enabled; the next line reports it if that never happens.
    pumpMessagesUntil ([this] { return bar->undoButton.isEnabled(); });
    EXPECT_TRUE (bar->undoButton.isEnabled());
    click (bar->undoButton);
    EXPECT_TRUE (bar->redoButton.isEnabled());
}

namespace
{
// Sends a press, one move and a release straight to the component. All three events carry the same
// press position, so a handler that measures the distance from the start of the drag gets toX -
// fromX, for example 458 - 418 = 40.
void drag (juce::Component& c, int fromX, int toX, int y)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    // The last argument marks an event away from the start as dragged, so the release is not
    // mistaken for a click, which on the table header would change the sort order.
    const auto event = [&] (int x, juce::ModifierKeys mods) {
        return juce::MouseEvent (source, { (float) x, (float) y }, mods, 1.0f, 0, 0, 0, 0, &c, &c, now,
                                 { (float) fromX, (float) y }, now, 1, x != fromX);
    };
    c.mouseDown (event (fromX, juce::ModifierKeys::leftButtonModifier));
    c.mouseDrag (event (toX, juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (event (toX, {}));
}
} // namespace

TEST_F (PresetBrowserPages, DraggingABoundaryMovesWidthBetweenNeighboursAndNeverSorts)
{
    auto& results = library().results;
    auto& header = results.header;
    // The pixel positions used below hold for this width only: 970 pixels remain after the fixed
    // column and are shared 2:1:1:1, which gives 388 and three times 194.
    ASSERT_EQ (header.getWidth(), 1000);
    const auto before = header.getColumnWidths();
    ASSERT_EQ (before, (std::vector<int> { 30, 388, 194, 194, 194 }));
    const auto sortBefore = manager().getLibrary().getSortOrder().field;

    drag (header, 418, 458, 10); // the NAME/CATEGORY boundary, 40 pixels right
    // What the name column gains its right neighbour loses: 388 + 40 = 428 and 194 - 40 = 154. The
    // total stays 1000 and the last two columns do not move.
    EXPECT_EQ (header.getColumnWidths(), (std::vector<int> { 30, 428, 154, 194, 194 }));
    EXPECT_TRUE (results.widthsFromUser);
    EXPECT_EQ (manager().getLibrary().getSortOrder().field, sortBefore);
    auto* row = results.findRow (0);
    ASSERT_NE (row, nullptr);
    // The category column now begins at 30 + 428 = 458, and its text 2 pixels further in. Existing
    // rows must follow the header at once.
    EXPECT_EQ (row->categoryLabel.getX(), 458 + 2);

    // The favourites/NAME boundary does not move: the favourites column is fixed.
    drag (header, 30, 80, 10);
    EXPECT_EQ (header.getColumnWidths()[0], 30);
}

// The bar and the library's banks panel drawn as they were when their references
// were last looked at (tests/presets_ui/refresh-references.sh writes them anew).
TEST_F (PresetBrowserPages, BarAndLibraryMatchTheirReferenceImages)
{
    // Named by its file: the library lists presets in the order the folder gives them,
    // which differs between file systems (ext4 gives them as written, tmpfs newest first).
    const auto& presets = manager().getLibrary().getPresets();
    const auto shown = std::find_if (presets.begin(), presets.end(),
                                     [this] (const auto& p) { return p->file == root.getChildFile ("User/Preset 38.orv"); });
    // Checked before the iterator is dereferenced below.
    ASSERT_NE (shown, presets.end());
    manager().setCurrentPreset (*shown, true, true);
    library().setPanelMode (PresetLibraryPage::banksPanel);
    const juce::File references (ORVANE_PRESET_UI_REFERENCES);
    // When this variable is set, the images are written to that folder and nothing is compared, so
    // a pass in that mode says nothing about the drawing.
    const auto* refreshTo = std::getenv ("ORVANE_REFRESH_REFERENCES_TO");

    for (auto [component, name] :
         { std::pair<juce::Component*, const char*> { bar.get(), "preset-bar.png" }, { &library(), "library-banks.png" } })
    {
        // Both sides of the comparison are brought to RGB, so a difference in pixel format or
        // alpha channel does not count.
        const auto image = component->createComponentSnapshot (component->getLocalBounds()).convertedToFormat (juce::Image::RGB);
        if (refreshTo != nullptr)
        {
            const auto file = juce::File (refreshTo).getChildFile (name);
            // A JUCE file stream opens an existing file at its end, so an old image has to be
            // deleted or the new one would be appended to it.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
            continue;
        }
        // The limit applied below is a share of the area: 0.002 of a 1000 by 32 bar is 64 pixels,
        // and of the 1000 by 688 page 1376. A missing or unreadable reference gives an invalid
        // image and stops the test.
        const auto reference = juce::ImageFileFormat::loadFrom (references.getChildFile (name));
        ASSERT_TRUE (reference.isValid()) << name;
        // A few pixels may move with font rasterisation; a drawing change moves many.
        EXPECT_LE (fractionOfDifferingPixels (image, reference.convertedToFormat (juce::Image::RGB), 48), 0.002) << name;
    }
}
