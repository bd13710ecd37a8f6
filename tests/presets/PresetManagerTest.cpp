/*
 * Drives the preset manager through real TestPresetProcessor instances, with preset files, side
 * files and factory content on disk as the input. A ManagerFixture test usually lays out files
 * under root(), builds a processor and pumps the message thread until the scan ends; it then
 * checks the library, the parameter values, the messages sent and the files written. Files meant
 * for the first scan must exist before makeProcessor() is called, since construction starts
 * reading them. Several tests run two instances on one root, or move work to another thread, to
 * pin down what each thread may do. The scanner's own lifetime is tested without a processor.
 */
#include "PresetTestSupport.h"

#include "presets/PresetFileReader.h"
#include "presets/PresetRootFiles.h"
#include "presets/PresetScanner.h"
#include "support/ThreadSleep.h"

#include <atomic>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>

using namespace PresetTests;

namespace
{
/** Records the action messages the manager sends to itself. */
struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    int count (const juce::String& m) const
    {
        return messages.indexOf (m) < 0 ? 0 : (int) std::count (messages.begin(), messages.end(), m);
    }
    juce::StringArray messages;
};

// Shared ground for the manager tests: helpers that fill the preset root and build processors on
// it. Everything a test body declares is destroyed before the fixture is, so processors go before
// the home they work in.
struct ManagerFixture : ::testing::Test
{
    juce::File root() const
    {
        return OrvaneAudioProcessor::getUserDataFolder()
            .getChildFile (TestPresetProcessor::product().folderName)
            .getChildFile ("Presets");
    }

    // Pass false to look at the manager, or attach listeners to it, before the message thread has
    // handled anything from the start-up scan.
    std::unique_ptr<TestPresetProcessor> makeProcessor (bool waitForScan = true)
    {
        auto processor = std::make_unique<TestPresetProcessor>();

        if (waitForScan)
        {
            // The wait pumps messages because the end of a scan is delivered on this thread;
            // merely sleeping here would leave isScanning() true. A timeout is recorded as a
            // failure, but the processor is still returned.
            EXPECT_TRUE (pumpUntil ([&] { return ! processor->manager().isScanning(); }));
        }

        return processor;
    }

    // Names and states depend only on the index, so calls for two folders produce presets that
    // share both. P7.orv holds 7 / 100.0 = 0.07 in whichever folder it is written.
    void writePresets (int count, const juce::String& folder = "Factory")
    {
        for (int i = 0; i < count; ++i)
            writePreset (root().getChildFile (folder).getChildFile ("P" + juce::String (i) + ".orv"),
                         stateFor ("atv8", i / 100.0));
    }

    ScopedPresetHome home;
};

// Returns the first match in list order, or null when there is none. Names need not be unique
// across folders, so a test that writes P17 twice gets whichever comes first.
std::shared_ptr<Preset> byName (const PresetList& list, const juce::String& name)
{
    for (const auto& p : list)
        if (p->getName() == name)
            return p;

    return nullptr;
}
}

TEST_F (ManagerFixture, FreshInstanceScansPublishesProgressAndWritesTheCache)
{
    // 23 valid presets, one preset of another plug-in and one file with broken JSON make 25 files
    // on disk, of which only the 23 may reach the library and the cache.
    writePresets (23);
    writePreset (root().getChildFile ("Other/Foreign.orv"), stateFor ("tnl8"));
    root().getChildFile ("Broken.orv").replaceWithText ("{");

    auto processor = makeProcessor();
    auto& manager = processor->manager();

    EXPECT_EQ (manager.getLibrary().getPresets().size(), 23u);
    EXPECT_EQ (manager.getRootHash(), OrvanePresetManager::computeRootHash (root()));
    const auto cache = PresetRootFiles::readCache (root());
    ASSERT_TRUE (cache.has_value());
    EXPECT_EQ (cache->presets.size(), 23u);

    // A rescan of 25 files: two partial publications, one completion.
    MessageRecorder recorder;
    RecordingListener listener;
    // Both observers are attached after the first scan has ended, so the counts below belong to
    // the rescan alone.
    manager.addActionListener (&recorder);
    manager.addListener (&listener);
    manager.rescan();
    // rescan() returns with the scan still under way and the old list already emptied. Anything
    // needed from the old presets, such as a hash, has to be copied before the call.
    EXPECT_TRUE (manager.isScanning());
    EXPECT_TRUE (manager.getLibrary().getPresets().empty());
    ASSERT_TRUE (pumpUntil ([&] { return ! manager.isScanning(); }));

    EXPECT_EQ (recorder.count ("scan_progress"), 2);
    EXPECT_EQ (recorder.count ("scan_completed"), 1);
    EXPECT_EQ (manager.getLibrary().getPresets().size(), 23u);
    // A lower bound, unlike the exact message counts above: further scan notifications are
    // allowed.
    EXPECT_GE (listener.count ("scan"), 4);
    EXPECT_FALSE (listener.offMessageThread);
    // The observers are declared after the processor and so are destroyed first; without these
    // removals the manager would be left with pointers to dead objects.
    manager.removeListener (&listener);
    manager.removeActionListener (&recorder);
}

