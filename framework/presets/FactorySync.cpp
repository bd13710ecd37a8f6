#include "presets/FactorySync.h"

#include "presets/NamedMutexes.h"
#include "presets/PresetFileAccess.h"
#include "presets/VarHelpers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int codeProbeNoRoot = 1, codeProbeNotWritable = 2, codeMissingContent = 3, codePayload = 4,
                  codeMigration = 5, codeCopy = 6, codeStamp = 7;

    std::optional<juce::String> realPathOf (const juce::String& path)
    {
        char resolved[PATH_MAX];

        if (::realpath (path.toRawUTF8(), resolved) == nullptr)
            return std::nullopt;

        return juce::String::fromUTF8 (resolved);
    }

    /** True when something, a dangling link included, is at the path. */
    bool somethingExistsAt (const juce::File& file)
    {
        struct stat info {};
        return file.getFullPathName().isNotEmpty() && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
    }

    /** file itself when nothing is there, else the first free "<name> 2", "<name> 3", ... */
    juce::File unusedSibling (const juce::File& file)
    {
        auto candidate = file;

        for (int n = 2; somethingExistsAt (candidate); ++n)
            candidate = juce::File (file.getFullPathName() + " " + juce::String (n));

        return candidate;
    }

    int countEntries (const juce::File& folder)
    {
        int count = 0;

        if (DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8()))
        {
            while (auto* entry = ::readdir (dir))
                if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
                    ++count;

            ::closedir (dir);
        }

        return count;
    }

    /** True when the path, with every link on the way resolved, stays inside
        folder. A path that does not exist yet is judged by its nearest existing
        ancestor, so a link planted in the user's folders cannot redirect a copy
        or a removal elsewhere. The final component itself is not resolved:
        removals and renames act on a link, never on its target. */
    bool staysInside (const juce::File& path, const juce::File& folder)
    {
        const auto realFolder = realPathOf (folder.getFullPathName());

        if (! realFolder)
            return path.isAChildOf (folder);

        auto ancestor = path.getParentDirectory();

        while (! ancestor.exists() && ancestor.getParentDirectory() != ancestor)
            ancestor = ancestor.getParentDirectory();

        const auto realAncestor = realPathOf (ancestor.getFullPathName());
        return realAncestor && (*realAncestor == *realFolder || realAncestor->startsWith (*realFolder + "/"));
    }

    /** Writable only by root or by the user running the plug-in. */
    bool isTrustedByOwnerAndMode (const juce::File& file)
    {
        struct stat info {};

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        const bool ownerTrusted = info.st_uid == 0 || info.st_uid == ::geteuid();
        const bool othersCanWrite = (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && info.st_gid != 0);
        return ownerTrusted && ! othersCanWrite;
    }

    juce::String osErrorText (int error)
    {
        if (error == 0)
            return {};

        char buffer[128] = {};
        // GNU strerror_r returns the text, which may or may not be in buffer.
        const char* text = ::strerror_r (error, buffer, sizeof (buffer));
        return juce::String (error) + " " + juce::String::fromUTF8 (text, (int) std::min<size_t> (std::strlen (text), 127));
    }

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }

    /** Segments of a payload path, or nothing when the path may not be used. */
    std::optional<juce::StringArray> safeSegments (juce::String path)
    {
        path = path.replaceCharacter ('\\', '/');

        if (path.isEmpty() || path.startsWithChar ('/') || path.startsWithChar ('~'))
            return std::nullopt;

        juce::StringArray segments;
        segments.addTokens (path, "/", {});
        segments.removeEmptyStrings();

        if (segments.isEmpty())
            return std::nullopt;

        for (const auto& segment : segments)
            if (segment == "." || segment == "..")
                return std::nullopt;

        return segments;
    }

    /** folder joined with the segments as plain names: a segment is never read
        as an absolute or home-relative path, whatever characters it starts with. */
    juce::File childOf (const juce::File& folder, const juce::StringArray& segments, int start)
    {
        auto path = folder.getFullPathName();

        for (int i = start; i < segments.size(); ++i)
            path << "/" << segments[i];

        return juce::File (path);
    }

    juce::File childOfRelative (const juce::File& folder, const juce::String& relativePath)
    {
        juce::StringArray segments;
        segments.addTokens (relativePath, "/", {});
        segments.removeEmptyStrings();
        return childOf (folder, segments, 0);
    }

    //==============================================================================
    juce::File getSyncStampFile (const FactorySyncContext& context)
    {
        return context.presetRoot.getChildFile (".factory_synced-" + context.folderName);
    }

    juce::String readSyncStamp (const FactorySyncContext& context)
    {
        return SafeFileAccess::readRegularFileText (getSyncStampFile (context), 65536).value_or (juce::String()).trim();
    }

    bool writeSyncStamp (FactorySyncContext& context)
    {
        return SafeFileAccess::writeAtomically (getSyncStampFile (context), context.payloadVersion + "\r\n");
    }

    bool copyPayloadFile (FactorySyncContext& context, const juce::File& source, const juce::File& destination, bool ifAbsent)
    {
        if (ifAbsent && somethingExistsAt (destination))
            return true;

        if (! staysInside (destination, context.productFolder))
        {
            appendSyncLogLine (context, "refused: " + destination.getFullPathName());
            return true;
        }

        errno = 0;
        const auto parent = destination.getParentDirectory();

        if (! parent.isDirectory() && ! parent.createDirectory().wasOk())
        {
            recordSyncFailure (context, codeCopy, "copy", parent, "could not create destination folder");
            return false;
        }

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
            const int error = errno;
            temporary.deleteFile();
            errno = error;
            recordSyncFailure (context, codeCopy, "copy", destination, "could not replace destination file");
            return false;
        }

        context.result.changed = true;
        return true;
    }

    bool copyPayloadEntry (FactorySyncContext& context, const juce::File& source, const juce::File& destination,
                           bool ifAbsent, const std::atomic<bool>& shouldStop)
    {
        if (! somethingExistsAt (source) || ! source.exists())
        {
            recordSyncFailure (context, codeMissingContent, "copy", source, "staged payload entry is missing");
            return false;
        }

        if (! source.isDirectory())
            return copyPayloadFile (context, source, destination, ifAbsent);

        for (const auto& entry : SafeFileAccess::listFiles (source, nullptr))
        {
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

                const auto source = childOf (context.stagingFolder, *safeSegments (path), 0);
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

                if (! target.deleteRecursively (false))
                    continue;

                context.result.changed = true;
                appendSyncLogLine (context, juce::String (listName) + ": removed " + target.getFullPathName());

                const auto parent = target.getParentDirectory();

                if (! parent.getFullPathName().equalsIgnoreCase (context.presetRoot.getFullPathName())
                    && ! parent.getFullPathName().equalsIgnoreCase (context.productFolder.getFullPathName())
                    && ! parent.isSymbolicLink() && parent.isDirectory() && countEntries (parent) == 0)
                    parent.deleteFile();
            }
        }
    }

    bool matchesUserGlob (const juce::String& name, const juce::String& glob)
    {
        if (glob.startsWithChar ('*'))
            return name.endsWithIgnoreCase (glob.substring (1));

        return name.equalsIgnoreCase (glob);
    }

    void migrateLegacyLayout (FactorySyncContext& context, const std::atomic<bool>& shouldStop)
    {
        const auto migrate = getVarProperty (context.payload, "migrate", {});

        if (migrate.getDynamicObject() == nullptr || shouldStop.load())
            return;

        const auto trigger = migrate.getProperty ("trigger", "00 Default Preset").toString();
        const auto userGlob = migrate.getProperty ("user_glob", "*.halv").toString();
        const auto triggerSegments = safeSegments (trigger);

        if (! triggerSegments || ! somethingExistsAt (childOf (context.presetRoot, *triggerSegments, 0)))
            return;

        appendSyncLogLine (context, "legacy layout detected (trigger " + quoted (trigger) + "); migrating");

        const auto root = context.presetRoot;

        // An earlier backup is the user's only copy of an earlier layout: a new
        // one goes beside it, never over it.
        const auto backup = unusedSibling (root.getSiblingFile ("Old Presets"));

        errno = 0;

        if (! SafeFileAccess::copyTreeWithoutFollowingLinks (root, backup))
        {
            recordSyncFailure (context, codeMigration, "migrate", backup, "backup before migration failed; presets left untouched");
            return;
        }

        context.result.changed = true;

        if (auto* items = migrate.getProperty ("items", {}).getArray())
        {
            for (const auto& item : *items)
            {
                const auto segments = safeSegments (item.toString());

                if (! segments)
                    continue;

                const auto target = childOf (root, *segments, 0);

                if (target.isAChildOf (root) && staysInside (target, root))
                    target.deleteRecursively (false);
            }
        }

        const auto newRoot = root.getSiblingFile (root.getFileName() + ".migrating");

        // A folder left by an interrupted migration may hold user files: set it
        // aside instead of deleting it.
        if (somethingExistsAt (newRoot))
            ::rename (newRoot.getFullPathName().toRawUTF8(), unusedSibling (newRoot).getFullPathName().toRawUTF8());

        const auto userFolder = newRoot.getChildFile ("User");

        if (! userFolder.createDirectory().wasOk())
        {
            recordSyncFailure (context, codeMigration, "migrate", userFolder, "could not create the migrated preset folder");
            return;
        }

        std::vector<std::pair<juce::File, juce::File>> moved;
        bool ok = true;

        if (DIR* dir = ::opendir (root.getFullPathName().toRawUTF8()))
        {
            while (auto* entry = ::readdir (dir))
            {
                const auto name = juce::String::fromUTF8 (entry->d_name);
                const auto file = root.getChildFile (name);
                struct stat info {};

                if (name == "." || name == ".." || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0
                    || S_ISDIR (info.st_mode) || ! matchesUserGlob (name, userGlob))
                    continue;

                const auto target = userFolder.getChildFile (name);

                if (::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
                {
                    recordSyncFailure (context, codeMigration, "migrate", file, "could not move a user preset during migration");
                    ok = false;
                    break;
                }

                moved.emplace_back (file, target);
            }

            ::closedir (dir);
        }

        // The old root is renamed aside before the new one takes its place, and
        // removed only once the new one is in place: at every moment the user's
        // files are in the root, the ".migrating" folder or the backup.
        const auto oldRoot = unusedSibling (root.getSiblingFile (root.getFileName() + ".replaced"));

        if (ok && ::rename (root.getFullPathName().toRawUTF8(), oldRoot.getFullPathName().toRawUTF8()) != 0)
        {
            recordSyncFailure (context, codeMigration, "migrate", root, "could not replace the preset folder during migration");
            ok = false;
        }

        if (ok && ::rename (newRoot.getFullPathName().toRawUTF8(), root.getFullPathName().toRawUTF8()) != 0)
        {
            recordSyncFailure (context, codeMigration, "migrate", root, "could not replace the preset folder during migration");
            ::rename (oldRoot.getFullPathName().toRawUTF8(), root.getFullPathName().toRawUTF8());
            ok = false;
        }

        if (! ok)
        {
            for (const auto& [from, to] : moved)
                ::rename (to.getFullPathName().toRawUTF8(), from.getFullPathName().toRawUTF8());

            return;
        }

        oldRoot.deleteRecursively (false);
        appendSyncLogLine (context, "legacy layout migrated; backup in " + backup.getFullPathName());
    }

    /** Holds the process-wide mutex and the cross-process lock of one product. */
    class ProductSyncLock
    {
    public:
        ProductSyncLock (const juce::String& folderName, int timeoutMs)
            : mutex (getFactorySyncMutex (folderName)), processLock ("OV_FactorySync_" + folderName)
        {
            const auto start = juce::Time::getMillisecondCounter();

            if (! mutex.try_lock_for (std::chrono::milliseconds (timeoutMs)))
                return;

            const auto elapsed = (int) (juce::Time::getMillisecondCounter() - start);

            if (! processLock.enter (std::max (0, timeoutMs - elapsed)))
            {
                mutex.unlock();
                return;
            }

            held = true;
        }

        ~ProductSyncLock()
        {
            if (held)
            {
                processLock.exit();
                mutex.unlock();
            }
        }

        bool held = false;

    private:
        std::timed_mutex& mutex;
        juce::InterProcessLock processLock;
    };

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
                recordSyncFailure (context, codeMissingContent, "payload", context.stagingFolder, "staging folder exists but lists no content");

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
                               "payload folder_name " + quoted (manifestFolderName) + " does not match " + quoted (context.folderName));
            return;
        }

        context.payloadVersion = getVarProperty (payload, "payload_version", {}).toString();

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
            recordSyncFailure (context, codeProbeNotWritable, "probe", context.presetRoot, "cannot create files in the preset folder");
            return;
        }

        const auto probe = context.presetRoot.getChildFile (".ov_write_probe");
        const bool probeWritten = SafeFileAccess::writeAtomically (probe, juce::String ("probe"));
        probe.deleteFile();

        if (! probeWritten)
        {
            recordSyncFailure (context, codeProbeNotWritable, "probe", context.presetRoot, "cannot create files in the preset folder");
            return;
        }

        ProductSyncLock lock (context.folderName, context.lockTimeoutMs);

        if (! lock.held)
        {
            appendSyncLogLine (context, "lock timeout; skipping sync this session");
            result.kind = FactorySyncResult::skipped;
            return;
        }

        if (readSyncStamp (context) == context.payloadVersion)
        {
            result.kind = FactorySyncResult::upToDate;
            return;
        }

        migrateLegacyLayout (context, shouldStop);
        const bool migrationFailed = result.code == codeMigration;
        removeListedPaths (context);

        if (! copyPayload (context, shouldStop))
            return;

        if (result.changed)
            context.presetRoot.getChildFile (".cache").deleteFile();

        if (shouldStop.load() || migrationFailed)
            return;

        errno = 0;

        if (writeSyncStamp (context))
            result.kind = FactorySyncResult::synced;
        else
            recordSyncFailure (context, codeStamp, "stamp", getSyncStampFile (context), "sync succeeded but the version stamp could not be written");
    }
}

