#pragma once

#include "LibraryBanksSection.h"
#include "LibraryFiltersSection.h"
#include "LibraryPreviewSection.h"
#include "LibraryResultsSection.h"
#include "LibrarySearchSection.h"
#include "PageAlert.h"
#include "PresetBrowserModel.h"
#include "PresetFileChooser.h"

#include <editor/OrvanePage.h>
#include <gui/FilledButton.h>
#include <gui/FilledToggleButton.h>
#include <gui/OrvaneExitButton.h>

class OrvaneAudioProcessor;
class OrvaneParameterBool;
class ManagedTimerSource;

/** The page on which the user browses the preset library: a search row, one panel
    (preview, banks or filters) and the results table, with IMPORT, RESCAN and the
    ACTIVE switch in its navigation strip. A thin coordinator: every event becomes a
    call on the preset manager or on a section. Column widths the user set travel
    with the instance as "library_column_widths". Message thread. */
class PresetLibraryPage : public OrvanePage,
                          public OrvanePresetManager::Listener,
                          public TagBag::Listener,
                          public juce::Button::Listener,
                          public OrvanePresetComponent::Listener,
                          public AdjustableTableHeader::Listener,
                          public PresetSearchBar::Listener,
                          public juce::KeyListener
{
public:
    enum PanelMode
    {
        previewPanel = 0,
        banksPanel = 1,
        filtersPanel = 2
    };

    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        NavComponent (OrvaneParameterFloat* uiScale, OrvaneParameterBool* active, ManagedTimerSource& timers);
        int getPreferredWidth() override { return 240; }
        void resized() override;

        OrvaneParameterFloat* uiScale;
        FilledButton importButton, rescanButton;
        OrvaneLabel progressLabel;
        std::unique_ptr<FilledToggleButton> activeButton;
        OrvaneExitButton exitButton;
    };

    /** scheduler: where the search debounce waits (a test clock in tests). */
    PresetLibraryPage (OrvaneAudioProcessor& processor, std::unique_ptr<OrvanePage> previewPage,
                       OrvaneParameterBool* activeParameter, OrvaneParameterFloat* uiScale, ManagedTimerSource& timerSource,
                       DelayedCallScheduler& scheduler = DelayedCallScheduler::messageThreadTimers());
    ~PresetLibraryPage() override;

    /** Parses "library_column_widths": five decimal integers, 0 for a missing or bad token. */
    static OrvanePresetComponent::ColumnWidths parseColumnWidths (const juce::String& text);

    /** Shows the page as it looks while a scan runs (scanning true: numFound presets so
        far, progress 0 … 1) or after it. The manager's scan-state changes call it. */
    void showScanState (bool scanning, int numFound, float progress);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool showsPresetBar() override { return true; }
    NavigationComponent* getNavigationComponent() override { return &navigation; }
    void setNavigator (PageNavigator* editor) override;
    void clearNavigator() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    void presetsChanged (OrvanePresetManager&) override;
    void featuredPresetsChanged (OrvanePresetManager&) override { updatePreview(); }
    void filteredPresetsChanged (OrvanePresetManager&) override;
    void currentPresetChanged (OrvanePresetManager&) override;
    void presetModifiedChanged (OrvanePresetManager&) override { updatePreview(); }
    void scanStateChanged (OrvanePresetManager&) override { updateScanState(); }

    void banksButtonClicked (PresetSearchBar*) override;
    void searchTextChanged (PresetSearchBar*) override;
    void filtersButtonClicked (PresetSearchBar*) override;
    void clearFiltersClicked (PresetSearchBar*) override;
    void tagClicked (TagBag*, const juce::String& text) override;
    void tagRemoveClicked (TagBag*, const juce::String&) override {}
    void addTagClicked (TagBag*) override {}
    void buttonClicked (juce::Button*) override;
    void presetClicked (OrvanePresetComponent*) override;
    void favoriteClicked (OrvanePresetComponent*) override;
    void tableHeaderWidthsChanged (AdjustableTableHeader*) override;
    void tableHeaderColumnClicked (AdjustableTableHeader*, int column) override;
    void tableHeaderIconClicked (AdjustableTableHeader*, int column) override;

    void updatePanels();
    void updateConnectors();
    void updateScanState();
    void updateSearchFilters();
    void updatePreview();
    void updateResults();
    void updateFacets();
    void updateBanks();
    void saveColumnWidths();
    /** Opens the import dialog; the copy lands in "User" (see importChosenFile). */
    void importPreset();
    /** Copies a chosen file into "User" under a free name, reads it and makes it
        current; an unreadable copy is removed again and the reason shown. */
    void importChosenFile (const juce::File& chosen);

    int getPanelMode() const noexcept { return panelMode; }
    void setPanelMode (int mode);

    OrvaneAudioProcessor& processor;
    PresetBrowserModel model;
    OrvanePresetManager& manager;
    OrvaneParameterFloat* uiScale;
    NavComponent navigation;
    LibrarySearchSection search;
    LibraryPreviewSection preview;
    LibraryResultsSection results;
    LibraryFiltersSection filters;
    LibraryBanksSection banks;
    OrvaneLabel scanOverlay;
    PageAlert alert;
    juce::File importFolder;
    std::unique_ptr<PresetFileChooser> fileChooser;

private:
    std::shared_ptr<Preset> currentPreset() const;
    void changeFilters (const std::function<bool (OrvanePresetManager::PresetFilters&)>& change);

    int panelMode = filtersPanel;
};
