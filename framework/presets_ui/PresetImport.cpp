/*
 * Brings a preset file chosen by the user into the library. The file is copied into the "User"
 * folder first, and the copy is then read, with the current format tried before the legacy one.
 * Only a copy that reads well joins the preset list and becomes the current preset; a rejected one
 * is deleted again.
 */
#include "PresetLibraryPage.h"
#include "PresetFileNames.h"

#include <core/processor/OrvaneAudioProcessor.h>

void PresetLibraryPage::importPreset()
{
    // The answer arrives later, when the page may already be gone; the safe pointer is null by
    // then.
    juce::Component::SafePointer<PresetLibraryPage> safeThis (this);
    fileChooser->chooseFileToOpen ("Select preset to import...", importFolder, "*.orv;*.halv",
                                   [safeThis] (const juce::File& chosen) {
                                       if (safeThis != nullptr && chosen != juce::File())
                                           safeThis->importChosenFile (chosen);
                                   });
}

void PresetLibraryPage::importChosenFile (const juce::File& chosen)
{
    // Remembered before any check, so the next dialog starts in this folder even when the import
    // fails.
    importFolder = chosen.getParentDirectory();

    const auto finish = [this] { goBack(); };
    if (! chosen.existsAsFile())
        return finish();

    const auto userFolder = manager.getPresetRoot().getChildFile ("User");
    if (! userFolder.exists())
        userFolder.createDirectory();
    // Also catches a plain file named "User", for which exists() is true.
    if (! userFolder.isDirectory())
        return finish();

    const auto target = PresetFileNames::importTarget (userFolder, chosen);
    if (! chosen.copyFileTo (target))
    {
        alert.show ("IMPORT FAILED", "The file could not be copied into the User folder.", "OK", {}, nullptr);
        return;
    }

    std::shared_ptr<Preset> imported;
    juce::String reason;
    try
    {
        imported = Preset::readFromFile (target, manager.getHasher(), &manager.getPresetValidator(), false);
    }
    catch (const Preset::ReadError&)
    {
        try
        {
            imported = Preset::readFromLegacyFile (target, manager.getHasher(), manager.getLegacyValidator(), false);
        }
        catch (const Preset::ReadError& error)
        {
            reason = error.what();
        }
    }

    if (imported == nullptr)
    {
        // A copy no reader accepts would sit in "User" and be skipped by every scan.
        target.deleteFile();
        alert.show ("IMPORT FAILED", chosen.getFileName() + " was not imported: " + reason + ".", "OK", {}, nullptr);
        return;
    }

    // The list is extended and handed back before the preset is made current and the User list is
    // chosen for navigation. The cache is written last, once all of this is in place.
    auto list = model.presets();
    list.push_back (imported);
    manager.setPresets (std::move (list));
    manager.setCurrentPreset (imported, false, true);
    manager.setNavigationList (&manager.getLibrary().getMenuLists().user);
    manager.writeCache();
    finish();
}