//==============================================================================
juce::String FactorySyncResult::kindName (juce::int32 kind)
{
    switch (kind)
    {
        case idle:     return "idle";
        case skipped:  return "skipped";
        case upToDate: return "up to date";
        case synced:   return "synced";
        case failed:   return "failed";
        default:       break;
    }

    return juce::String (kind);
}

std::timed_mutex& getFactorySyncMutex (const juce::String& folderName)
{
    // Deliberately process-wide: juce::InterProcessLock does not exclude the
    // threads of one process on Linux, and two plug-in instances created together
    // must not sync the same product folder at once.
    return NamedMutexes<std::timed_mutex>::get (folderName);
}

juce::File getDefaultStagingFolder (const juce::String& folderName)
{
    const auto overrideRoot = juce::SystemStats::getEnvironmentVariable ("ORVANE_FACTORY_STAGING_ROOT", {});

    if (overrideRoot.isNotEmpty() && juce::File::isAbsolutePath (overrideRoot))
        return juce::File (overrideRoot).getChildFile (folderName);

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Orvane Audio")
        .getChildFile (folderName);
}

juce::File resolvePayloadTarget (const FactorySyncContext& context, const juce::String& relativePath)
{
    const auto segments = safeSegments (relativePath);

    if (! segments)
        return {};

    const auto normalised = relativePath.replaceCharacter ('\\', '/');
    juce::File target;

    if (normalised == "Presets")
        target = context.presetRoot;
    else if (normalised.startsWith ("Presets/"))
        target = childOf (context.presetRoot, *segments, 1);
    else
        target = childOf (context.productFolder, *segments, 0);

    if (! target.isAChildOf (context.productFolder) || ! staysInside (target, context.productFolder))
        return {};

    return target;
}