TEST_F (ManagerFixture, LaterInstancesStartFromTheCacheAndRescanOnlyWhenPathsChange)
{
    writePresets (5);
    // The temporary instance waits for its scan and is destroyed at the end of this statement.
    // Only what it left on disk or in process-wide state remains for the next one.
    makeProcessor();

    {
        // Not waiting matters here: no message has been pumped when the next line finds five
        // presets, so they cannot have come from a delivered scan.
        auto second = makeProcessor (false);
        EXPECT_EQ (second->manager().getLibrary().getPresets().size(), 5u); // from the cache, before any scan
        MessageRecorder recorder;
        second->manager().addActionListener (&recorder);
        ASSERT_TRUE (pumpUntil ([&] { return ! second->manager().isScanning(); }));
        // The paths still match the cache, so the instance stops scanning without announcing a
        // completed scan.
        EXPECT_EQ (recorder.count ("scan_completed"), 0);
        second->manager().removeActionListener (&recorder);
    }

    // Clears what the manager class keeps between instances, so the third one has to judge the
    // cache against the files. The added path makes the two differ, and the rescan finds 5 + 1 = 6
    // presets.
    OrvanePresetManager::resetProcessWideState();
    writePreset (root().getChildFile ("User/New.orv"), stateFor ("atv8"));

    auto third = makeProcessor();
    EXPECT_EQ (third->manager().getLibrary().getPresets().size(), 6u);
    EXPECT_NE (byName (third->manager().getLibrary().getPresets(), "New"), nullptr);
}

TEST_F (ManagerFixture, FactoryContentChangesForceAFullScanDespiteTheCache)
{
    writePresets (2);
    makeProcessor(); // writes the cache; no staged content yet

    // Factory content is staged in a folder named after the product, where payload.json lists the
    // paths to be copied. It is put there only after the first instance has gone, so the cache on
    // disk knows nothing of it.
    const auto staging = home.getStagingRoot().getChildFile (TestPresetProcessor::product().folderName);
    writePreset (staging.getChildFile ("Presets/Factory/Shipped.orv"), stateFor ("atv8"));
    staging.getChildFile ("payload.json")
        .replaceWithText (R"({"folder_name": "PresetTest", "payload_version": "2", "payload": [{"path": "Presets/Factory"}]})");

    auto processor = makeProcessor();
    auto& manager = processor->manager();

    EXPECT_EQ (manager.getSyncResult().kind, FactorySyncResult::synced);
    // The staged preset joins the two already in Factory, 2 + 1 = 3. A result of 2 would mean the
    // list was taken from the cache written before the sync.
    EXPECT_EQ (manager.getLibrary().getPresets().size(), 3u);
    EXPECT_NE (byName (manager.getLibrary().getPresets(), "Shipped"), nullptr);
    EXPECT_TRUE (root().getChildFile (".factory_synced-PresetTest").existsAsFile());
}

TEST_F (ManagerFixture, SideFilesThatAreNoRegularFilesNeitherHangNorCrashTheConstructor)
{
    writePresets (2);
    root().createDirectory();

    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A constructor that opened these names without checking the file type first would
    // hang.
    for (const auto* name : { ".cache", ".favorites", ".featured" })
        ASSERT_EQ (::mkfifo (root().getChildFile (name).getFullPathName().toRawUTF8(), 0600), 0);

    // This pipe has the extension of a preset, so the scan meets it too; the count below must stay
    // at 2.
    ASSERT_EQ (::mkfifo (root().getChildFile ("Factory/Pipe.orv").getFullPathName().toRawUTF8(), 0600), 0);
    // The folder is a real one and only the file in it is a pipe, so the lookup gets as far as
    // default.orv and has to turn it down there.
    root().getChildFile (".default").createDirectory();
    ASSERT_EQ (::mkfifo (root().getChildFile (".default/default.orv").getFullPathName().toRawUTF8(), 0600), 0);

    auto processor = makeProcessor();
    EXPECT_EQ (processor->manager().getLibrary().getPresets().size(), 2u);
    EXPECT_EQ (processor->manager().getDefaultPreset(), nullptr);
}

TEST_F (ManagerFixture, LoadingMarksModifiedOnlyAfterTheFirstRealChange)
{
    writePreset (root().getChildFile ("Factory/Loud.orv"), stateFor ("atv8", 0.8));
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    MessageRecorder recorder;
    manager.addActionListener (&recorder);

    ASSERT_TRUE (manager.setCurrentPreset (byName (manager.getLibrary().getPresets(), "Loud"), true, true));
    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.8f);
    EXPECT_FALSE (manager.getNavigator().isPresetModified());
    // Loading fills only the active slot. The other still holds the start-up state, so the slots
    // differ although the preset counts as unmodified.
    EXPECT_FALSE (manager.getNavigator().areSlotsIdentical());
    // Delivers what the load itself has queued before the recorder is cleared; otherwise those
    // messages could arrive later and spoil the counts.
    pump();
    recorder.messages.clear();

    processor->setPlain ("uiscale", 2.0f); // a UI setting never counts
    pump();
    EXPECT_FALSE (manager.getNavigator().isPresetModified());

    // Two changes in a row give a single message, because only the change that turns the state
    // from unmodified to modified is announced.
    processor->setPlain ("mix", 0.3f);
    processor->setPlain ("mix", 0.4f);
    pump();
    EXPECT_TRUE (manager.getNavigator().isPresetModified());
    EXPECT_EQ (recorder.count ("parameter_changed"), 1);

    // Copying the slot arms the announcement again: the next change is reported although the
    // preset was already marked as modified, which brings the total to 2.
    manager.copySlot();
    processor->setPlain ("mix", 0.5f);
    pump();
    EXPECT_EQ (recorder.count ("parameter_changed"), 2);
    manager.removeActionListener (&recorder);
}

