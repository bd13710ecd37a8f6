#pragma once

#include <juce_core/juce_core.h>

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
