/*
 * Lays out the save page and keeps its form, save buttons and preview in step. setNavigator fills
 * the form from the current preset, or blank when the state is randomised. The fields are filled
 * without change notifications, so the code that fills them must call updateSaveButtons and
 * updatePreview afterwards. Return, in the name field or on the page, goes through saveIfValid,
 * and the save buttons are enabled by the same canSave test. The saving folder is read from the
 * instance properties on construction and written back in clearNavigator.
 */
#include "PresetSavePage.h"
#include "PresetBrowserText.h"
#include "PresetFileNames.h"
#include "PresetIcons.h"

#include "PresetPageParts.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

PresetSavePage::NavComponent::NavComponent (OrvaneParameterFloat* scale, OrvaneParameterBool* active, ManagedTimerSource& timers)
    : uiScale (scale), title ("SAVE PRESET", "SAVE PRESET", scale), backButton (2, scale)
{
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    addAndMakeVisible (backButton);
    activeButton = PresetPageParts::makeActiveSwitch (active, timers, scale);
    if (activeButton != nullptr)
        addAndMakeVisible (*activeButton);
}

void PresetSavePage::NavComponent::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto px = [s] (float k) { return (int) (k * s); };
    const int W = getWidth(), H = getHeight();
    // Never shorter than a face that keeps the smallest text clear of its brackets.
    const auto faceHeight = std::max (18.0f * s, (float) std::min (H, WidgetDrawing::minimumFramedFaceHeight));
    const int m = (int) (((float) H - faceHeight) * 0.5f);
    // The same margin is kept above and below, and the band takes the pixel lost to truncation: a
    // face of 18 in a height of 31 gives m = 6 and a band of 19.
    const int band = H - m - std::min (m, H - m);
    // The title spans the whole strip so that its text is centred on it. It was added before the
    // buttons, which therefore lie in front and still get their clicks.
    title.setBounds (0, m, W, band);
    backButton.setBounds (W - px (4) - px (18), m, px (18), band);
    if (activeButton != nullptr)
        activeButton->setBounds (backButton.getX() - px (8) - px (50), m, px (50), band);
}

PresetSavePage::SaveAsSection::SaveAsSection (PresetSavePage& owner, OrvaneParameterFloat* scale)
    : page (owner), uiScale (scale), presetIcon (PresetIcons::makePresetIcon(), 2, scale), title ("SAVE AS", "SAVE AS", scale),
      setAsDefaultButton ("SET AS DEFAULT", scale), nameField (scale), heart (PresetIcons::makeHeartPath(), 2, scale),
      saveToUserButton ("SAVE TO USER", scale), saveAsButton ("SAVE AS ...", scale)
{
    title.setJustificationType (juce::Justification::centred);
    presetIcon.setInterceptsMouseClicks (false, false);
    heart.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    // Only the heart's own state flips here; savePreset reads it when a preset is written.
    heart.onClick = [this] { heart.setActive (! heart.isActive()); };
    nameField.addListener (this);
    juce::Component* children[] = {
        &presetIcon, &title, &setAsDefaultButton, &nameField, &heart, &saveToUserButton, &saveAsButton
    };
    for (auto* c : children)
        addAndMakeVisible (c);
}

void PresetSavePage::SaveAsSection::paint (juce::Graphics& g)
{
    g.fillAll (getBackdropColour());
}

juce::Colour PresetSavePage::SaveAsSection::getBackdropColour() const
{
    // Forced opaque, so the section covers whatever lies behind it even if the scheme colour is
    // translucent.
    return findColour (0x20000017).withAlpha (1.0f);
}