TEST_F (ManagerFixture, SlotsSwitchStatesAndKeepUiSettings)
{
    writePreset (root().getChildFile ("Factory/A.orv"), stateFor ("atv8", 0.6));
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    RecordingListener listener;
    manager.addListener (&listener);

    // While the slots are identical a switch only changes the active slot.
    const auto appliedBefore = processor->statesApplied;
    manager.selectSlot (1);
    EXPECT_EQ (manager.getNavigator().getActiveSlot(), 1);
    EXPECT_EQ (processor->statesApplied, appliedBefore);
    // Selecting the slot that is already active does nothing, so one notification is expected
    // after two calls.
    manager.selectSlot (1);
    EXPECT_EQ (listener.count ("slots"), 1);
    manager.selectSlot (0);

    ASSERT_TRUE (manager.setCurrentPreset (byName (manager.getLibrary().getPresets(), "A"), true, true)); // slot A holds gain 0.6
    // Changes one sound parameter and one UI setting before the switch. The gain must be stored
    // with slot A, while the UI scale must stay as it is on both switches.
    processor->setPlain ("gain", 0.9f);
    processor->setPlain ("uiscale", 3.0f);

    manager.selectSlot (1); // slot B: the state from start-up
    // 0.25 is the gain the processor started with, which slot B has kept since then.
    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.25f);
    EXPECT_FLOAT_EQ (processor->plain ("uiscale"), 3.0f);

    processor->setPlain ("uiscale", 1.5f);
    manager.selectSlot (0); // slot A, with the edit made before switching
    // Returning gives 0.9, not the preset's 0.6: leaving a slot stores the live state, not the
    // preset that was loaded into it.
    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.9f);
    EXPECT_FLOAT_EQ (processor->plain ("uiscale"), 1.5f);
    manager.removeListener (&listener);
}

TEST_F (ManagerFixture, PresetRewrittenAsSomethingElseIsNotMadeCurrent)
{
    writePreset (root().getChildFile ("Factory/A.orv"), stateFor ("atv8", 0.6));
    writePreset (root().getChildFile ("Factory/B.orv"), stateFor ("atv8", 0.7));
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    const auto a = byName (manager.getLibrary().getPresets(), "A");
    const auto b = byName (manager.getLibrary().getPresets(), "B");
    ASSERT_TRUE (manager.setCurrentPreset (a, true, true));

    // The library still holds the object scanned when B was valid. The refusal therefore shows
    // that the file is read and checked again at load time, before the current preset or any
    // parameter changes.
    writePreset (b->file, stateFor ("tnl8", 0.1));
    EXPECT_FALSE (manager.setCurrentPreset (b, true, true));
    EXPECT_EQ (manager.getCurrentPreset(), a);
    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.6f);

    // Valid JSON, but an array where a preset needs an object.
    b->file.replaceWithText ("[]");
    EXPECT_FALSE (manager.setCurrentPreset (b, true, true));
    EXPECT_EQ (manager.getCurrentPreset(), a);

    // A file that has gone still becomes current; only the apply does nothing.
    b->file.deleteFile();
    EXPECT_TRUE (manager.setCurrentPreset (b, true, true));
    EXPECT_EQ (manager.getCurrentPreset(), b);
    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.6f);
}

TEST_F (ManagerFixture, AdoptingANewListKeepsUnsavedEdits)
{
    writePreset (root().getChildFile ("Factory/A.orv"), stateFor ("atv8", 0.6));
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    ASSERT_TRUE (manager.setCurrentPreset (byName (manager.getLibrary().getPresets(), "A"), true, true));
    processor->setPlain ("gain", 0.95f);
    pump();
    ASSERT_TRUE (manager.getNavigator().isPresetModified());

    // The rescan replaces every preset object, so the manager has to find the current preset again
    // in the new list without applying it. Applying it would put the gain back to 0.6 and lose the
    // edit.
    manager.rescan();
    ASSERT_TRUE (pumpUntil ([&] { return ! manager.isScanning(); }));

    EXPECT_FLOAT_EQ (processor->plain ("gain"), 0.95f);
    EXPECT_TRUE (manager.getNavigator().isPresetModified());
    ASSERT_NE (manager.getCurrentPreset(), nullptr);
    // Compares shared pointers, not names, so a current preset still pointing at the object from
    // the old list would fail here.
    EXPECT_EQ (manager.getCurrentPreset(), byName (manager.getLibrary().getPresets(), "A")); // the new list's object
}

