/*
 * Turns typed names and chosen files into target files below the preset folders. For a typed name,
 * userSaveTarget checks the text, builds the file name and then checks the resulting path.
 * Importing and retiring share firstFreeChild, so both pick a name that is not taken yet.
 */
#include "PresetFileNames.h"

namespace PresetFileNames
{
namespace
{
/** name + ext, then name-1 + ext, ... : the first that does not exist in folder. */
juce::File firstFreeChild (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    // With "Bass.orv" and "Bass-1.orv" present the result is "Bass-2.orv". A folder of that name
    // counts as taken too. Nothing is created here; that is left to the caller's copy or move.
    auto target = folder.getChildFile (name + extension);
    for (int k = 1; target.exists(); ++k)
        target = folder.getChildFile (name + "-" + juce::String (k) + extension);
    return target;
}
} // namespace

juce::String nameStem (const juce::String& nameText)
{
    // Only the last dot counts: "My.Bass.orv" gives "My.Bass", and ".orv" gives an empty stem.
    const auto dot = nameText.lastIndexOfChar ('.');
    return dot < 0 ? nameText : nameText.substring (0, dot);
}

juce::String saveFileName (const juce::String& nameText)
{
    const auto index = nameText.lastIndexOf (".orv");
    return (index < 0 ? nameText : nameText.substring (0, index)) + ".orv";
}

bool isSafeName (const juce::String& nameText)
{
    return ! (nameText.containsChar ('/') || nameText.containsChar ('\\') || nameText.contains ("..")
              || nameText.startsWithChar ('.'));
}

std::optional<juce::File> userSaveTarget (const juce::File& userFolder, const juce::String& nameText)
{
    if (! isSafeName (nameText))
        return std::nullopt;

    const auto target = userFolder.getChildFile (saveFileName (nameText));
    // A second check on the resolved path: whatever the name held, the file must lie
    // directly in the User folder.
    if (target.getParentDirectory() != userFolder)
        return std::nullopt;
    return target;
}

juce::File importTarget (const juce::File& userFolder, const juce::File& chosenFile)
{
    return firstFreeChild (userFolder, chosenFile.getFileNameWithoutExtension(), chosenFile.getFileExtension());
}

bool retireLegacySibling (const juce::File& savedPreset, const juce::File& presetRoot)
{
    if (! savedPreset.hasFileExtension (".orv"))
        return false;

    const auto legacy = savedPreset.withFileExtension (".halv");
    if (! legacy.existsAsFile())
        return false;

    const auto unused = presetRoot.getChildFile ("Unused Presets");
    // An existing folder is left as it is. If it cannot be made, the move below fails and the
    // result is false.
    unused.createDirectory();
    return legacy.moveFileTo (firstFreeChild (unused, legacy.getFileNameWithoutExtension(), legacy.getFileExtension()));
}
} // namespace PresetFileNames
