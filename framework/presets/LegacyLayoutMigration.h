#pragma once

#include "presets/FactorySyncContext.h"

#include <atomic>

/** Moves a preset root of the older layout to today's, as the payload's
    "migrate" object asks: runs only when its "trigger" path exists in the root.
    The whole root is first copied to a backup beside it ("Old Presets", or the
    next free name); the listed "items" are removed, the user's presets matching
    "user_glob" move into "User", and the new root replaces the old one by
    renames, so the user's files are at every moment in the root, the folder
    being built or the backup. A failure is recorded in the context with code 5
    and undoes the moves. Background thread of the sync. */
void migrateLegacyLayout (FactorySyncContext& context, const std::atomic<bool>& shouldStop);
