#pragma once

#include "OrvanePresetList.h"
#include "PresetSlotButtons.h"

#include <editor/OrvanePage.h>
#include <editor/PresetBarSlot.h>
#include <gui/FilledButton.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>
#include <presets/OrvanePresetManager.h>

#include <memory>

class OrvaneAudioProcessor;
class ManagedTimerSource;
class PresetLibraryPage;
class PresetSavePage;

/** The strip across the top of every editor: undo/redo, the A/B slots, the library
    button, the current preset's name with its menu, previous/next, save and
    settings. It owns the pages it opens (settings, library, save) and asks the
    navigation bar to show them through PresetBarSlot's listeners. While the preset
    manager scans, a progress text stands in for the name and previous/next.

    Message thread. */
class OrvanePresetBar : public PresetBarSlot,
                        public OrvanePresetManager::Listener,
                        public juce::ChangeListener,
                        public juce::Button::Listener
{
public:
    /** The first preview page becomes the library page's preview, the second the save
        page's; the bar owns all three pages from here on. */
    OrvanePresetBar (OrvaneAudioProcessor& processor, std::unique_ptr<OrvanePage> settingsPage,
                     std::unique_ptr<OrvanePage> libraryPreview, std::unique_ptr<OrvanePage> savePreview,
                     ManagedTimerSource& timerSource);
    ~OrvanePresetBar() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void slotsChanged (OrvanePresetManager&) override;
    void scanStateChanged (OrvanePresetManager&) override;

    void setLibraryButtonSelected (bool selected) override { libraryButton.setSelected (selected); }
    void setSaveAndSettingsButtonsVisible (bool visible) override;
    OrvanePage* getLibraryPage() const override;
    OrvanePage* getSettingsPage() const override { return settingsPage.get(); }
    PresetSavePage& getSavePage() const noexcept { return *savePage; }
    PresetLibraryPage& getLibraryPageObject() const noexcept { return *libraryPage; }

    /** Shows the scan text in place of the list and previous/next while scanning. */
    void updateScanState();

    OrvaneAudioProcessor& processor;
    std::unique_ptr<OrvanePage> settingsPage;
    /** What the bar's list reads of the preset library; before the list, which uses it. */
    PresetBrowserModel model;
    OrvanePresetList presetList;
    OrvaneLabel scanLabel;
    OrvaneClosedPathButton previousButton, nextButton;
    FilledButton undoButton, redoButton, libraryButton, saveButton, settingsButton;
    PresetSlotButton slotButton;
    PresetSlotCopyButton copyButton;

private:
    void updateUndoButtons();
    void applySettingsColours();
    float getScale() const;

    std::unique_ptr<PresetLibraryPage> libraryPage;
    std::unique_ptr<PresetSavePage> savePage;
};