TEST_F (ManagerFixture, PreviousAndNextWalkTheChosenList)
{
    writePresets (3);
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    const auto& list = manager.getLibrary().getMenuLists().all;
    ASSERT_EQ (list.size(), 3u);
    // The pointers are copied out of the list so that they can serve as fixed expectations in the
    // table below.
    const auto p0 = list[0], p1 = list[1], p2 = list[2];

    struct Case
    {
        std::shared_ptr<Preset> from;
        bool next, wrap;
        std::shared_ptr<Preset> expected;
    };

    // A preset that is in no list and has no file behind it, for the case where the current preset
    // cannot be found in the list being walked.
    const std::shared_ptr<Preset> stranger = std::make_shared<Preset> (root().getChildFile ("X.orv"), "atv8", "", juce::URL(), "",
                                                                       "", juce::StringArray(), "", "h", false, false);
    // From p2, next gives p0 with wrapping and stays on p2 without it; previous mirrors this at
    // p0. A preset outside the list leads to p0 in either direction.
    const Case cases[] = {
        { p1, true, false, p2 },  { p2, true, true, p0 },   { p2, true, false, p2 },       { p0, false, true, p2 },
        { p0, false, false, p0 }, { p1, false, false, p0 }, { stranger, true, false, p0 }, { stranger, false, false, p0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from->getName() + (c.next ? " next" : " previous") + (c.wrap ? " wrapping" : ""));
        manager.setCurrentPreset (c.from, false, true);

        if (c.next)
            manager.loadNextPreset (list, c.wrap);
        else
            manager.loadPreviousPreset (list, c.wrap);

        EXPECT_EQ (manager.getCurrentPreset(), c.expected);
    }

    // No current preset: the first of menuAll, which becomes the navigation list.
    manager.setCurrentPreset (nullptr, false, true);
    // Holds only p2, so ending on p0 proves that the list passed in is ignored when there is no
    // current preset.
    const PresetList other { p2 };
    manager.loadNextPreset (other, true);
    EXPECT_EQ (manager.getCurrentPreset(), p0);
    EXPECT_EQ (manager.getNavigationList(), &manager.getLibrary().getMenuLists().all);
}

TEST_F (ManagerFixture, AdjacentPresetFallsBackToAllWhenTheGroupListIsGone)
{
    writePresets (2, "Bank");
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    RecordingListener listener;
    manager.addListener (&listener);

    manager.loadAdjacentPreset (false); // no list yet, no current preset: menuAll twice over
    EXPECT_EQ (listener.count ("navigation"), 2);
    EXPECT_EQ (manager.getCurrentPreset(), manager.getLibrary().getMenuLists().all[0]);
    EXPECT_EQ (manager.getNavigationList(), &manager.getLibrary().getMenuLists().all);

    ASSERT_FALSE (manager.getLibrary().getMenuLists().byBank.empty());
    // The navigation list is held by address, and this one lies inside the menu lists that the
    // library rebuilds.
    manager.setNavigationList (&manager.getLibrary().getMenuLists().byBank[0].categories[0].presets);
    EXPECT_EQ (manager.getNavigationList(), &manager.getLibrary().getMenuLists().byBank[0].categories[0].presets);

    // After this call the old address must not be used any more. The manager has to notice that
    // the group is gone and answer with the list of all presets, which is empty by now.
    manager.setPresets ({}); // the group disappears with the rebuild
    EXPECT_EQ (manager.getNavigationList(), &manager.getLibrary().getMenuLists().all);
    manager.loadAdjacentPreset (true); // an empty list: nothing happens, nothing breaks
    manager.removeListener (&listener);
}

TEST_F (ManagerFixture, DefaultPresetIsWrittenSafelyAndLoadedAtStart)
{
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    const auto folder = root().getChildFile (".default");
    folder.createDirectory();
    // Stands for a default in the older format. A successful save must remove it, so that
    // default.orv is the only one left.
    folder.getChildFile ("default.halv").replaceWithText (R"({"pluginID": "atv8"})");

    processor->setPlain ("gain", 0.7f);
    ASSERT_TRUE (manager.saveAsDefaultPreset (processor->getStateAsVar(), {}));
    EXPECT_TRUE (folder.getChildFile ("default.orv").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("default.halv").exists());
    ASSERT_NE (manager.getDefaultPreset(), nullptr);
    EXPECT_TRUE (manager.getDefaultPreset()->quiet);
    // The text is kept so that a refused save can be shown to leave the file exactly as it was.
    // The two states tried are one holding nothing but a gain and one of another plug-in.
    const auto saved = folder.getChildFile ("default.orv").loadFileAsString();

    // Refused states leave the earlier default in place.
    EXPECT_FALSE (manager.saveAsDefaultPreset (object ({ { "gain", 0.1 } }), {}));
    EXPECT_FALSE (manager.saveAsDefaultPreset (stateFor ("tnl8"), {}));
    EXPECT_EQ (folder.getChildFile ("default.orv").loadFileAsString(), saved);

    // Destroys the first instance, and with it the object `manager` refers to. The next instance
    // can know the default only from the file.
    processor.reset();
    auto next = makeProcessor();
    ASSERT_NE (next->manager().getDefaultPreset(), nullptr);
    EXPECT_TRUE (next->manager().setCurrentPreset (next->manager().getDefaultPreset(), false, false));
    EXPECT_FLOAT_EQ (next->plain ("gain"), 0.7f);
}

TEST_F (ManagerFixture, DefaultThatFailsValidationIsNotReplacedByTheOlderFile)
{
    const auto folder = root().getChildFile (".default");
    // A default.orv that exists but belongs to another plug-in still takes precedence: the result
    // is no default at all, even with a usable default.halv beside it.
    writePreset (folder.getChildFile ("default.orv"), stateFor ("tnl8"));
    folder.getChildFile ("default.halv").replaceWithText (R"({"pluginID": "atv8"})");
    EXPECT_EQ (makeProcessor()->manager().getDefaultPreset(), nullptr);

    folder.getChildFile ("default.orv").deleteFile();
    // A folder of that name does not count as a file, so this time the lookup goes on to
    // default.halv, and the preset is marked as legacy.
    folder.getChildFile ("default.orv").createDirectory();
    auto processor = makeProcessor();
    ASSERT_NE (processor->manager().getDefaultPreset(), nullptr);
    EXPECT_TRUE (processor->manager().getDefaultPreset()->legacy);
}

