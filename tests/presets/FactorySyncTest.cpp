/*
 * Runs the factory preset sync on real files in a temporary folder and checks the result, the
 * folders and the log it leaves. SyncFixture lays out a product folder with its preset root and
 * names a staging folder; a test stages files, writes a manifest (payload.json) into staging and
 * calls run, which builds a fresh context. A finished sync writes the payload version to a stamp
 * file in the preset root, and a later run with the same version changes nothing. The last three
 * tests work on a context of their own to reach the logging functions and the fallback log.
 */
#include "PresetTestSupport.h"

#include "presets/FactorySync.h"

#include <sys/stat.h>
#include <thread>

using namespace PresetTests;

namespace
{
/** A product folder with its preset root, a staging folder, and a folder name
    taken from the test's own name: ctest runs each test in its own process, so
    no two processes share a cross-process lock (whose file JUCE keeps). */
struct SyncFixture
{
    // Only the preset root, and with it the product folder, is created. Staging stays absent until
    // stage, writeManifest or a test makes it, and the sync takes an absent one as nothing to do.
    SyncFixture() : folderName ("SyncTest" + juce::String (::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        productFolder = temp.folder.getChildFile ("Music/Orvane Audio").getChildFile (folderName);
        presetRoot = productFolder.getChildFile ("Presets");
        staging = temp.folder.getChildFile ("staging").getChildFile (folderName);
        presetRoot.createDirectory();
    }

    // Each call returns a fresh context, so neither a recorded failure nor log lines carry over
    // from one run to the next.
    FactorySyncContext makeContext() const
    {
        FactorySyncContext context;
        context.presetRoot = presetRoot;
        context.productFolder = productFolder;
        context.folderName = folderName;
        context.stagingFolder = staging;
        context.fallbackLogFolder = temp.folder.getChildFile ("fallback-log");
        return context;
    }

    FactorySyncResult run (bool stop = false, int lockTimeoutMs = 10000) const
    {
        auto context = makeContext();
        context.lockTimeoutMs = lockTimeoutMs;
        // The flag keeps its starting value for the whole run: true asks for a stop before
        // anything has begun.
        std::atomic<bool> stopFlag { stop };
        FactorySyncResult result;
        runFactorySync (result, context, stopFlag);
        return result;
    }

    void writeManifest (const juce::String& json) const
    {
        staging.createDirectory();
        staging.getChildFile ("payload.json").replaceWithText (json);
    }

    void stage (const juce::String& relativePath, const juce::String& content = "staged") const
    {
        const auto file = staging.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
    }

    // The version goes in as raw JSON, so the caller picks its type: 7 gives a number, while a
    // string has to bring its own quotes. rest is raw too and holds further members without a
    // leading comma; when it is empty, the comma is left out.
    juce::String manifest (const juce::String& version, const juce::String& rest = {}) const
    {
        return "{\"folder_name\": \"" + folderName + "\", \"payload_version\": " + version + (rest.isEmpty() ? "" : ", " + rest)
               + "}";
    }

    // Blank lines are dropped so that index 0 is the header of the first section, which tests
    // match by position.
    juce::StringArray logLines() const
    {
        juce::StringArray lines;
        lines.addLines (presetRoot.getChildFile ("sync.log").loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    TempFolder temp;
    juce::String folderName;
    juce::File productFolder, presetRoot, staging;
};
}

// With no staging folder there is nothing to install: the run is skipped, names no log file and
// does not create one.
TEST (FactorySync, MissingStagingFolderSkipsWithoutTouchingAnything)
{
    SyncFixture f;
    const auto result = f.run();

    EXPECT_EQ (result.kind, FactorySyncResult::skipped);
    EXPECT_TRUE (result.logFile.isEmpty());
    EXPECT_FALSE (result.changed);
    EXPECT_EQ (f.presetRoot.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 0);
    EXPECT_FALSE (f.presetRoot.getChildFile ("sync.log").exists());
}

// Code 3 stands for a staging folder with nothing in it and code 4 for a manifest that cannot be
// used; all these cases fail in the payload step. A folder named payload.json counts as missing,
// and the array [1, 2], though valid JSON, gets the message that it could not be parsed.
TEST (FactorySync, BrokenManifestsFailWithTheirCodes)
{
    struct Case
    {
        const char* name;
        std::function<void (const SyncFixture&)> setUp;
        int code;
        // Empty marks the case whose message contains the fixture's folder name and is therefore
        // put together in the loop.
        juce::String detail;
    };

    const Case cases[] = {
        { "empty staging", [] (const SyncFixture& f) { f.staging.createDirectory(); }, 3,
          "staging folder exists but lists no content" },
        { "manifest is a folder", [] (const SyncFixture& f) { f.staging.getChildFile ("payload.json").createDirectory(); }, 4,
          "payload.json is missing" },
        { "manifest missing", [] (const SyncFixture& f) { f.stage ("Presets/a.orv"); }, 4, "payload.json is missing" },
        { "array", [] (const SyncFixture& f) { f.writeManifest ("[1, 2]"); }, 4, "payload.json could not be parsed" },
        { "not json", [] (const SyncFixture& f) { f.writeManifest ("payload"); }, 4, "payload.json could not be parsed" },
        { "no folder name", [] (const SyncFixture& f) { f.writeManifest (R"({"payload_version": "1"})"); }, 4, "" },
        { "no version", [] (const SyncFixture& f) { f.writeManifest (f.manifest ("\"\"")); }, 4,
          "payload.json carries no payload_version" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SyncFixture f;
        c.setUp (f);
        const auto result = f.run();

        EXPECT_EQ (result.kind, FactorySyncResult::failed);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.step, "payload");

        if (c.detail.isNotEmpty())
            EXPECT_EQ (result.detail, c.detail);
        else
            EXPECT_EQ (result.detail, "payload folder_name \"\" does not match \"" + f.folderName + "\"");

        // The section is in the product's own sync.log only when the preset root exists.
        const auto log = juce::File (result.logFile).loadFileAsString();
        EXPECT_TRUE (log.contains (" result failed " + formatSyncErrorCode (c.code) + "\r\n")) << log;
        EXPECT_TRUE (log.contains ("FAILED " + formatSyncErrorCode (c.code) + " at payload: "));
        EXPECT_TRUE (log.contains ("probe staging exists: yes"));
        // The log may lie under /tmp only if it is inside the fixture's own folder.
        EXPECT_FALSE (juce::File (result.logFile).isAChildOf (juce::File ("/tmp"))
                      && ! juce::File (result.logFile).isAChildOf (f.temp.folder));
    }
}

TEST (FactorySync, SyncInstallsThePayloadOnceAndStampsIt)
{
    SyncFixture f;
    f.presetRoot.createDirectory();
    f.presetRoot.getChildFile (".cache").replaceWithText ("{}");
    f.presetRoot.getChildFile ("Old/gone.orv").create();
    f.productFolder.getChildFile ("Legacy.pdf").replaceWithText ("old guide");
    f.presetRoot.getChildFile ("Factory/Keep.orv").create();
    f.presetRoot.getChildFile ("Factory/Keep.orv").replaceWithText ("user edited");

    f.stage ("Presets/Factory/A.orv", "A");
    f.stage ("Presets/Factory/Sub/B.orv", "B");
    f.stage ("Presets/Factory/Keep.orv", "factory");
    f.stage ("Presets/Loud.orv", "loud");
    f.stage ("Docs/Guide.pdf", "guide");
    // The version is a bare number here, yet the result and the stamp carry it as the text 7.
    // Paths starting with Presets/ land in the preset root; others, such as Docs/Guide.pdf and
    // Legacy.pdf, belong to the product folder.
    f.writeManifest (f.manifest ("7", R"("delete": ["Presets/Old/gone.orv"], "cleanup": ["Legacy.pdf"],
        "payload": [{"path": "Presets/Factory/Keep.orv", "policy": "if_absent"},
                    {"path": "Presets/Factory"},
                    {"path": "Presets/Loud.orv", "policy": "IF_ABSENT"}],
        "user_guide": "Docs/Guide.pdf")"));

    auto result = f.run();
    ASSERT_EQ (result.kind, FactorySyncResult::synced) << result.detail;
    EXPECT_TRUE (result.changed);
    EXPECT_EQ (result.payloadVersion, "7");
    EXPECT_EQ (f.presetRoot.getChildFile (".factory_synced-" + f.folderName).loadFileAsString(), "7\r\n");

    EXPECT_EQ (f.presetRoot.getChildFile ("Factory/A.orv").loadFileAsString(), "A");
    EXPECT_EQ (f.presetRoot.getChildFile ("Factory/Sub/B.orv").loadFileAsString(), "B");
    EXPECT_EQ (f.presetRoot.getChildFile ("Loud.orv").loadFileAsString(), "loud");
    EXPECT_EQ (f.productFolder.getChildFile ("Docs/Guide.pdf").loadFileAsString(), "guide");
    // The folder entry replaces what the if_absent entry left alone.
    EXPECT_EQ (f.presetRoot.getChildFile ("Factory/Keep.orv").loadFileAsString(), "factory");

    EXPECT_FALSE (f.presetRoot.getChildFile ("Old").exists()); // emptied folder removed too
    EXPECT_FALSE (f.productFolder.getChildFile ("Legacy.pdf").exists());
    // The manifest does not mention .cache; the sync removes it on its own.
    EXPECT_FALSE (f.presetRoot.getChildFile (".cache").exists());
    EXPECT_EQ (f.presetRoot.findChildFiles (juce::File::findFiles, true, "*.ov_tmp").size(), 0);

    const auto lines = f.logLines();
    EXPECT_TRUE (lines[0].startsWith ("==== " + f.folderName + " sync ") && lines[0].endsWith (" result synced"));
    EXPECT_TRUE (
        lines.joinIntoString ("\n").contains ("delete: removed " + f.presetRoot.getChildFile ("Old/gone.orv").getFullPathName()));
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("payload version: 7"));

    // An unchanged version touches nothing and logs nothing.
    const auto logSize = f.presetRoot.getChildFile ("sync.log").getSize();
    // This edit tells an idle run from a repeated one, because copying again would bring back "A".
    f.presetRoot.getChildFile ("Factory/A.orv").replaceWithText ("user's own");
    result = f.run();
    EXPECT_EQ (result.kind, FactorySyncResult::upToDate);
    EXPECT_FALSE (result.changed);
    EXPECT_EQ (f.presetRoot.getChildFile ("sync.log").getSize(), logSize);
    EXPECT_EQ (f.presetRoot.getChildFile ("Factory/A.orv").loadFileAsString(), "user's own");
    EXPECT_FALSE (f.presetRoot.getChildFile (".ov_write_probe").exists());
}

TEST (FactorySync, StampComparisonIsExact)
{
    SyncFixture f;
    f.writeManifest (f.manifest ("\"2.0\""));
    f.presetRoot.createDirectory();
    // The trailing space and line breaks are trimmed before comparing, so this stamp still equals
    // 2.0.
    f.presetRoot.getChildFile (".factory_synced-" + f.folderName).replaceWithText ("2.0 \n\n");
    EXPECT_EQ (f.run().kind, FactorySyncResult::upToDate);

    // A version with blanks never matches its own (trimmed) stamp.
    f.writeManifest (f.manifest ("\" 3.0\""));
    EXPECT_EQ (f.run().kind, FactorySyncResult::synced);
    // Running again shows that the mismatch lasts: the stamp just written reads back as "3.0", not
    // as " 3.0".
    EXPECT_EQ (f.run().kind, FactorySyncResult::synced);
}

// A code can come from more than one step: 3 is an empty staging folder in the payload step and a
// missing staged file in the copy step. Code and step are therefore checked together.
TEST (FactorySync, FailuresOnTheWayReportTheirStepAndCode)
{
    struct Case
    {
        const char* name;
        std::function<void (const SyncFixture&)> setUp;
        int code;
        const char* step;
        const char* detail;
    };

    const Case cases[] = {
        { "preset root is a file",
          [] (const SyncFixture& f) {
              f.presetRoot.deleteRecursively();
              f.presetRoot.replaceWithText ("x");
          },
          2, "probe", "cannot create files in the preset folder" },
        { "staged file missing",
          [] (const SyncFixture& f) {
              f.writeManifest (f.manifest ("\"1\"", R"("payload": [{"path": "Presets/Missing.orv"}])"));
          },
          3, "copy", "staged payload entry is missing" },
        { "destination folder blocked by a file",
          [] (const SyncFixture& f) {
              f.presetRoot.getChildFile ("Factory").replaceWithText ("a file where a folder should be");
              f.stage ("Presets/Factory/a.orv");
              f.writeManifest (f.manifest ("\"1\"", R"("payload": [{"path": "Presets/Factory/a.orv"}])"));
          },
          6, "copy", "could not create destination folder" },
        { "stamp path is a folder",
          [] (const SyncFixture& f) { f.presetRoot.getChildFile (".factory_synced-" + f.folderName).createDirectory(); }, 7,
          "stamp", "sync succeeded but the version stamp could not be written" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SyncFixture f;

        if (! f.staging.getChildFile ("payload.json").exists())
            f.writeManifest (f.manifest ("\"1\""));

        // The default manifest is written first, so a case can replace it with its own.
        c.setUp (f);
        const auto result = f.run();

        EXPECT_EQ (result.kind, FactorySyncResult::failed);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.step, c.step);
        EXPECT_EQ (result.detail, c.detail);
        // The path comes from the result, since with a file in place of the preset root the log
        // cannot be in there.
        EXPECT_TRUE (juce::File (result.logFile).loadFileAsString().contains (" result failed " + formatSyncErrorCode (c.code)));

        // This asks existsAsFile rather than exists because one case puts a folder at this very
        // path.
        EXPECT_FALSE (f.presetRoot.getChildFile (".factory_synced-" + f.folderName).existsAsFile());
    }
}

TEST (FactorySync, PayloadPathsMapAndUnsafeOnesAreRefused)
{
    SyncFixture f;
    const auto outside = f.temp.folder.getChildFile ("outside");
    outside.createDirectory();
    // createSymbolicLink makes the link at the path it is given, pointing at outside. Link/x then
    // looks local but leads out of the product folder.
    ASSERT_TRUE (outside.createSymbolicLink (f.productFolder.getChildFile ("Link"), true));
    const auto context = f.makeContext();

    // The Presets prefix is matched in its exact case, so presets/a.orv stays in the product
    // folder, and a backslash counts as a separator.
    const std::pair<const char*, juce::File> mapped[] = {
        { "Presets", f.presetRoot },
        { "Presets/Factory/a.orv", f.presetRoot.getChildFile ("Factory/a.orv") },
        { "Docs\\Guide.pdf", f.productFolder.getChildFile ("Docs/Guide.pdf") },
        { "presets/a.orv", f.productFolder.getChildFile ("presets/a.orv") },
    };

    for (const auto& [path, expected] : mapped)
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (resolvePayloadTarget (context, path).getFullPathName(), expected.getFullPathName());
    }

    // Refused are empty and absolute paths, a leading tilde even in a plain name such as
    // ~user.pdf, segments of one or two dots wherever they stand, and paths through a link. The
    // answer is an empty File, which a caller can test for.
    for (const auto* refused :
         { "", "/etc/passwd", "~/x", "a/../../x", "..", ".", "a/./b", "Presets/../../x", "Link/x", "~user.pdf" })
    {
        SCOPED_TRACE (refused);
        EXPECT_EQ (resolvePayloadTarget (context, refused), juce::File());
    }
}

TEST (FactorySync, RemovalsNeverTakeTheRootsNorFollowLinks)
{
    SyncFixture f;
    const auto outside = f.temp.folder.getChildFile ("outside");
    outside.getChildFile ("precious.txt").create();
    f.presetRoot.getChildFile ("Bank/only.orv").create();
    f.presetRoot.getChildFile ("Two/a.orv").create();
    f.presetRoot.getChildFile ("Two/b.orv").create();
    ASSERT_TRUE (outside.createSymbolicLink (f.presetRoot.getChildFile ("Elsewhere"), true));

    // The entries "Presets", "", "." and "../x" have to be passed over without failing the run;
    // the other three are carried out.
    f.writeManifest (f.manifest (
        "\"1\"", R"("delete": ["Presets", "", ".", "Presets/Elsewhere", "Presets/Bank/only.orv", "Presets/Two/a.orv", "../x"])"));
    const auto result = f.run();

    EXPECT_EQ (result.kind, FactorySyncResult::synced);
    EXPECT_TRUE (f.presetRoot.isDirectory());
    EXPECT_TRUE (outside.getChildFile ("precious.txt").existsAsFile()); // the link itself went, not its target
    EXPECT_FALSE (f.presetRoot.getChildFile ("Elsewhere").isSymbolicLink());
    // Bank lost its last file and goes with it; Two still holds b.orv and stays.
    EXPECT_FALSE (f.presetRoot.getChildFile ("Bank").exists());
    EXPECT_TRUE (f.presetRoot.getChildFile ("Two/b.orv").existsAsFile());
}

TEST (FactorySync, LegacyLayoutMigratesUserFilesAndKeepsEveryBackup)
{
    SyncFixture f;
    f.presetRoot.getChildFile ("00 Default Preset").createDirectory();
    f.presetRoot.getChildFile ("My.halv").replaceWithText ("mine");
    f.presetRoot.getChildFile ("Other.HALV").replaceWithText ("mine too");
    f.presetRoot.getChildFile ("notes.txt").replaceWithText ("notes");
    f.presetRoot.getChildFile ("Factory").createDirectory();
    f.presetRoot.getChildFile ("Factory/x.orv").replaceWithText ("factory");
    // The name Old Presets is already taken, so the new backup has to use Old Presets 2.
    const auto earlierBackup = f.productFolder.getChildFile ("Old Presets");
    earlierBackup.createDirectory();
    earlierBackup.getChildFile ("from-before.halv").replaceWithText ("older backup");

    // No user_glob is given, yet both .halv files are kept as the user's, whatever the case of
    // their extension. The entry ../escape points out of the preset root and does not fail the
    // run.
    f.writeManifest (f.manifest ("\"1\"", R"("migrate": {"items": ["notes.txt", "../escape"]})"));
    const auto result = f.run();

    ASSERT_EQ (result.kind, FactorySyncResult::synced) << result.detail;
    EXPECT_TRUE (result.changed);

    juce::StringArray left;

    // The listing is recursive, so a leftover at any depth would fail the comparison. The stamp
    // and the log are taken out because this run writes them itself.
    for (const auto& file : f.presetRoot.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        left.add (file.getRelativePathFrom (f.presetRoot));

    left.removeString (".factory_synced-" + f.folderName);
    left.removeString ("sync.log");
    left.sort (true);
    EXPECT_EQ (left, juce::StringArray ({ "User", "User/My.halv", "User/Other.HALV" }));
    EXPECT_EQ (f.presetRoot.getChildFile ("User/My.halv").loadFileAsString(), "mine");

    // The earlier backup is untouched; the new one sits beside it with the whole old tree.
    EXPECT_EQ (earlierBackup.getChildFile ("from-before.halv").loadFileAsString(), "older backup");
    const auto newBackup = earlierBackup.getSiblingFile ("Old Presets 2");
    EXPECT_EQ (newBackup.getChildFile ("Factory/x.orv").loadFileAsString(), "factory");
    EXPECT_EQ (newBackup.getChildFile ("notes.txt").loadFileAsString(), "notes");
    EXPECT_EQ (newBackup.getChildFile ("My.halv").loadFileAsString(), "mine");
    EXPECT_FALSE (f.presetRoot.getSiblingFile ("Presets.migrating").exists());
}

// The pattern Special.halv takes special.HALV: without an asterisk it is compared with the whole
// name, ignoring case. A given pattern replaces the default, so Plain.halv is no longer kept as a
// user file.
TEST (FactorySync, UserGlobWithoutAsteriskMatchesOneNameInAnyCase)
{
    SyncFixture f;
    f.presetRoot.getChildFile ("00 Default Preset").replaceWithText ("");
    f.presetRoot.getChildFile ("special.HALV").replaceWithText ("s");
    f.presetRoot.getChildFile ("Plain.halv").replaceWithText ("p");
    f.writeManifest (f.manifest ("\"1\"", R"("migrate": {"user_glob": "Special.halv"})"));

    ASSERT_EQ (f.run().kind, FactorySyncResult::synced);
    EXPECT_TRUE (f.presetRoot.getChildFile ("User/special.HALV").existsAsFile());
    EXPECT_FALSE (f.presetRoot.getChildFile ("User/Plain.halv").exists());
    EXPECT_FALSE (f.presetRoot.getChildFile ("Plain.halv").exists()); // only in the backup now
}

TEST (FactorySync, FailedBackupLeavesPresetsAndStampAlone)
{
    SyncFixture f;
    f.presetRoot.getChildFile ("00 Default Preset").replaceWithText ("");
    f.presetRoot.getChildFile ("My.halv").replaceWithText ("mine");

    // A file whose path is just short enough in the preset root cannot be copied
    // into the longer-named backup folder beside it.
    auto deep = f.presetRoot;
    const auto segment = juce::String::repeatedString ("d", 200);

    // Each turn adds 201 characters, the name and a separator, and the path stays under 4080. That
    // leaves deep between 3879 and 4079 characters long.
    while (deep.getFullPathName().length() + 201 < 4080)
        deep = deep.getChildFile (segment);

    ASSERT_TRUE (deep.createDirectory().wasOk());
    // The name fills the path up to 4093 characters: with deep at 3900 it is 4093 - 3900 - 1 = 192
    // long, the 1 being the separator. Old Presets is four characters longer than Presets, so the
    // copy would need 4097, over the Linux path limit of 4096. The name itself stays between 13
    // and 213 characters, under the usual limit of 255.
    const auto deepFile = deep.getChildFile (juce::String::repeatedString ("f", 4093 - deep.getFullPathName().length() - 1));
    ASSERT_TRUE (deepFile.create().wasOk());

    f.stage ("Presets/New.orv", "new");
    f.writeManifest (f.manifest ("\"1\"", R"("migrate": {}, "payload": [{"path": "Presets/New.orv"}])"));
    const auto result = f.run();

    EXPECT_EQ (result.kind, FactorySyncResult::failed);
    EXPECT_EQ (result.code, 5);
    EXPECT_EQ (result.step, "migrate");
    EXPECT_EQ (result.detail, "backup before migration failed; presets left untouched");
    EXPECT_EQ (f.presetRoot.getChildFile ("My.halv").loadFileAsString(), "mine");
    EXPECT_TRUE (f.presetRoot.getChildFile ("New.orv").existsAsFile()); // copies still ran
    // Without a stamp, a later run does not take this version for installed.
    EXPECT_FALSE (f.presetRoot.getChildFile (".factory_synced-" + f.folderName).exists());
}

// A stop does not cut the run off at once. The removal and the single-file entry still go through,
// while the migration, the files of the folder entry and the stamp do not. With no stamp written,
// this version does not count as installed.
TEST (FactorySync, StopRequestEndsTheRunIdle)
{
    SyncFixture f;
    f.presetRoot.getChildFile ("00 Default Preset").replaceWithText ("");
    f.presetRoot.getChildFile ("gone.orv").replaceWithText ("");
    f.stage ("Presets/Single.orv");
    f.stage ("Presets/Folder/a.orv");
    f.writeManifest (f.manifest ("\"1\"", R"("migrate": {}, "delete": ["Presets/gone.orv"],
        "payload": [{"path": "Presets/Single.orv"}, {"path": "Presets/Folder"}])"));

    const auto result = f.run (true);

    EXPECT_EQ (result.kind, FactorySyncResult::idle);
    EXPECT_TRUE (f.presetRoot.getChildFile ("00 Default Preset").exists()); // no migration
    EXPECT_FALSE (f.presetRoot.getChildFile ("gone.orv").exists());
    EXPECT_TRUE (f.presetRoot.getChildFile ("Single.orv").existsAsFile());
    EXPECT_FALSE (f.presetRoot.getChildFile ("Folder/a.orv").exists());
    EXPECT_FALSE (f.presetRoot.getChildFile (".factory_synced-" + f.folderName).exists());
    EXPECT_TRUE (f.logLines()[0].endsWith (" result idle"));
}

TEST (FactorySync, LockHeldElsewhereSkipsTheRun)
{
    SyncFixture f;
    f.writeManifest (f.manifest ("\"1\""));
    // Sync mutexes go by folder name; holding this one stands for another instance in the middle
    // of a sync.
    std::unique_lock<std::timed_mutex> held (getFactorySyncMutex (f.folderName));

    // Waiting 100 ms in place of the default 10000 keeps the test short.
    const auto result = f.run (false, 100);

    EXPECT_EQ (result.kind, FactorySyncResult::skipped);
    const auto lines = f.logLines();
    EXPECT_TRUE (lines[0].endsWith (" result skipped"));
    EXPECT_TRUE (lines[lines.size() - 1].endsWith ("lock timeout; skipping sync this session"));
}

TEST (FactorySync, TwoInstancesSyncingAtOnceInstallOnce)
{
    SyncFixture f;
    for (int i = 0; i < 20; ++i)
        f.stage ("Presets/Factory/p" + juce::String (i) + ".orv");

    f.writeManifest (f.manifest ("\"1\"", R"("payload": [{"path": "Presets/Factory"}])"));

    FactorySyncResult a, b;
    std::thread first ([&] { a = f.run(); });
    std::thread second ([&] { b = f.run(); });
    first.join();
    second.join();

    // Which thread wins is open, so the two kinds are compared as a set: the winner syncs, and the
    // other finds the stamp and is up to date. Two syncs would leave a single element in the set
    // and fail.
    const std::set<juce::int32> kinds { a.kind, b.kind };
    EXPECT_EQ (kinds, (std::set<juce::int32> { FactorySyncResult::synced, FactorySyncResult::upToDate }))
        << a.detail << b.detail << a.location << b.location;
    EXPECT_EQ (f.presetRoot.getChildFile ("Factory").findChildFiles (juce::File::findFiles, false).size(), 20);
}

TEST (FactorySync, StagingOthersCouldWriteIsNotActedOn)
{
    SyncFixture f;
    f.stage ("Presets/Evil.orv");
    f.writeManifest (f.manifest ("\"1\"", R"("payload": [{"path": "Presets/Evil.orv"}])"));
    // Mode 0777 lets other users write to the folder, which is enough for the run to be skipped,
    // with the reason in the log.
    ASSERT_EQ (::chmod (f.staging.getFullPathName().toRawUTF8(), 0777), 0);

    const auto result = f.run();
    EXPECT_EQ (result.kind, FactorySyncResult::skipped);
    EXPECT_FALSE (f.presetRoot.getChildFile ("Evil.orv").exists());
    EXPECT_TRUE (juce::File (result.logFile).loadFileAsString().contains ("writable by another user"));

    ASSERT_EQ (::chmod (f.staging.getFullPathName().toRawUTF8(), 0755), 0);
    // The folder is back to 0755, so the skip below comes from the manifest's own mode 0666: the
    // file is checked as well as the folder.
    ASSERT_EQ (::chmod (f.staging.getChildFile ("payload.json").getFullPathName().toRawUTF8(), 0666), 0);
    EXPECT_EQ (f.run().kind, FactorySyncResult::skipped);
}

TEST (FactorySyncLog, SupportCodesAndFailureRecords)
{
    // Codes are padded to two digits, 4 becoming 04, and 0 gives an empty text.
    const std::pair<int, const char*> codes[] = { { 0, "" }, { 4, "OV-SYNC-04" }, { 12, "OV-SYNC-12" } };

    for (const auto& [code, text] : codes)
        EXPECT_EQ (formatSyncErrorCode (code), juce::String (text));

    SyncFixture f;
    auto context = f.makeContext();
    context.presetRoot = f.temp.folder.getChildFile ("OneDrive/Presets");
    // errno is read when a failure is recorded, so a value left from an earlier call would appear
    // as the cause.
    errno = 0;
    recordSyncFailure (context, 2, "probe", context.presetRoot, "first");
    const auto lines = context.logLines;
    recordSyncFailure (context, 6, "copy", f.temp.folder, "second");

    EXPECT_EQ (context.result.code, 2);
    EXPECT_EQ (context.result.detail, "first");
    EXPECT_EQ (context.logLines, lines); // the second failure adds nothing
    EXPECT_TRUE (context.result.osError.isEmpty());
    EXPECT_FALSE (lines[0].contains (" os: "));
    EXPECT_TRUE (lines[0].endsWith ("FAILED OV-SYNC-02 at probe: first [" + context.presetRoot.getFullPathName() + "]"));
    EXPECT_TRUE (lines[2].endsWith ("probe docs is UNC: no"));
    EXPECT_TRUE (lines[3].endsWith ("probe docs mentions OneDrive: yes"));

    // Lines start with an ISO 8601 local time stamp with milliseconds and offset.
    const auto stamp = lines[0].upToFirstOccurrenceOf (" ", false, false);
    // Date and time to the millisecond take 23 characters. Z for UTC makes 24 and an offset such
    // as +01:00 makes 29, so only the form with 24 has to end in Z; for the other, Z is compared
    // with itself.
    EXPECT_EQ (stamp.length() == 24 ? stamp.getLastCharacter() : juce::juce_wchar ('Z'), juce::juce_wchar ('Z')) << stamp;
    EXPECT_TRUE (stamp.length() == 24 || stamp.length() == 29) << stamp;
    EXPECT_EQ (stamp.substring (4, 5) + stamp.substring (7, 8) + stamp.substring (10, 11) + stamp.substring (19, 20), "--T.")
        << stamp;

    auto withError = f.makeContext();
    // errno is set after makeContext, whose calls might change it, and right before the recording
    // that reads it.
    errno = ENOENT;
    recordSyncFailure (withError, 6, "copy", f.temp.folder, "x");
    EXPECT_TRUE (withError.result.osError.startsWith (juce::String (ENOENT) + " "));
    EXPECT_TRUE (withError.logLines[0].contains (" os: " + withError.result.osError));
}

TEST (FactorySyncLog, EmptyPresetRootLogsToThePerUserFolder)
{
    SyncFixture f;
    f.writeManifest (f.manifest ("\"1\""));
    auto context = f.makeContext();
    // run would build its own context with a preset root, so this test empties the field and calls
    // runFactorySync itself.
    context.presetRoot = juce::File();
    std::atomic<bool> stop { false };
    FactorySyncResult result;
    runFactorySync (result, context, stop);

    EXPECT_EQ (result.code, 1);
    // With no preset root there is no place for sync.log, and the fallback file carries the folder
    // name in its own name instead.
    EXPECT_EQ (juce::File (result.logFile), context.fallbackLogFolder.getChildFile ("OrvaneAudio-" + f.folderName + "-sync.log"));
    EXPECT_TRUE (juce::File (result.logFile).loadFileAsString().contains ("probe docs path: (empty)"));
}

TEST (FactorySyncLog, OversizedLogRestartsAtTheLimit)
{
    // 131072 bytes is the limit and still allowed: the new section is added after the old content.
    // With one byte more, the old content is dropped and the file starts over.
    for (const auto size : { 131072, 131073 })
    {
        SCOPED_TRACE (size);
        SyncFixture f;
        f.presetRoot.createDirectory();
        const auto log = f.presetRoot.getChildFile ("sync.log");
        {
            // The stream has to close before the log is written, or its buffered bytes could be
            // missing; the inner scope sees to that.
            juce::FileOutputStream out (log);
            out.writeRepeatedByte ('x', (size_t) size);
        }

        auto context = f.makeContext();
        appendSyncLogLine (context, "hello");
        writeSyncLog (context);

        const auto text = log.loadFileAsString();
        EXPECT_EQ (text.startsWith ("xxx"), size == 131072);
        EXPECT_TRUE (text.endsWith (" hello\r\n"));
        EXPECT_TRUE (text.contains ("==== " + f.folderName + " sync "));
    }
}
