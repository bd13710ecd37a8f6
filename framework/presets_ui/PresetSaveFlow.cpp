/*
 * Turns the save page's form into a preset file and brings the preset manager in line with it.
 * SAVE TO USER and SAVE AS ... each work out a target file and end in savePreset, either directly
 * or by way of an overwrite question. A target that needs the question waits in pendingTarget
 * until confirmOverwrite takes it. The manager is changed only after the file has been written, so
 * a failed save leaves its preset list as it was.
 */
#include "PresetSavePage.h"
#include "PresetFileNames.h"

#include <core/processor/OrvaneAudioProcessor.h>

void PresetSavePage::saveToUserFolder()
{
    const auto name = saveAs.nameField.getText();
    const auto target = PresetFileNames::userSaveTarget (userFolder, name);
    if (! target)
    {
        alert.show ("INVALID NAME", "A preset name cannot contain \"/\", \"\\\" or \"..\", nor start with \".\".", "OK", {},
                    nullptr);
        return;
    }

    if (! userFolder.exists())
        userFolder.createDirectory();
    // Tested after the attempt to create it, so this catches both a folder that could not be made
    // and a plain file sitting at that path.
    if (! userFolder.isDirectory())
    {
        alert.show ("SAVE FAILED", "The User folder of the preset library is not a folder.", "OK", {}, nullptr);
        return;
    }

    if (! target->exists())
    {
        savePreset (*target);
        return;
    }
    pendingTarget = *target;
    alert.show ("OVERWRITE?", "A file with this name already exists and will be overwritten.\nAre you sure you want to save?",
                "CANCEL", "SAVE", [this] { confirmOverwrite(); });
}

void PresetSavePage::confirmOverwrite()
{
    // Hidden before saving, because savePreset may show a failure in the same alert and a later
    // hide would close it. The exchange empties pendingTarget, so one question leads to one save
    // at most.
    alert.hide();
    if (pendingTarget != juce::File())
        savePreset (std::exchange (pendingTarget, juce::File()));
}

void PresetSavePage::saveToChosenFile()
{
    const auto initial = savingFolder.getChildFile (PresetFileNames::saveFileName (saveAs.nameField.getText()));
    // The dialog may answer after the page has been deleted; the safe pointer then reads null and
    // the answer is dropped.
    juce::Component::SafePointer<PresetSavePage> safeThis (this);
    fileChooser->chooseFileToSave ("Select file location...", initial, "*.orv", [safeThis] (const juce::File& chosen) {
        if (safeThis != nullptr && chosen != juce::File())
            safeThis->saveToFileAsked (chosen);
    });
}

void PresetSavePage::saveToFileAsked (const juce::File& chosen)
{
    // Kept even if the user then declines to overwrite, so the next dialog opens in this folder.
    savingFolder = chosen.getParentDirectory();
    // The dialog warned only about the name as typed; the file written carries ".orv".
    const auto written = chosen.hasFileExtension (".orv") ? chosen : chosen.withFileExtension (".orv");
    // "Pad" becomes "Pad.orv" and asks if that file exists. "Pad.ORV" already counts as having the
    // extension and is written as chosen.
    if (written != chosen && written.exists())
    {
        pendingTarget = written;
        alert.show ("OVERWRITE?", "A file with this name already exists and will be overwritten.\nAre you sure you want to save?",
                    "CANCEL", "SAVE", [this] { confirmOverwrite(); });
        return;
    }
    savePreset (written);
}

void PresetSavePage::setAsDefault()
{
    model.saveStateAsDefault();
    saveAs.setAsDefaultButton.setEnabled (false);
}

bool PresetSavePage::savePreset (const juce::File& file)
{
    auto& manager = *processor.presetManager;
    const auto author = details.authorField.getText();
    const auto authorUrl = juce::URL (details.addressField.getText().trim());
    const auto description = details.descriptionField.getText();
    const bool favourite = saveAs.heart.isActive();

    const auto [state, mappings] = model.processorState();
    const auto failed = [this] (const juce::String& why) {
        alert.show ("SAVE FAILED", why, "OK", {}, nullptr);
        return false;
    };
    if (! state.isObject() || ! state.hasProperty ("plugin_id"))
        return failed ("The plug-in state could not be read.");

    auto preset = Preset::create (file, state["plugin_id"].toString(), author, authorUrl, details.category, {},
                                  details.selectedTags, description, state, manager.getHasher(), false);
    if (! preset->save (state, mappings) || ! preset->file.existsAsFile())
        return failed ("The preset could not be written to " + preset->file.getFullPathName() + ".");

    manager.setRootHash (OrvanePresetManager::computeRootHash (presetRoot));
    auto list = model.presets();
    const auto previousAuthor = model.currentAuthor();
    const auto path = preset->file.getFullPathName();
    const auto same =
        std::find_if (list.begin(), list.end(), [&path] (const auto& p) { return p->file.getFullPathName() == path; });
    // When a file is overwritten its old entry leaves the list first, so the path is not listed
    // twice after the push_back below.
    if (same != list.end())
        list.erase (same);

    // The call toggles, so a hash that is already a favourite has to be skipped or it would lose
    // its mark.
    if (favourite && ! manager.isFavorite (preset->hash))
        manager.toggleFavorite (preset->hash);
    if (previousAuthor.has_value())
        processor.settingsFile.setValue ("last_saved_preset_author", *previousAuthor);
    list.push_back (preset);
    manager.setPresets (std::move (list));
    manager.setCurrentPreset (preset, false, true);
    manager.setNavigationList (&manager.getLibrary().getMenuLists().user);
    manager.writeCache();

    // Only a preset that now exists replaces its publisher-format namesake.
    PresetFileNames::retireLegacySibling (preset->file, presetRoot);
    goBack();
    return true;
}
