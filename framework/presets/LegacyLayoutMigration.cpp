/*
 * Rebuilds an older preset root in stages: back up the whole root, delete the listed items, move
 * the user's files into a new tree beside it, then swap the two trees by rename. Nothing in the
 * root is touched until the backup has succeeded. The moves made so far are kept in a list, which
 * drives the rollback when a later move or the swap fails. Errors reach the caller only through
 * the result in the context.
 */
#include "presets/LegacyLayoutMigration.h"

#include "presets/FactorySyncLog.h"
#include "presets/FactorySyncPaths.h"
#include "presets/PresetFileAccess.h"
#include "presets/VarHelpers.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

using namespace FactorySyncCodes;
using namespace FactorySyncPaths;

namespace
{
// Only a leading "*" is a wildcard: "*.halv" matches "Pad.HALV" by its ending, while "Pad*.halv"
// is compared as a literal name. Case is ignored in both forms.
bool matchesUserGlob (const juce::String& name, const juce::String& glob)
{
    if (glob.startsWithChar ('*'))
        return name.endsWithIgnoreCase (glob.substring (1));

    return name.equalsIgnoreCase (glob);
}
}

void migrateLegacyLayout (FactorySyncContext& context, const std::atomic<bool>& shouldStop)
{
    const auto migrate = getVarProperty (context.payload, "migrate", {});

    // The stop flag is read only here. Once begun, the migration runs to its end or its rollback,
    // so that a stop request cannot leave the root half moved.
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

    // Clears any older error, so that a copy that fails without setting errno is not recorded with
    // an unrelated one.
    errno = 0;

    if (! SafeFileAccess::copyTreeWithoutFollowingLinks (root, backup))
    {
        recordSyncFailure (context, codeMigration, "migrate", backup, "backup before migration failed; presets left untouched");
        return;
    }

    // From here on the backup exists in the user's folders, so the run counts as having changed
    // something even if a later stage fails.
    context.result.changed = true;

    if (auto* items = migrate.getProperty ("items", {}).getArray())
    {
        for (const auto& item : *items)
        {
            const auto segments = safeSegments (item.toString());

            if (! segments)
                continue;

            const auto target = childOf (root, *segments, 0);

            // Both checks are needed: the first refuses the root itself, the second an item whose
            // parent is a link out of the root. Passing false makes the deletion remove links
            // without entering their targets. Items deleted here are not restored by the rollback;
            // they remain in the backup.
            if (target.isAChildOf (root) && staysInside (target, root))
                target.deleteRecursively (false);
        }
    }

    // The new tree is a sibling of the root, for example "Presets.migrating" beside "Presets",
    // because rename cannot cross file systems.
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

    // Holds the old and new path of every completed move, for the rollback.
    std::vector<std::pair<juce::File, juce::File>> moved;
    bool ok = true;

    if (DIR* dir = ::opendir (root.getFullPathName().toRawUTF8()))
    {
        while (auto* entry = ::readdir (dir))
        {
            const auto name = juce::String::fromUTF8 (entry->d_name);
            const auto file = root.getChildFile (name);
            struct stat info
            {
            };

            // lstat reports a link as a link, so a matching link is moved as such even when it
            // points to a folder; real folders stay behind.
            if (name == "." || name == ".." || ::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode)
                || ! matchesUserGlob (name, userGlob))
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
        // Recorded before the old root is renamed back, because that rename could overwrite the
        // errno of the one that failed.
        recordSyncFailure (context, codeMigration, "migrate", root, "could not replace the preset folder during migration");
        ::rename (oldRoot.getFullPathName().toRawUTF8(), root.getFullPathName().toRawUTF8());
        ok = false;
    }

    // By now the old root is back under its own name if it had been renamed, and the new tree is
    // still at ".migrating", so both paths of each pair are valid again.
    if (! ok)
    {
        for (const auto& [from, to] : moved)
            ::rename (to.getFullPathName().toRawUTF8(), from.getFullPathName().toRawUTF8());

        return;
    }

    // Files that did not match the glob, and all subfolders, are still in the old root; after this
    // they exist only in the backup.
    oldRoot.deleteRecursively (false);
    appendSyncLogLine (context, "legacy layout migrated; backup in " + backup.getFullPathName());
}
