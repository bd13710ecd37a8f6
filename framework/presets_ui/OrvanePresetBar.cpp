/*
 * Turns clicks in the top strip into calls on the preset manager, the processor or the page
 * listeners, and mirrors their state back onto the buttons. The constructor registers with the
 * preset manager, the undo manager and the version checker, then reads their state once by hand,
 * because listeners hear only of later changes. From then on the callbacks refresh the slots, the
 * scan text, undo and redo, and the settings button's colours. A page button only requests a page;
 * the library button's selected state is set from outside through setLibraryButtonSelected and
 * decides what its next click does.
 */
#include "OrvanePresetBar.h"
#include "PresetBarLayout.h"
#include "PresetIcons.h"
#include "PresetLibraryPage.h"
#include "PresetSavePage.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeBackground = 0x20000000, schemeAccent = 0x20000002, schemeWarning = 0x20000003, schemeForeground = 0x20000005;
const juce::Colour authoredIconColour (0xff000000);
} // namespace

OrvanePresetBar::OrvanePresetBar (OrvaneAudioProcessor& p, std::unique_ptr<OrvanePage> settings,
                                  std::unique_ptr<OrvanePage> libraryPreview, std::unique_ptr<OrvanePage> savePreview,
                                  ManagedTimerSource& timerSource)
    : processor (p), settingsPage (std::move (settings)), model (p), presetList (model, p.uiScaleParameter),
      scanLabel ("Preset scan in progress", "Preset scan in progress", p.uiScaleParameter),
      previousButton (PresetIcons::makeLeftTriangle(), 5, p.uiScaleParameter),
      nextButton (PresetIcons::makeRightTriangle(), 5, p.uiScaleParameter),
      undoButton ("Undo", PresetIcons::makeUndoDrawable(), authoredIconColour, p.uiScaleParameter, true),
      redoButton ("Redo", PresetIcons::makeRedoDrawable(), authoredIconColour, p.uiScaleParameter, true),
      libraryButton ("Library", PresetIcons::makeLibraryDrawable(), authoredIconColour, p.uiScaleParameter, false),
      saveButton ("Save", PresetIcons::makeSaveDrawable(), authoredIconColour, p.uiScaleParameter, false),
      settingsButton ("Settings", PresetIcons::makeSettingsDrawable(), authoredIconColour, p.uiScaleParameter, false),
      slotButton (p.uiScaleParameter), copyButton (p.uiScaleParameter),
      libraryPage (std::make_unique<PresetLibraryPage> (p, std::move (libraryPreview), p.activeParameter, p.uiScaleParameter,
                                                        timerSource)),
      savePage (std::make_unique<PresetSavePage> (p, std::move (savePreview), timerSource, p.activeParameter))
{
    processor.presetManager->addListener (this);
    processor.undoManager.addChangeListener (this);
    processor.versionChecker.addChangeListener (this);

    for (auto* button : { &previousButton, &nextButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->setActive (true);
    }

    juce::Component* children[] = { &presetList,    &scanLabel,  &previousButton, &nextButton, &undoButton, &redoButton,
                                    &libraryButton, &saveButton, &settingsButton, &slotButton, &copyButton };
    for (auto* child : children)
        addAndMakeVisible (child);

    // These are drawn without a background, and a click does not flip their toggle state: it only
    // reaches buttonClicked, which leaves the look to the state callbacks.
    for (auto* button : std::initializer_list<FilledButton*> { &undoButton, &redoButton, &libraryButton, &saveButton,
                                                               &settingsButton, &slotButton, &copyButton })
    {
        button->backgroundAlpha = 0.0f;
        button->setClickingTogglesState (false);
    }
    for (auto* button :
         std::initializer_list<juce::Button*> { &previousButton, &nextButton, &undoButton, &redoButton, &libraryButton,
                                                &saveButton, &settingsButton, &slotButton, &copyButton })
        button->addListener (this);

    updateUndoButtons();
    slotButton.setShownSlot (processor.presetManager->getNavigator().getActiveSlot());
    updateScanState();
    slotsChanged (*processor.presetManager);
    applySettingsColours();
}

// Unregisters before anything is destroyed, so no callback can reach a bar that is partly gone.
// The pages then go while the bar's other members still exist.
OrvanePresetBar::~OrvanePresetBar()
{
    processor.presetManager->removeListener (this);
    processor.undoManager.removeChangeListener (this);
    processor.versionChecker.removeChangeListener (this);
    savePage.reset();
    libraryPage.reset();
}

OrvanePage* OrvanePresetBar::getLibraryPage() const
{
    return libraryPage.get();
}

float OrvanePresetBar::getScale() const
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

// Only visibility changes. The layout depends on size and scale alone, so the two buttons keep
// their space while hidden.
void OrvanePresetBar::setSaveAndSettingsButtonsVisible (bool visible)
{
    saveButton.setVisible (visible);
    settingsButton.setVisible (visible);
}

void OrvanePresetBar::updateUndoButtons()
{
    undoButton.setEnabled (processor.undoManager.canUndo());
    redoButton.setEnabled (processor.undoManager.canRedo());
}

// Copies scheme colours into the settings button, so it has to run again after a look-and-feel
// change as well as after a version check. With an update available the button is filled opaquely
// in the warning colour and its icon takes the background colour; otherwise the fill is fully
// transparent.
void OrvanePresetBar::applySettingsColours()
{
    const bool update = processor.versionChecker.isUpdateAvailable();
    settingsButton.setColour (juce::ToggleButton::tickDisabledColourId, findColour (update ? schemeWarning : schemeBackground));
    settingsButton.setColour (juce::ToggleButton::textColourId, findColour (update ? schemeBackground : schemeForeground));
    settingsButton.backgroundAlpha = update ? 1.0f : 0.0f;
    settingsButton.repaint();
}

void OrvanePresetBar::lookAndFeelChanged()
{
    // The lookup is guarded because JUCE asserts in debug builds when a look-and-feel lacks the
    // colour asked for. The result is stored under the accent id on the two triangles themselves,
    // which overrides the scheme's accent for them alone.
    const auto triangleColour = getLookAndFeel().isColourSpecified (schemeForeground)
                                    ? getLookAndFeel().findColour (schemeForeground)
                                    : juce::Colours::black;
    previousButton.setColour (schemeAccent, triangleColour);
    nextButton.setColour (schemeAccent, triangleColour);
    applySettingsColours();
}

void OrvanePresetBar::resized()
{
    const auto layout = PresetBarLayout::compute (getWidth(), getHeight(), getScale());
    presetList.setBounds (layout.list);
    // The scan text shares the list's rectangle; updateScanState shows one or the other.
    scanLabel.setBounds (layout.list);
    undoButton.setBounds (layout.undo);
    redoButton.setBounds (layout.redo);
    slotButton.setBounds (layout.slot);
    copyButton.setBounds (layout.copy);
    libraryButton.setBounds (layout.library);
    previousButton.setBounds (layout.previous);
    nextButton.setBounds (layout.next);
    saveButton.setBounds (layout.save);
    settingsButton.setBounds (layout.settings);
}

void OrvanePresetBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Both broadcasters arrive at this one callback and are told apart by address.
    if (source == &processor.undoManager)
        updateUndoButtons();
    else if (source == &processor.versionChecker)
        applySettingsColours();
}