TEST_F (ManagerFixture, PresetsAreListedAndLoadedByWholeDecimalIds)
{
    writePreset (root().getChildFile ("Factory/First.orv"), stateFor ("atv8", 0.1), "Anna", "bass", { "warm" });
    writePreset (root().getChildFile ("Factory/Second.orv"), stateFor ("atv8", 0.2));
    auto processor = makeProcessor();
    auto& manager = processor->manager();

    const auto list = juce::JSON::parse (manager.getPresetListJson());
    ASSERT_EQ (list.size(), 2);

    for (int i = 0; i < 2; ++i)
    {
        // An id is the preset's index in getPresets() written as a decimal string. It is therefore
        // only good for as long as that list stays the same.
        EXPECT_EQ (list[i]["id"], juce::var (juce::String (i)));
        EXPECT_EQ (list[i]["name"].toString(), manager.getLibrary().getPresets()[(size_t) i]->getName());
    }

    // With two presets the valid ids are "0" and "1", so "2" is just past the end. The long number
    // does not fit into 64 bits and must be refused rather than wrapped. A lenient parser such as
    // getIntValue() would read " 1" and "1x" as 1, which is why both are listed.
    const std::pair<const char*, bool> ids[] = { { "2", false },
                                                 { "-1", false },
                                                 { "x", false },
                                                 { " 1", false },
                                                 { "1x", false },
                                                 { "", false },
                                                 { "99999999999999999999", false },
                                                 { "1", true } };

    for (const auto& [id, loads] : ids)
    {
        SCOPED_TRACE (id);
        // Starting from no preset lets the last check tell a refused id, which leaves null, from
        // one that loaded something.
        manager.setCurrentPreset (nullptr, false, true);
        EXPECT_EQ (manager.loadPresetById (id), loads);
        EXPECT_EQ (manager.getCurrentPreset(), loads ? manager.getLibrary().getPresets()[1] : nullptr);
    }
}

TEST_F (ManagerFixture, FavouritesOfTwoInstancesAreBothKept)
{
    writePresets (4);
    auto a = makeProcessor();
    auto b = makeProcessor();
    // Hashes are looked up in a's list but used with both instances. They identify a preset by its
    // content, where a pointer would belong to one instance only.
    const auto h = [&] (int i) { return a->manager().getLibrary().getPresets()[(size_t) i]->hash; };

    a->manager().toggleFavorite (h (0));
    b->manager().toggleFavorite (h (1));
    a->manager().toggleFavorite (h (2));
    // Instance a knows of h(0) and h(2), instance b of h(1). Each write must merge its own toggles
    // with what the file already holds; a plain overwrite by b would leave h(1) alone.
    ASSERT_TRUE (a->manager().writeFavorites());
    ASSERT_TRUE (b->manager().writeFavorites());

    EXPECT_EQ (PresetRootFiles::readFavorites (root()), (FavoriteSet { h (0), h (1), h (2) }));

    // An untoggle in one instance wins over the other's stale view.
    a->manager().toggleFavorite (h (0));
    ASSERT_TRUE (a->manager().writeFavorites());
    // b has toggled nothing since its last write, so it has to adopt the file's contents and must
    // not bring h(0) back. The checks below confirm that its view in memory has followed.
    ASSERT_TRUE (b->manager().writeFavorites());
    EXPECT_EQ (PresetRootFiles::readFavorites (root()), (FavoriteSet { h (1), h (2) }));
    EXPECT_TRUE (b->manager().isFavorite (h (2)));
    EXPECT_FALSE (b->manager().isFavorite (h (0)));
}

TEST_F (ManagerFixture, CompletedScanDropsFavouritesOfVanishedPresets)
{
    writePresets (2);
    root().createDirectory();
    // The hash "gone" matches no preset in the root. When the scan completes it is dropped from
    // memory and the file is rewritten, here to nothing.
    root().getChildFile (".favorites").replaceWithText ("gone\n\n");
    auto processor = makeProcessor();
    auto& manager = processor->manager();

    EXPECT_TRUE (manager.getFavorites().getAll().empty());
    EXPECT_EQ (root().getChildFile (".favorites").loadFileAsString(), "");

    manager.toggleFavorite (manager.getLibrary().getPresets()[0]->hash);
    // The favourites menu follows the toggle at once, with no scan or pumping in between.
    EXPECT_EQ (manager.getLibrary().getMenuLists().favorites.size(), 1u);
    EXPECT_TRUE (manager.getLibrary().getResults().empty() == false);
}

