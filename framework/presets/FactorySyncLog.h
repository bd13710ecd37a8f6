#pragma once

#include "presets/FactorySyncContext.h"

#include <juce_core/juce_core.h>

/** The failure codes a sync run reports (shown as "OV-SYNC-01" to "OV-SYNC-07"). */
namespace FactorySyncCodes
{
constexpr int codeProbeNoRoot = 1, codeProbeNotWritable = 2, codeMissingContent = 3, codePayload = 4, codeMigration = 5,
              codeCopy = 6, codeStamp = 7;

/** text in double quotes, as log lines show names. */
inline juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
}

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
