#pragma once

#include "PageAlert.h"
#include "PresetBrowserModel.h"
#include "PresetFileChooser.h"
#include "SaveDetailsSection.h"
#include "SavePreviewSection.h"

#include <editor/OrvanePage.h>
#include <gui/FilledToggleButton.h>
#include <gui/OrvaneExitButton.h>

class OrvaneAudioProcessor;
class OrvaneParameterBool;
class ManagedTimerSource;

/** The page on which the user saves the current state as a preset: name, favourite
    heart and the save buttons on top, a preview in the middle and the details form
    below. SAVE TO USER writes into the root's "User" folder (asking before it
    replaces a file), SAVE AS ... through the system dialog, SET AS DEFAULT stores the
    default state. A failed save says so and keeps the page and its input.
    Message thread. */
class PresetSavePage : public OrvanePage, public juce::Button::Listener, public juce::KeyListener
{
public:
    class NavComponent : public OrvanePage::NavigationComponent
    {
    public:
        NavComponent (OrvaneParameterFloat* uiScale, OrvaneParameterBool* active, ManagedTimerSource& timers);
        void resized() override;

        OrvaneParameterFloat* uiScale;
        OrvaneLabel title;
        OrvaneExitButton backButton;
        std::unique_ptr<FilledToggleButton> activeButton;
    };

    class SaveAsSection : public juce::Component, public juce::TextEditor::Listener, public TextBackdrop
    {
    public:
        SaveAsSection (PresetSavePage& page, OrvaneParameterFloat* uiScale);
        void paint (juce::Graphics&) override;
        void resized() override;
        /** The panel's colour, which it fills itself with. */
        juce::Colour getBackdropColour() const override;
        void textEditorTextChanged (juce::TextEditor&) override;
        void textEditorReturnKeyPressed (juce::TextEditor&) override;

        PresetSavePage& page;
        OrvaneParameterFloat* uiScale;
        OrvaneOpenPathButton presetIcon;
        OrvaneLabel title;
        FilledButton setAsDefaultButton;
        OrvaneTextEditor nameField;
        OrvaneClosedPathButton heart;
        FilledButton saveToUserButton, saveAsButton;
    };

    PresetSavePage (OrvaneAudioProcessor& processor, std::unique_ptr<OrvanePage> previewPage, ManagedTimerSource& timerSource,
                    OrvaneParameterBool* activeParameter);
    ~PresetSavePage() override;

    bool showsPresetBar() override { return false; }
    NavigationComponent* getNavigationComponent() override { return &navigation; }
    void setNavigator (PageNavigator* editor) override;
    void clearNavigator() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void prefillAuthor();
    /** Enables both save buttons while the name has a stem and a category is chosen. */
    void updateSaveButtons();
    bool canSave() const;
    void updatePreview();
    void refreshChoices();
    void saveIfValid();
    void saveToUserFolder();
    void confirmOverwrite();
    void saveToChosenFile();
    /** Saves to the chosen file; a name without ".orv" whose ".orv" file exists asks first. */
    void saveToFileAsked (const juce::File& chosen);
    void setAsDefault();
    /** Writes the preset and brings the manager up to date; true on success (the
        page then returns to the main page), false after showing why (the page stays). */
    bool savePreset (const juce::File& file);

    OrvaneAudioProcessor& processor;
    PresetBrowserModel model;
    const juce::File presetRoot, userFolder;
    juce::File savingFolder;
    NavComponent navigation;
    SaveAsSection saveAs;
    SavePreviewSection preview;
    SaveDetailsSection details;
    PageAlert alert;
    std::unique_ptr<PresetFileChooser> fileChooser;

private:
    void fillForm (const std::shared_ptr<Preset>& preset);
    juce::File pendingTarget;
};
