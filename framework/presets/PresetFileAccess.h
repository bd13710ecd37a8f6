#pragma once

#include "core/io/SafeFileAccess.h"
#include "core/io/SafeText.h"

/** What the preset readers, the library scan and the factory sync add to the
    shared safe file access: the size caps of preset-root files and which files
    are presets. */
namespace PresetFileAccess
{
/** Largest preset file that is read; real presets are a few kilobytes. */
constexpr juce::int64 maxPresetFileBytes = 4 * 1024 * 1024;

/** Largest ".cache", ".favorites", ".featured" or manifest file that is read. */
constexpr juce::int64 maxSideFileBytes = 64 * 1024 * 1024;

/** True for the preset file extensions ".orv" and ".halv", in any letter case. */
bool hasPresetExtension (const juce::String& fileName);
}