void PresetSavePage::SaveAsSection::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto px = [s] (float k) { return (int) (k * s); };
    const int W = getWidth(), H = getHeight(), a = px (16);
    int y = std::min (a, H);
    title.setBounds (a, y, std::max (0, W - 2 * a), std::min (px (20), H - y));
    const int tw = getLabelTextWidth (title);
    // The title label is as wide as the panel, so the icon is placed from the measured text width
    // to sit just left of the centred words.
    presetIcon.setBounds ((W - tw) / 2 - px (8) - px (20), title.getY(), px (20), title.getHeight());
    y = title.getBottom() + std::min (a, std::max (0, H - title.getBottom()));
    // Room kept to the right of the name field for the two save buttons: 80 + 16 + 80 = 176 at
    // scale 1.
    const int r = a + 2 * px (80);
    const int ew = std::max (0, std::min (W - r - px (8), px (300)));
    // Centred while there is room, otherwise moved left to spare the buttons. At scale 1 with a
    // 300 wide field, a width of 1000 gives min (524, 350) = 350, and a width of 600 gives min
    // (124, 150) = 124.
    const int fieldX = std::min (W - r - ew, (W - ew) / 2);
    nameField.setBounds (fieldX, y, ew, std::min (px (28), std::max (0, H - y)));
    const int cy = nameField.getBounds().getCentreY();
    heart.setBounds (fieldX - px (8) - px (24), cy - px (24) / 2, px (24), px (24));
    // Centres the pair of buttons in the space right of the field. With a width of 1000 and the
    // field ending at 650, x0 is (1000 - 176 + 650) / 2 = 737, which leaves 87 on either side.
    const int x0 = (W - r + nameField.getRight()) / 2;
    // At the smallest scales the words need more than the scaled width to stay clear of the brackets.
    const auto buttonWidth = [&px] (FilledButton& b, int units) { return std::max (px (units), b.getNaturalTextWidth()); };
    saveToUserButton.setBounds (x0, cy - px (30) / 2, buttonWidth (saveToUserButton, 80), px (30));
    saveAsButton.setBounds (saveToUserButton.getRight() + px (16), cy - px (30) / 2, buttonWidth (saveAsButton, 80), px (30));
    setAsDefaultButton.setBounds ((fieldX - px (100)) / 2, cy - px (30) / 2, buttonWidth (setAsDefaultButton, 100), px (30));
}

void PresetSavePage::SaveAsSection::textEditorTextChanged (juce::TextEditor&)
{
    page.updateSaveButtons();
    page.updatePreview();
}

void PresetSavePage::SaveAsSection::textEditorReturnKeyPressed (juce::TextEditor&)
{
    page.saveIfValid();
}

// Members are initialised in the order the class declares them: presetRoot has to come before
// userFolder, which is derived from it. saveAs receives a reference to a page that is still being
// built and may only store it at that point.
PresetSavePage::PresetSavePage (OrvaneAudioProcessor& p, std::unique_ptr<OrvanePage> previewPage, ManagedTimerSource& timerSource,
                                OrvaneParameterBool* activeParameter)
    : processor (p), model (p), presetRoot (p.presetManager->getPresetRoot()), userFolder (presetRoot.getChildFile ("User")),
      navigation (p.uiScaleParameter, activeParameter, timerSource), saveAs (*this, p.uiScaleParameter),
      preview (p.uiScaleParameter, std::move (previewPage)), details (p.uiScaleParameter), alert (p.uiScaleParameter),
      fileChooser (PresetFileChooser::createSystemChooser())
{
    const juce::File stored (processor.instanceProperties.getValue ("preset_saving_folder"));
    const auto storedPath = processor.instanceProperties.getValue ("preset_saving_folder");
    // An empty or relative path, or a folder that no longer exists, falls back to the preset root.
    savingFolder =
        storedPath.isNotEmpty() && juce::File::isAbsolutePath (storedPath) && stored.isDirectory() ? stored : presetRoot;

    addAndMakeVisible (saveAs);
    addAndMakeVisible (preview);
    addAndMakeVisible (details);
    // Added last and hidden, so that it lies in front of the three sections once shown; resized
    // gives it the whole page.
    addChildComponent (alert);

    addKeyListener (this);
    setWantsKeyboardFocus (true);
    navigation.backButton.addListener (this);
    for (auto* button : { &saveAs.setAsDefaultButton, &saveAs.saveToUserButton, &saveAs.saveAsButton })
        button->addListener (this);
    // The flag tells whether the edit can affect canSave; the preview is refreshed either way.
    details.onChanged = [this] (bool needsSaveCheck) {
        if (needsSaveCheck)
            updateSaveButtons();
        updatePreview();
    };

    prefillAuthor();
    updateSaveButtons();
    updatePreview();
    refreshChoices();
}

PresetSavePage::~PresetSavePage()
{
    removeKeyListener (this);
}

void PresetSavePage::paint (juce::Graphics& g)
{
    g.fillAll (findColour (0x20000000));
}

