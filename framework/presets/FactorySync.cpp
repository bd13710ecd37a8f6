// The sync steps: read and check the manifest, probe the preset root, take the
// product's lock, migrate, remove, copy and stamp.
#include "presets/FactorySync.h"

#include "presets/FactorySyncLock.h"
#include "presets/FactorySyncLog.h"
#include "presets/FactorySyncPaths.h"
#include "presets/LegacyLayoutMigration.h"
#include "presets/PresetFileAccess.h"
#include "presets/VarHelpers.h"

#include <cerrno>

using namespace FactorySyncCodes;
using namespace FactorySyncPaths;

namespace
{
// The folder name is part of the file name, so products that share a preset root each keep their
// own stamp.
juce::File getSyncStampFile (const FactorySyncContext& context)
{
    return context.presetRoot.getChildFile (".factory_synced-" + context.folderName);
}

// A stamp that cannot be read counts as empty, which matches no accepted payload version and so
// leads to a sync. The trim drops the line ending that writeSyncStamp adds.
juce::String readSyncStamp (const FactorySyncContext& context)
{
    return SafeFileAccess::readRegularFileText (getSyncStampFile (context), 65536).value_or (juce::String()).trim();
}

bool writeSyncStamp (FactorySyncContext& context)
{
    return SafeFileAccess::writeAtomically (getSyncStampFile (context), context.payloadVersion + "\r\n");
}

// The return value tells the caller whether to go on, not whether a file was written: a file kept
// because of ifAbsent and a refused destination both give true.
bool copyPayloadFile (FactorySyncContext& context, const juce::File& source, const juce::File& destination, bool ifAbsent)
{
    if (ifAbsent && somethingExistsAt (destination))
        return true;

    if (! staysInside (destination, context.productFolder))
    {
        appendSyncLogLine (context, "refused: " + destination.getFullPathName());
        return true;
    }

    // Cleared so that a value left by earlier work is not taken for the cause of a failure on this
    // file.
    errno = 0;
    const auto parent = destination.getParentDirectory();

    if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
    {
        recordSyncFailure (context, codeCopy, "copy", parent, "could not create destination folder");
        return false;
    }

    // The copy goes to a sibling first, "Lead.preset" by way of "Lead.preset.ov_tmp", so an
    // interrupted copy leaves the old destination intact. The delete clears what an earlier
    // interrupted run may have left there.
    const auto temporary = destination.getSiblingFile (destination.getFileName() + ".ov_tmp");
    temporary.deleteFile();

    if (! SafeFileAccess::isRegularFile (source) || ! source.copyFileTo (temporary))
    {
        temporary.deleteFile();
        recordSyncFailure (context, codeCopy, "copy", destination, "could not copy from " + source.getFullPathName());
        return false;
    }

    if (! SafeFileAccess::replaceAtomically (temporary, destination))
    {
        // Deleting the temporary file can change errno, so the value from the failed replacement
        // is put back before it is recorded.
        const int error = errno;
        temporary.deleteFile();
        errno = error;
        recordSyncFailure (context, codeCopy, "copy", destination, "could not replace destination file");
        return false;
    }

    context.result.changed = true;
    return true;
}

bool copyPayloadEntry (FactorySyncContext& context, const juce::File& source, const juce::File& destination, bool ifAbsent,
                       const std::atomic<bool>& shouldStop)
{
    if (! somethingExistsAt (source) || ! source.exists())
    {
        recordSyncFailure (context, codeMissingContent, "copy", source, "staged payload entry is missing");
        return false;
    }

    if (! source.isDirectory())
        return copyPayloadFile (context, source, destination, ifAbsent);

    // Each file keeps its relative path below destination. The folder is merged, not mirrored:
    // files already there that the payload does not have stay.
    for (const auto& entry : SafeFileAccess::listFiles (source, nullptr))
    {
        // A stop returns false without recording a failure; runSteps then leaves before the stamp,
        // so a later run starts the sync again.
        if (shouldStop.load())
            return false;

        if (! copyPayloadFile (context, entry.file, childOfRelative (destination, entry.relativePath), ifAbsent))
            return false;
    }

    return true;
}

bool copyPayload (FactorySyncContext& context, const std::atomic<bool>& shouldStop)
{
    if (auto* entries = getVarProperty (context.payload, "payload", {}).getArray())
    {
        for (const auto& entry : *entries)
        {
            const auto path = getVarProperty (entry, "path", {}).toString();
            const auto destination = resolvePayloadTarget (context, path);

            if (destination == juce::File())
                continue;

            // The dereference relies on resolvePayloadTarget having returned an empty File for any
            // path that safeSegments rejects, so the check above has to come first.
            const auto source = childOf (context.stagingFolder, *safeSegments (path), 0);
            // Any policy other than "if_absent", a missing one included, overwrites the
            // destination.
            const bool ifAbsent = getVarProperty (entry, "policy", "always").toString() == "if_absent";

            if (! copyPayloadEntry (context, source, destination, ifAbsent, shouldStop))
                return false;
        }
    }

    const auto guide = getVarProperty (context.payload, "user_guide", {}).toString();

    if (guide.isNotEmpty())
    {
        const auto segments = safeSegments (guide);
        const auto destination = segments ? childOf (context.productFolder, *segments, 0) : juce::File();

        if (segments && destination.isAChildOf (context.productFolder))
            return copyPayloadEntry (context, childOf (context.stagingFolder, *segments, 0), destination, false, shouldStop);
    }

    return true;
}

// Runs before copyPayload, so a path that is both listed here and part of the payload ends up as
// the fresh copy. The two lists are treated alike; their names differ only in the log.
void removeListedPaths (FactorySyncContext& context)
{
    for (const auto* listName : { "delete", "cleanup" })
    {
        auto* entries = getVarProperty (context.payload, listName, {}).getArray();

        if (entries == nullptr)
            continue;

        for (const auto& entry : *entries)
        {
            const auto target = resolvePayloadTarget (context, entry.toString());

            // The preset root and the product folder hold the user's own work:
            // no manifest may remove them as a whole.
            if (target == juce::File() || target == context.presetRoot || target == context.productFolder
                || ! somethingExistsAt (target))
                continue;

            // With false, symbolic links are not followed: a link is removed, but not what it
            // points to.
            if (! target.deleteRecursively (false))
                continue;

            context.result.changed = true;
            appendSyncLogLine (context, juce::String (listName) + ": removed " + target.getFullPathName());

            const auto parent = target.getParentDirectory();

            // Only the direct parent is tidied up: removing "Old/Bass/a.preset" can take an
            // emptied "Bass" with it, but "Old" stays. Ignoring case keeps the two main folders
            // from being deleted under a different spelling.
            if (! parent.getFullPathName().equalsIgnoreCase (context.presetRoot.getFullPathName())
                && ! parent.getFullPathName().equalsIgnoreCase (context.productFolder.getFullPathName())
                && ! parent.isSymbolicLink() && parent.isDirectory() && countEntries (parent) == 0)
                parent.deleteFile();
        }
    }
}

void runSteps (FactorySyncContext& context, const std::atomic<bool>& shouldStop)
{
    auto& result = context.result;
    appendSyncLogLine (context, "staging: " + context.stagingFolder.getFullPathName());
    appendSyncLogLine (context, "preset root: " + context.presetRoot.getFullPathName());
    appendSyncLogLine (context, "docs folder: " + context.productFolder.getFullPathName());

    const auto manifest = context.stagingFolder.getChildFile ("payload.json");

    if (! manifest.existsAsFile())
    {
        if (countEntries (context.stagingFolder) > 0)
            recordSyncFailure (context, codePayload, "payload", manifest, "payload.json is missing");
        else
            recordSyncFailure (context, codeMissingContent, "payload", context.stagingFolder,
                               "staging folder exists but lists no content");

        return;
    }

    // Whoever can write the staging folder or its manifest decides what lands
    // in the user's folders; content another user could have placed there is
    // not installed.
    if (! isTrustedByOwnerAndMode (context.stagingFolder) || ! isTrustedByOwnerAndMode (manifest))
    {
        appendSyncLogLine (context, "staging folder or payload.json is writable by another user; skipping sync");
        result.kind = FactorySyncResult::skipped;
        return;
    }

    // An unreadable manifest is parsed as empty text, so read and parse failures both end in the
    // object check below.
    const auto text = SafeFileAccess::readRegularFileText (manifest, PresetFileAccess::maxSideFileBytes);
    const auto payload = SafeText::parseJson (text.value_or (juce::String()));

    if (payload.getDynamicObject() == nullptr)
    {
        recordSyncFailure (context, codePayload, "payload", manifest, "payload.json could not be parsed");
        return;
    }

    const auto manifestFolderName = getVarProperty (payload, "folder_name", {}).toString();

    if (manifestFolderName != context.folderName)
    {
        recordSyncFailure (context, codePayload, "payload", manifest,
                           "payload folder_name " + quoted (manifestFolderName) + " does not match "
                               + quoted (context.folderName));
        return;
    }

    context.payloadVersion = getVarProperty (payload, "payload_version", {}).toString();

    // A missing stamp also reads as empty, so an empty version would match it below and report
    // upToDate with nothing installed.
    if (context.payloadVersion.isEmpty())
    {
        recordSyncFailure (context, codePayload, "payload", manifest, "payload.json carries no payload_version");
        return;
    }

    context.payload = payload;
    appendSyncLogLine (context, "payload version: " + context.payloadVersion);
    result.payloadVersion = context.payloadVersion;

    if (readSyncStamp (context) == context.payloadVersion)
    {
        result.kind = FactorySyncResult::upToDate;
        return;
    }

    if (! juce::File::isAbsolutePath (context.presetRoot.getFullPathName()))
    {
        recordSyncFailure (context, codeProbeNoRoot, "probe", context.presetRoot, "the system did not report a Documents folder");
        return;
    }

    errno = 0;

    if (! context.presetRoot.isDirectory() && ! context.presetRoot.createDirectory().wasOk())
    {
        recordSyncFailure (context, codeProbeNotWritable, "probe", context.presetRoot,
                           "cannot create files in the preset folder");
        return;
    }

    // Writing a real file shows whether the folder accepts files, which isDirectory cannot tell.
    // It happens before migration and removal, so a read-only folder ends the run with the user's
    // files untouched.
    const auto probe = context.presetRoot.getChildFile (".ov_write_probe");
    const bool probeWritten = SafeFileAccess::writeAtomically (probe, juce::String ("probe"));
    probe.deleteFile();

    if (! probeWritten)
    {
        recordSyncFailure (context, codeProbeNotWritable, "probe", context.presetRoot,
                           "cannot create files in the preset folder");
        return;
    }

    // The lock object lives until runSteps returns, so it covers every step from here through the
    // stamp.
    ProductSyncLock lock (context.folderName, context.lockTimeoutMs);

    if (! lock.isHeld())
    {
        appendSyncLogLine (context, "lock timeout; skipping sync this session");
        result.kind = FactorySyncResult::skipped;
        return;
    }

    // Another instance may have finished the same sync while this one waited for the lock, so the
    // stamp is read again.
    if (readSyncStamp (context) == context.payloadVersion)
    {
        result.kind = FactorySyncResult::upToDate;
        return;
    }

    migrateLegacyLayout (context, shouldStop);
    // Read right after the migration because later steps report through the same result. A failed
    // migration does not hold back removal and copying, but it does hold back the stamp, so the
    // next run tries it again.
    const bool migrationFailed = result.code == codeMigration;
    removeListedPaths (context);

    if (! copyPayload (context, shouldStop))
        return;

    if (result.changed)
        context.presetRoot.getChildFile (".cache").deleteFile();

    // copyPayload checks for a stop only inside folder entries, so it can return true after a stop
    // was requested.
    if (shouldStop.load() || migrationFailed)
        return;

    // The stamp comes last: a matching one means that the steps before it ran through, and a run
    // cut short leaves the old one to trigger another sync.
    errno = 0;

    if (writeSyncStamp (context))
        result.kind = FactorySyncResult::synced;
    else
        recordSyncFailure (context, codeStamp, "stamp", getSyncStampFile (context),
                           "sync succeeded but the version stamp could not be written");
}
}

//==============================================================================
void runFactorySync (FactorySyncResult& result, FactorySyncContext& context, const std::atomic<bool>& shouldStop)
{
    // Starts from a clean result and log, so a context can be used for more than one run.
    context.result = FactorySyncResult();
    context.logLines.clear();

    if (context.stagingFolder.getFullPathName().isEmpty() || ! context.stagingFolder.exists())
    {
        context.result.kind = FactorySyncResult::skipped;
    }
    else
    {
        try
        {
            runSteps (context, shouldStop);
        }
        catch (...)
        {
            // errno says nothing about an exception, so it is cleared before the failure is
            // recorded.
            errno = 0;
            recordSyncFailure (context, codeCopy, "unexpected", context.stagingFolder, "unhandled exception during sync");
        }
    }

    const auto kind = context.result.kind;

    // An upToDate run writes no log, nor does a skip without lines, such as a missing staging
    // folder. A skip after a lock timeout has lines and is written.
    if (kind != FactorySyncResult::upToDate && ! (kind == FactorySyncResult::skipped && context.logLines.isEmpty()))
        writeSyncLog (context);

    result = context.result;
}
