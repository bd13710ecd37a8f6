#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

/** The outcome of one factory content sync. */
struct FactorySyncResult
{
    enum Kind : juce::int32
    {
        idle = 0,
        skipped = 1,
        upToDate = 2,
        synced = 3,
        failed = 4
    };

    juce::int32 kind = idle;
    juce::int32 code = 0;  // 1 to 7 when failed, else 0
    juce::String step;     // "payload", "probe", "migrate", "copy", "stamp" or "unexpected"
    juce::String location; // full path the first failure concerns
    juce::String osError;  // errno and its text at the first failure, or empty
    juce::String detail;   // message of the first failure
    juce::String payloadVersion;
    juce::String logFile; // the log file this run wrote to, or empty
    bool changed = false; // something in the user's folders was created, replaced or removed

    /** The word the log uses for a kind: "idle", "skipped", "up to date", "synced", "failed". */
    static juce::String kindName (juce::int32 kind);
};

/** The working record of one sync run; built and owned by the calling thread. */
struct FactorySyncContext
{
    juce::File presetRoot;
    juce::File productFolder;
    juce::String folderName;
    juce::File stagingFolder;

    juce::var payload;
    juce::String payloadVersion;
    FactorySyncResult result;
    juce::StringArray logLines;

    /** How long the run waits for another instance's sync to finish. */
    int lockTimeoutMs = 10000;

    /** Where the log goes when the preset root cannot take it: a per-user folder,
        never a shared one. Empty means the default, "Orvane Audio" in the user's
        application data folder. */
    juce::File fallbackLogFolder;
};

/** Installs the staged factory content of a product into the user's folders.

    Reads "payload.json" from the staging folder; when its "payload_version"
    differs from the stamp in the preset root it migrates a legacy layout if
    asked, removes the listed paths, copies the payload through temporary names,
    deletes the preset cache when anything changed and writes the stamp. One run
    at a time per product folder: across processes through a named lock and,
    because that lock does not exclude threads of one process, inside the
    process through a mutex per folder name.

    Runs on the preset manager's background thread. shouldStop is read before a
    migration, before each file of a folder copy and before the stamp. */
void runFactorySync (FactorySyncResult& result, FactorySyncContext& context, const std::atomic<bool>& shouldStop);

/** The staging folder of a product: "Application Support/Orvane Audio/<folder>"
    under the common application data folder, or "<folder>" under the folder
    named by the environment variable ORVANE_FACTORY_STAGING_ROOT when it is set. */
juce::File getDefaultStagingFolder (const juce::String& folderName);

/** The support code shown for a failure code: empty for 0, else "OV-SYNC-" and
    at least two digits. Any thread. */
juce::String formatSyncErrorCode (juce::int32 code);

/** Records the first failure of a run with a snapshot of the folders involved;
    later failures of the same run change nothing. */
void recordSyncFailure (FactorySyncContext& context, juce::int32 code, const juce::String& step, const juce::File& location,
                        const juce::String& detail);

/** Adds a time-stamped line to the run's log. */
void appendSyncLogLine (FactorySyncContext& context, const juce::String& text);

/** Appends the run's log section to "sync.log" in the preset root, or to the
    per-user fallback file, and notes the file in the result. */
void writeSyncLog (FactorySyncContext& context);

/** The destination of a payload path, or a non-existent File for a path that is
    refused: empty, absolute, starting with a tilde, with an empty, "." or ".."
    segment, or leading anywhere but strictly inside the product folder (links
    on the way included). "Presets" is the preset root, "Presets/x" lies in it,
    anything else lies in the product folder. */
juce::File resolvePayloadTarget (const FactorySyncContext& context, const juce::String& relativePath);

/** The mutex that keeps two managers of this process from syncing the same
    product at once. */
std::timed_mutex& getFactorySyncMutex (const juce::String& folderName);
