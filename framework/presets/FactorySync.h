#pragma once

#include "presets/FactorySyncContext.h"
#include "presets/FactorySyncLock.h"
#include "presets/FactorySyncLog.h"
#include "presets/FactorySyncPaths.h"

#include <atomic>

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