void PresetSavePage::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const auto s = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    saveAs.setBounds (0, 0, w, (int) (96.0f * s));
    // The preview gets a third of the page and the details form what is left. A height of 600 at
    // scale 1 splits into 96, 200 and 304.
    preview.setBounds (0, saveAs.getBottom(), w, (int) ((float) h * 0.33333334f));
    preview.pageWidth = w;
    preview.pageHeight = h;
    // Called by hand because setBounds ran before the page size was passed on, and it triggers no
    // layout at all when the preview's own size is unchanged.
    preview.resized();
    details.setBounds (0, preview.getBottom(), w, std::max (0, h - preview.getBottom()));
    alert.setBounds (0, 0, w, h);
}

// Null stands for a blank form, where the author is still suggested by prefillAuthor. A preset
// without a category gets "Generic", since canSave refuses an empty one.
void PresetSavePage::fillForm (const std::shared_ptr<Preset>& preset)
{
    if (preset == nullptr)
    {
        details.category = "Generic";
        details.selectedTags.clear();
        saveAs.nameField.setText ({}, false);
        prefillAuthor();
        details.addressField.setText ({}, false);
        details.descriptionField.setText ({}, false);
        return;
    }
    details.category = preset->category.isEmpty() ? juce::String ("Generic") : preset->category;
    details.selectedTags = preset->tags;
    saveAs.nameField.setText (preset->getName(), false);
    details.authorField.setText (preset->author, false);
    details.addressField.setText (PresetBrowserText::authorAddressText (preset->authorUrl), false);
    details.descriptionField.setText (preset->description, false);
}

// The form is filled before the buttons, preview and chips are refreshed, because all three are
// worked out from it. SET AS DEFAULT is enabled again here after setAsDefault has switched it off.
void PresetSavePage::setNavigator (PageNavigator* editor)
{
    OrvanePage::setNavigator (editor);
    auto& manager = *processor.presetManager;
    const auto current = manager.getCurrentPreset();
    const auto randomised = manager.getNavigator().isRandomised();
    saveAs.heart.setActive (current != nullptr && manager.isFavorite (current->hash));
    saveAs.setAsDefaultButton.setEnabled (true);
    fillForm (randomised ? nullptr : current);
    updateSaveButtons();
    updatePreview();
    refreshChoices();
}

void PresetSavePage::clearNavigator()
{
    OrvanePage::clearNavigator();
    processor.instanceProperties.setValue ("preset_saving_folder", savingFolder.getFullPathName());
}

// Prefers the remembered author and falls back to the system's full user name. If both are empty
// the field keeps its text.
void PresetSavePage::prefillAuthor()
{
    details.addingCategory = false;
    details.addingTag = false;
    auto author = processor.settingsFile.getValue ("last_saved_preset_author");
    if (author.isEmpty())
        author = juce::SystemStats::getFullUserName();
    if (author.isNotEmpty())
        details.authorField.setText (author, false);
}

bool PresetSavePage::canSave() const
{
    return PresetFileNames::nameStem (saveAs.nameField.getText()).isNotEmpty() && details.category.isNotEmpty();
}

void PresetSavePage::updateSaveButtons()
{
    const bool valid = canSave();
    saveAs.saveToUserButton.setEnabled (valid);
    saveAs.saveAsButton.setEnabled (valid);
}

void PresetSavePage::updatePreview()
{
    preview.show ({ saveAs.nameField.getText(), details.descriptionField.getText(), details.category,
                    details.authorField.getText(), details.addressField.getText(), details.selectedTags });
}

void PresetSavePage::refreshChoices()
{
    auto& manager = *processor.presetManager;
    details.categoryChoices = manager.getCategories (true);
    details.tagChoices = manager.getTags();
    // The chips are rebuilt only after both choice lists have been replaced, so they show the
    // manager's present categories and tags.
    details.rebuildCategoryChips();
    details.rebuildTagChips();
}

void PresetSavePage::saveIfValid()
{
    if (canSave())
        saveToUserFolder();
}

// Return is consumed even when the form is not ready to save. Only the key code is compared, so
// Return with a modifier held counts too.
bool PresetSavePage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false; // other keys stay with the host
    saveIfValid();
    return true;
}

void PresetSavePage::buttonClicked (juce::Button* button)
{
    if (button == &navigation.backButton)
        goBack();
    else if (button == &saveAs.saveToUserButton)
        saveToUserFolder();
    else if (button == &saveAs.saveAsButton)
        saveToChosenFile();
    else if (button == &saveAs.setAsDefaultButton)
        setAsDefault();
}
