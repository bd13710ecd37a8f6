// The sync log and failure records: how a run tells the user and support what
// happened.
#include "presets/FactorySyncLog.h"

#include "presets/FactorySyncPaths.h"
#include "presets/PresetFileAccess.h"

#include <cerrno>
#include <cstring>

using namespace FactorySyncPaths;

namespace
{
// Gives the number and its text, such as "2 No such file or directory" for ENOENT, and an empty
// string for 0, so that a failure without a system error shows none.
juce::String osErrorText (int error)
{
    if (error == 0)
        return {};

    char buffer[128] = {};
    // GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = ::strerror_r (error, buffer, sizeof (buffer));
    // The text may be a string of the C library's own rather than buffer, so its length is capped
    // here: at most 127 bytes are read, whichever memory it lies in.
    return juce::String (error) + " " + juce::String::fromUTF8 (text, (int) std::min<size_t> (std::strlen (text), 127));
}
}

juce::String FactorySyncResult::kindName (juce::int32 kind)
{
    switch (kind)
    {
    case idle:
        return "idle";
    case skipped:
        return "skipped";
    case upToDate:
        return "up to date";
    case synced:
        return "synced";
    case failed:
        return "failed";
    default:
        break;
    }

    // A kind outside the enum is shown as its number, so 9 becomes "9" and the log header still
    // has a word after "result".
    return juce::String (kind);
}

juce::String formatSyncErrorCode (juce::int32 code)
{
    if (code == 0)
        return {};

    // Pads to two digits and never cuts: 5 gives "OV-SYNC-05", 12 gives "OV-SYNC-12".
    return "OV-SYNC-" + juce::String (code).paddedLeft ('0', 2);
}

void appendSyncLogLine (FactorySyncContext& context, const juce::String& text)
{
    context.logLines.add (juce::Time::getCurrentTime().toISO8601 (true) + " " + text);
}

void recordSyncFailure (FactorySyncContext& context, juce::int32 code, const juce::String& step, const juce::File& location,
                        const juce::String& detail)
{
    // Read errno before anything else: the string and file calls below may overwrite it, and the
    // record would then name the wrong error.
    const int error = errno;
    auto& result = context.result;

    // Later failures are often consequences of the first, so they leave both the result and the
    // log lines as they are.
    if (result.kind == FactorySyncResult::failed)
        return;

    result.kind = FactorySyncResult::failed;
    result.code = code;
    result.step = step;
    result.location = location.getFullPathName();
    result.detail = detail;
    result.osError = osErrorText (error);

    auto line = "FAILED " + formatSyncErrorCode (code) + " at " + step + ": " + detail + " [" + result.location + "]";

    if (result.osError.isNotEmpty())
        line << " os: " << result.osError;

    const auto rootPath = context.presetRoot.getFullPathName();
    const auto yesNo = [] (bool b) { return juce::String (b ? "yes" : "no"); };

    appendSyncLogLine (context, line);
    appendSyncLogLine (context, "probe docs path: " + (rootPath.isEmpty() ? juce::String ("(empty)") : rootPath));
    appendSyncLogLine (context, "probe docs is UNC: " + yesNo (rootPath.startsWith ("\\\\")));
    appendSyncLogLine (context, "probe docs mentions OneDrive: " + yesNo (rootPath.containsIgnoreCase ("OneDrive")));
    appendSyncLogLine (context, "probe docs exists: " + yesNo (somethingExistsAt (context.presetRoot)));
    appendSyncLogLine (context, "probe staging exists: " + yesNo (somethingExistsAt (context.stagingFolder)));
    // An empty folder also counts 0 entries, so "no" means empty or unreadable; the line above
    // tells whether the folder is there at all.
    appendSyncLogLine (context, "probe staging readable: " + yesNo (countEntries (context.stagingFolder) > 0));
    appendSyncLogLine (context, "probe payload version: " + context.payloadVersion);
}

void writeSyncLog (FactorySyncContext& context)
{
    // The preset root is used only when it is an existing directory and its "sync.log" is a
    // regular file or can be newly created. Every other case falls through to the per-user folder,
    // where the product's folder name in the file name keeps products apart.
    auto chooseLogFile = [&context] {
        if (context.presetRoot.getFullPathName().isNotEmpty() && context.presetRoot.isDirectory())
        {
            const auto file = context.presetRoot.getChildFile ("sync.log");

            // Only ever append to a regular file: a FIFO or device of that name
            // would block or swallow the section.
            if (file.existsAsFile() ? SafeFileAccess::isRegularFile (file)
                                    : (! somethingExistsAt (file) && file.create().wasOk()))
                return file;
        }

        auto folder = context.fallbackLogFolder;

        if (folder == juce::File())
            folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Orvane Audio");

        folder.createDirectory();
        return folder.getChildFile ("OrvaneAudio-" + context.folderName + "-sync.log");
    };

    const auto file = chooseLogFile();

    // The size is tested before appending, so a file of exactly 131072 bytes still grows by one
    // section and is started afresh on the next run.
    if (file.getSize() > 131072)
    {
        file.deleteFile();
        file.create();
    }

    // The header takes kind and code from the result as they are now, so both must be final before
    // this call. A failed migration ends in "result failed OV-SYNC-05".
    auto header = "==== " + context.folderName + " sync " + juce::Time::getCurrentTime().toISO8601 (true) + " result "
                  + FactorySyncResult::kindName (context.result.kind);
    const auto supportCode = formatSyncErrorCode (context.result.code);

    if (supportCode.isNotEmpty())
        header << " " << supportCode;

    juce::String section = header + "\r\n";

    for (const auto& line : context.logLines)
        section << line << "\r\n";

    // This covers the fallback file too, which chooseLogFile returns without looking at what is
    // there.
    if (! file.isDirectory() && (! file.exists() || SafeFileAccess::isRegularFile (file)))
    {
        // JUCE opens an existing file positioned at its end, so earlier sections stay. If opening
        // fails, the section is dropped and the outcome of the sync stays the same.
        juce::FileOutputStream out (file, 16384);

        if (out.openedOk())
        {
            out.writeText (section, false, false, nullptr);
            out.flush();
        }
    }

    context.result.logFile = file.getFullPathName();
}
