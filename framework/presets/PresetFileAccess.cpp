/*
 * Judges a file by how its name ends, without opening it.
 */
#include "presets/PresetFileAccess.h"

namespace PresetFileAccess
{
bool hasPresetExtension (const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase (".orv") || fileName.endsWithIgnoreCase (".halv");
}
}