TEST_F (ManagerFixture, FiltersTravelThroughTheInstanceProperties)
{
    writePresets (2, "Factory");
    writePresets (1, "Bank");
    auto a = makeProcessor();
    auto b = makeProcessor();

    {
        // The filters are read, changed and saved under one hold of the state lock, so no other
        // thread can get in between these steps.
        const juce::ScopedLock lock (a->stateLock);
        auto filters = a->manager().getFilters();
        filters.prefix = "Bank";
        filters.tags = { "Warm" };
        a->manager().getLibrary().setFilters (filters);
        a->manager().saveFilters();
    }

    // Through the host's state chunk, into another instance.
    juce::MemoryBlock chunk;
    a->getStateInformation (chunk);
    b->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (b->manager().getFilters() == a->manager().getFilters());
    // writePresets() gives its presets no tags, so the bank and tag filters together match
    // nothing. This also shows that the restored filters were applied, not merely stored.
    EXPECT_EQ (b->manager().getLibrary().getResults().size(), 0u); // no preset of Bank carries the tag
    EXPECT_EQ (b->manager().getSelectedBank()->name, "Bank");

    // A prefix naming no bank is dropped.
    b->instanceProperties.setValue ("preset_filters", R"({"prefix": "Nowhere/deeper"})");
    b->manager().restoreFiltersFromProperties();
    EXPECT_TRUE (b->manager().getFilters().prefix.isEmpty());
    // All 2 + 1 = 3 presets match again, so the "Warm" tag has gone as well: fields that the JSON
    // leaves out do not keep their earlier values.
    EXPECT_EQ (b->manager().getLibrary().getResults().size(), 3u);
}

