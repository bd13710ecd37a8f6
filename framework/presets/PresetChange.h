#pragma once

#include <functional>

/** What changed in a preset manager's state; each value has its own callback in
    OrvanePresetManager::Listener. The manager's parts report changes as these
    values and the manager turns them into listener calls on the message thread. */
enum class PresetChange
{
    filteredPresets,
    presets,
    featuredPresets,
    currentPreset,
    navigationList,
    presetModified,
    slots,
    banks,
    scanState
};

/** Where a part reports its changes; called on whatever thread made the change. */
using PresetChangeSink = std::function<void (PresetChange)>;
