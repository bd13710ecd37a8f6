#pragma once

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