TEST_F (ManagerFixture, BanksFeaturedAuthorsCategoriesAndClearedFilters)
{
    writePreset (root().getChildFile ("Drums/Kick.orv"), stateFor ("atv8"), "Zed", "generic");
    writePreset (root().getChildFile ("Factory/Pad.orv"), stateFor ("atv8"), "Amy", "pad");
    // The names are lower-cased but not trimmed: "ZED" becomes "zed", while " amy" keeps its
    // leading space and so differs from the author Amy. The blank line adds nothing.
    root().getChildFile (".featured").replaceWithText ("ZED\n\n amy\n");

    // Encodes a small real image, because the artwork is checked for being valid, which needs a
    // file that can be decoded.
    juce::Image picture (juce::Image::RGB, 4, 4, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    root().getChildFile ("Drums/artwork.png").replaceWithData (png.getData(), png.getDataSize());
    root().getChildFile ("Factory/artwork.png").replaceWithData (png.getData(), png.getDataSize());
    root().getChildFile ("Factory/artwork.jpg").replaceWithText ("not a picture");

    auto processor = makeProcessor();
    auto& manager = processor->manager();
    const juce::ScopedLock lock (processor->stateLock);

    // Keyed by name so that the checks do not depend on the order of the banks. User is expected
    // as a third bank although no folder of that name was written.
    std::map<juce::String, std::shared_ptr<OrvanePresetManager::Bank>> banks;

    for (const auto& bank : manager.getLibrary().getBanks())
        banks[bank->name] = bank;

    ASSERT_EQ (banks.size(), 3u);
    EXPECT_TRUE (banks["Drums"]->artwork.isValid());
    EXPECT_FALSE (banks["Factory"]->artwork.isValid()); // never looked up for Factory and User
    EXPECT_EQ (banks["User"]->numPresets, 0);
    EXPECT_EQ (manager.getLibrary().getFeaturedAuthors(), (std::set<juce::String> { "zed", " amy" }));
    // Zed comes ahead of Amy, against the alphabet, because featured authors are listed first.
    EXPECT_EQ (manager.getLibrary().getMenuLists().byAuthor[0].name, "Zed"); // " amy" never matches Amy

    // "Generic" is offered once, whatever its case in the library.
    EXPECT_EQ (manager.getCategories (true).size(), 2u);
    EXPECT_EQ (manager.getCategories (false).size(), 2u);

    auto filters = manager.getFilters();
    filters.prefix = "Drums";
    filters.phrase = "k";
    filters.includeSubfolders = false;
    filters.author = "zed";
    filters.favoritesOnly = true;
    manager.getLibrary().setFilters (filters);
    // Clearing keeps where and what the user is looking for, the prefix and the phrase, and resets
    // the rest. It also stores the result in the instance properties, as checked further down.
    manager.clearFilters();
    const auto cleared = manager.getFilters();
    EXPECT_EQ (cleared.prefix, "Drums");
    EXPECT_EQ (cleared.phrase, "k");
    EXPECT_TRUE (cleared.includeSubfolders);
    EXPECT_TRUE (cleared.author.isEmpty());
    EXPECT_FALSE (cleared.favoritesOnly);
    EXPECT_EQ (processor->instanceProperties.getValue ("preset_filters"), cleared.toJson());
    // Kick is the one preset in Drums, and its name contains the phrase "k".
    EXPECT_EQ (manager.getLibrary().getResults().size(), 1u);
}

TEST_F (ManagerFixture, ListenersHearRestoresFromOtherThreadsOnTheMessageThread)
{
    writePresets (2);
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    RecordingListener listener;
    manager.addListener (&listener);
    processor->instanceProperties.setValue ("preset_filters", R"({"phrase": "P1"})");

    std::thread host ([&] { manager.restoreFiltersFromProperties(); });
    // Joining first makes the zero below reliable: the restore has finished, yet this thread has
    // handled no message since, so the notification can only be waiting.
    host.join();
    EXPECT_EQ (listener.count ("filtered"), 0); // nothing synchronous off the message thread
    pump();

    EXPECT_GE (listener.count ("filtered"), 1);
    EXPECT_FALSE (listener.offMessageThread);
    EXPECT_EQ (manager.getLibrary().getResults().size(), 1u);
    manager.removeListener (&listener);
}

namespace
{
/** Counts the presets the scan reads (one state hash each) and holds every reader
    until `mayGoOn` says so. */
struct GatedHasher : Preset::XxHasher
{
    juce::String hashObject (const juce::var& object) const override
    {
        // Counts before waiting, so files held at the gate are included.
        ++presetsRead;
        while (! mayGoOn())
            std::this_thread::yield();
        return Preset::XxHasher::hashObject (object);
    }

    std::function<bool()> mayGoOn;
    mutable std::atomic<int> presetsRead { 0 };
};
}

TEST (PresetScannerLifetime, DestroyingDuringAScanStopsItAfterTheFilesInHand)
{
    const auto root = PrivateTemporary::makeFolder ("scan-root");
    for (int i = 0; i < 300; ++i)
        writePreset (root.getChildFile ("Factory/P" + juce::String (i) + ".orv"), stateFor ("atv8", i / 300.0));

    std::atomic<pid_t> destroyingThread { 0 };
    GatedHasher hasher;
    // The readers go on only once the destroying thread is waiting for the scan to end,
    // that is once it has asked the scan to stop.
    hasher.mayGoOn = [&] { return destroyingThread.load() != 0 && isInTimedSleep (destroyingThread.load()); };
    // The hasher and the validator are declared before the scanner and outlive it, which its
    // reader threads rely on while the destructor waits for them.
    Preset::IdValidator validator ("atv8");
    auto scanner = std::make_unique<PresetScanner> (root, hasher, validator, nullptr, [] (const juce::String&) {});
    scanner->startScan();

    // Makes sure that at least one file is in a reader's hands before destruction begins;
    // otherwise the scanner could be gone before it had read anything.
    while (hasher.presetsRead.load() == 0)
        std::this_thread::yield();

    std::thread destroyer ([&] {
        // Publishes the kernel's thread id before the destructor runs. The gate stays shut while
        // the id is 0, so storing it afterwards would leave the readers and the destructor waiting
        // for each other.
        destroyingThread = (pid_t)::syscall (SYS_gettid);
        scanner.reset();
    });
    destroyer.join();

    // Each reader finishes the file in its hands; none starts another.
    EXPECT_LE (hasher.presetsRead.load(), PresetFileReader::defaultNumThreads());
    // This test has no fixture, so it removes its own folder.
    root.deleteRecursively();
}

TEST_F (ManagerFixture, TwoInstancesSharingARootLoseNothing)
{
    writePresets (10);
    auto a = makeProcessor();
    auto b = makeProcessor();

    // One instance saves while both toggle favourites and rescan.
    std::atomic<bool> saving { true };
    std::thread saver ([&] {
        Preset::XxHasher hasher;

        for (int i = 0; i < 30; ++i)
        {
            // The thread has a hasher of its own and shares only the folder with the instances. It
            // writes 30 presets with values from 0.50 to 0.79, all different.
            auto preset = Preset::create (root().getChildFile ("User/Saved" + juce::String (i)), "atv8", "me", {}, {}, {}, {}, {},
                                          stateFor ("atv8", 0.5 + i / 100.0), hasher, false);
            EXPECT_TRUE (preset->save (stateFor ("atv8", 0.5 + i / 100.0), {}));
        }

        saving = false;
    });

    const auto hashOf = [&] (int i) { return a->manager().getLibrary().getPresets()[(size_t) i]->hash; };
    // Taken before the loop, because each rescan empties the list that hashOf() indexes.
    const auto favA = hashOf (0), favB = hashOf (1);
    a->manager().toggleFavorite (favA);
    b->manager().toggleFavorite (favB);

    while (saving.load())
    {
        a->manager().rescan();
        b->manager().rescan();
        // The outcome is not checked in here; the loop only keeps both scanners busy while files
        // are being written. The scan after the join is the one that counts.
        pumpUntil ([&] { return ! a->manager().isScanning() && ! b->manager().isScanning(); });
    }

    // Only after the join are all files certain to exist, so the last rescans must see 10 + 30 =
    // 40.
    saver.join();
    a->manager().rescan();
    b->manager().rescan();
    ASSERT_TRUE (pumpUntil ([&] { return ! a->manager().isScanning() && ! b->manager().isScanning(); }));
    a->manager().writeFavorites();
    b->manager().writeFavorites();

    EXPECT_EQ (a->manager().getLibrary().getPresets().size(), 40u);
    EXPECT_EQ (b->manager().getLibrary().getPresets().size(), 40u);
    EXPECT_EQ (PresetRootFiles::readFavorites (root()), (FavoriteSet { favA, favB }));
    const auto cache = PresetRootFiles::readCache (root());
    ASSERT_TRUE (cache.has_value());
    EXPECT_EQ (cache->presets.size(), 40u);
    // No temporary file may be left over, either from the preset saves in User or from the side
    // files that both instances write in the root.
    EXPECT_EQ (root().getChildFile ("User").findChildFiles (juce::File::findFiles, false, "*.tmp").size()
                   + root().findChildFiles (juce::File::findFiles, false, "*.tmp").size(),
               0);
}

TEST_F (ManagerFixture, AScanCompletedWhileTheHostIsStillBeingBuiltWaitsForItsConstruction)
{
    // The host builds the processor on its own thread while this (message) thread
    // delivers the scan's completion, as with a Linux plug-in's own message thread.
    writePresets (5);
    // `processor` is assigned only once the constructor has returned, so the message thread
    // reaches the unfinished object through this pointer, set by a callback from inside the
    // constructor.
    std::atomic<TestPresetProcessor*> building { nullptr };
    juce::WaitableEvent mayEndConstruction;
    std::unique_ptr<TestPresetProcessor> processor;

    std::thread hostThread ([&] {
        processor = std::make_unique<TestPresetProcessor> ([&] (TestPresetProcessor& p) {
            building = &p;
            // Holds the constructor open until the test signals. The limit of 20 seconds keeps the
            // thread from waiting for ever if no signal comes.
            mayEndConstruction.wait (20000);
        });
    });

    ASSERT_TRUE (pumpUntil ([&] { return building.load() != nullptr && building.load()->manager().isScanWaitingForHost(); }));
    // Gives a premature handover time to happen; without it the empty list below would prove
    // little.
    pump (50);
    auto& manager = building.load()->manager();

    {
        // The lock is confined to this block, so it is free again before the constructor is
        // allowed to go on.
        const juce::ScopedLock lock (building.load()->getStateLock());
        EXPECT_TRUE (manager.getLibrary().getPresets().empty()) << "nothing handed over to a half-built host";
    }

    // A finished scan that waits for its host still counts as scanning, so callers do not mistake
    // the empty list for the result.
    EXPECT_TRUE (manager.isScanning());
    mayEndConstruction.signal();
    hostThread.join();

    ASSERT_TRUE (pumpUntil ([&] { return ! manager.isScanning(); }));
    EXPECT_EQ (manager.getLibrary().getPresets().size(), 5u);
    EXPECT_EQ (PresetRootFiles::readCache (root())->presets.size(), 5u);
}

TEST_F (ManagerFixture, AScanWritesTheCacheAndKeysItsPresetsWithoutTheMessageThread)
{
    writePresets (5);
    auto processor = makeProcessor();
    auto& manager = processor->manager();

    // Many files appear, and a rescan finds them while the message thread stays here,
    // handling nothing: all that grows with the library is done by the scanning thread.
    writePresets (400, "New");
    manager.rescan();

    // Polls with plain sleeps instead of pumping. That is the point of the test: the cache file
    // and the keyed result must both appear while this thread delivers no messages.
    const auto doneWithoutMessageThread = [&] {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            const auto cache = PresetRootFiles::readCache (root());
            const auto result = manager.getScanner().takeScanResult();
            const auto& keys = result.index.getEntries();

            // The sizes are compared first, so front() and back() are not called on empty lists.
            // Matching both ends checks that the keys refer to the very objects of this result, in
            // the same order. The total is 5 + 400 = 405, which the first scan's cache cannot
            // satisfy.
            if (cache.has_value() && cache->presets.size() == 405 && keys.size() == 405
                && keys.front().preset == result.presets.front() && keys.back().preset == result.presets.back())
                return true;

            juce::Thread::sleep (10);
        }

        return false;
    };

    EXPECT_TRUE (doneWithoutMessageThread());
    ASSERT_TRUE (pumpUntil ([&] { return ! manager.isScanning(); }));
    // The normal completion still delivers the whole library, although the loop above has called
    // takeScanResult() many times.
    EXPECT_EQ (manager.getLibrary().getPresets().size(), 405u);
    EXPECT_EQ (PresetRootFiles::readCache (root())->rootHash, OrvanePresetManager::computeRootHash (root()));
}

