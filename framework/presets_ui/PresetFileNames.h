#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Where imported and saved presets go, and what is refused. Pure file-name rules;
    only the functions that say so touch the disk. Any thread. */
namespace PresetFileNames
{
/** The save page's name stem: the text before its last "." (the whole text without one). */
juce::String nameStem (const juce::String& nameText);

/** The file name a save writes: the text cut before its last ".orv" (case counts),
    then ".orv". "Bass" and "Bass.orv" give "Bass.orv"; "Bass.ORV" gives "Bass.ORV.orv". */
juce::String saveFileName (const juce::String& nameText);

/** Whether a typed name stays a single file name: no "/", "\\", ".." and no leading ".". */
bool isSafeName (const juce::String& nameText);

/** The "User" child file for a typed name, or nothing when the name is unsafe or
    the file would not lie directly in the folder. */
std::optional<juce::File> userSaveTarget (const juce::File& userFolder, const juce::String& nameText);

/** The first free name for an imported file in the folder: name + ext, then
    name-1 + ext, name-2 + ext, ... Reads the disk. */
juce::File importTarget (const juce::File& userFolder, const juce::File& chosenFile);

/** Moves a same-named ".halv" file beside an ".orv" preset into the "Unused Presets"
    folder below the root, never over a file already there (a free "-n" name is taken
    instead). Returns true when a file was moved. Touches the disk. */
bool retireLegacySibling (const juce::File& savedPreset, const juce::File& presetRoot);
} // namespace PresetFileNames