void OrvanePresetBar::buttonClicked (juce::Button* button)
{
    auto& manager = *processor.presetManager;

    if (button == &saveButton)
        sendPageRequested (savePage.get());
    else if (button == &settingsButton)
        sendPageRequested (settingsPage.get());
    else if (button == &libraryButton)
    {
        // The same button opens and closes the library. It tests the selected state rather than
        // remembering clicks, so it stays right when the page is opened or closed by other means
        // and the owner reports that.
        if (libraryButton.isSelected())
            sendClosePageRequested();
        else
            sendPageRequested (libraryPage.get());
    }
    else if (button == &previousButton || button == &nextButton)
        manager.loadAdjacentPreset (button == &previousButton);
    else if (button == &undoButton || button == &redoButton)
    {
        if (button == &undoButton)
            processor.undoStep();
        else
            processor.redoStep();
        // Refreshed at once, because the undo manager's change message is delivered
        // asynchronously.
        updateUndoButtons();
    }
    else if (button == &slotButton)
    {
        // Slot 0 leads to 1, and anything else leads to 0. The button's own display is left to
        // slotsChanged.
        manager.selectSlot (manager.getNavigator().getActiveSlot() == 0 ? 1 : 0);
    }
    else if (button == &copyButton)
        manager.copySlot();
}

// Also called directly by the constructor, to give the copy button its first state. That button
// needs both the active slot and whether the two slots are equal.
void OrvanePresetBar::slotsChanged (OrvanePresetManager& manager)
{
    const auto active = manager.getNavigator().getActiveSlot();
    slotButton.setShownSlot (active);
    copyButton.setState (active, manager.getNavigator().areSlotsIdentical());
}

void OrvanePresetBar::scanStateChanged (OrvanePresetManager&)
{
    updateScanState();
}

// Safe to call repeatedly: visibility follows isScanning, and the count is read anew, so repeated
// scan callbacks move the text on, for example to "Scanning: 1200 presets found".
void OrvanePresetBar::updateScanState()
{
    auto& manager = *processor.presetManager;
    const bool scanning = manager.isScanning();
    presetList.setVisible (! scanning);
    previousButton.setVisible (! scanning);
    nextButton.setVisible (! scanning);
    scanLabel.setVisible (scanning);
    scanLabel.setText ("Scanning: " + juce::String (manager.getScanner().getNumFound()) + " presets found",
                       juce::dontSendNotification);
}