TEST_F (ManagerFixture, AScanHandsOverTheResultsAndMenusOfTheSettingsInForceWhenItEnds)
{
    // The scanning thread derives the results and menu lists under the settings of
    // the scan's start; a change made while it runs must still shape what it hands over.
    writePresets (30);
    writePresets (20, "User");
    auto processor = makeProcessor();
    auto& manager = processor->manager();
    // The hash is copied out here because the rescans below discard the preset it came from. Both
    // folders contain a P17, written with the same state.
    const auto favourite = byName (manager.getLibrary().getPresets(), "P17")->hash;

    const struct
    {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        { "none", [] {} },
        { "search phrase",
          [&manager] {
              auto filters = manager.getFilters();
              filters.phrase = "P1";
              manager.getLibrary().setFilters (filters);
          } },
        { "result order",
          [&manager] {
              auto order = manager.getLibrary().getSortOrder();
              order.descending = ! order.descending;
              manager.getLibrary().setSortOrder (order);
          } },
        { "favourite", [&manager, &favourite] { manager.toggleFavorite (favourite); } },
    };

    // The changes add up, as nothing is undone between rounds: the favourite is toggled with the
    // phrase "P1" and the reversed order already in force.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        manager.rescan();
        // Made right after rescan() and before any pumping, so the change always comes before the
        // handover on this thread, however fast the scan is.
        c.make();
        ASSERT_TRUE (pumpUntil ([&] { return ! manager.isScanning(); }));

        const auto& library = manager.getLibrary();
        ASSERT_EQ (library.getPresets().size(), 50u);
        // Copies what the scan handed over, has the manager derive the same lists afresh under the
        // current settings, and compares. A difference means that the handover still reflected the
        // settings from the scan's start.
        const auto results = library.getResults();
        const auto menus = library.getMenuLists();
        manager.applyFilters();
        manager.updateMenuLists();
        EXPECT_EQ (results, library.getResults());
        EXPECT_EQ (menus.all, library.getMenuLists().all);
        EXPECT_EQ (menus.favorites, library.getMenuLists().favorites);
        EXPECT_EQ (menus.filtered, library.getMenuLists().filtered);
        EXPECT_EQ (menus.user, library.getMenuLists().user);
    }
}