juce::String formatSyncErrorCode (juce::int32 code)
{
    if (code == 0)
        return {};

    return "OV-SYNC-" + juce::String (code).paddedLeft ('0', 2);
}

void appendSyncLogLine (FactorySyncContext& context, const juce::String& text)
{
    context.logLines.add (juce::Time::getCurrentTime().toISO8601 (true) + " " + text);
}

void recordSyncFailure (FactorySyncContext& context, juce::int32 code, const juce::String& step,
                        const juce::File& location, const juce::String& detail)
{
    const int error = errno;
    auto& result = context.result;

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
    appendSyncLogLine (context, "probe staging readable: " + yesNo (countEntries (context.stagingFolder) > 0));
    appendSyncLogLine (context, "probe payload version: " + context.payloadVersion);
}

void writeSyncLog (FactorySyncContext& context)
{
    auto chooseLogFile = [&context]
    {
        if (context.presetRoot.getFullPathName().isNotEmpty() && context.presetRoot.isDirectory())
        {
            const auto file = context.presetRoot.getChildFile ("sync.log");

            // Only ever append to a regular file: a FIFO or device of that name
            // would block or swallow the section.
            if (file.existsAsFile() ? SafeFileAccess::isRegularFile (file) : (! somethingExistsAt (file) && file.create().wasOk()))
                return file;
        }

        auto folder = context.fallbackLogFolder;

        if (folder == juce::File())
            folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Orvane Audio");

        folder.createDirectory();
        return folder.getChildFile ("OrvaneAudio-" + context.folderName + "-sync.log");
    };

    const auto file = chooseLogFile();

    if (file.getSize() > 131072)
    {
        file.deleteFile();
        file.create();
    }

    auto header = "==== " + context.folderName + " sync " + juce::Time::getCurrentTime().toISO8601 (true)
                + " result " + FactorySyncResult::kindName (context.result.kind);
    const auto supportCode = formatSyncErrorCode (context.result.code);

    if (supportCode.isNotEmpty())
        header << " " << supportCode;

    juce::String section = header + "\r\n";

    for (const auto& line : context.logLines)
        section << line << "\r\n";

    if (! file.isDirectory() && (! file.exists() || SafeFileAccess::isRegularFile (file)))
    {
        juce::FileOutputStream out (file, 16384);

        if (out.openedOk())
        {
            out.writeText (section, false, false, nullptr);
            out.flush();
        }
    }

    context.result.logFile = file.getFullPathName();
}

void runFactorySync (FactorySyncResult& result, FactorySyncContext& context, const std::atomic<bool>& shouldStop)
{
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
            errno = 0;
            recordSyncFailure (context, codeCopy, "unexpected", context.stagingFolder, "unhandled exception during sync");
        }
    }

    const auto kind = context.result.kind;

    if (kind != FactorySyncResult::upToDate && ! (kind == FactorySyncResult::skipped && context.logLines.isEmpty()))
        writeSyncLog (context);

    result = context.result;
}
