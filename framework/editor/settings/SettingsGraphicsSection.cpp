/*
 * Binds the meter, brightness, OpenGL and colour scheme controls to the processor's parameters and
 * keeps a note below them. The constructor sets the children up once; resized places them from
 * SettingsLayout::graphics. The note's full text lives unbroken in noteText: showOpenGLNote
 * chooses it and calls resized, and placeNote then breaks it into lines for the current width.
 */
#include "SettingsGraphicsSection.h"

#include "SettingsLayout.h"
#include "SettingsRowPlacement.h"

#include <editor/ScalableMultiPageOpenGLEditor.h>

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/WidgetDrawing.h>

namespace
{
void onOffTexts (FilledToggleButton& button)
{
    button.setButtonText ("ON");
    button.offText = "OFF";
}
} // namespace

SettingsGraphicsSection::SettingsGraphicsSection (OrvaneAudioProcessor& p, ManagedTimerSource& timers)
    : title ({}, "Graphics", p.uiScaleParameter), metersLabel ({}, "Show meters", p.uiScaleParameter),
      metersButton (*p.showMetersParameter, &timers, p.uiScaleParameter), brightnessLabel ({}, "Brightness", p.uiScaleParameter),
      brightnessKnob (*p.meterBrightnessParameter, &timers, p.uiScaleParameter),
      openGLLabel ({}, "OpenGL graphics rendering*", p.uiScaleParameter),
      openGLButton (*p.useOpenGLParameter, &timers, p.uiScaleParameter), openGLNote ("OpenGL Info", {}, p.uiScaleParameter),
      schemeLabel ({}, "Color scheme", p.uiScaleParameter), schemeBox (*p.colourSchemeParameter, &timers),
      uiScale (p.uiScaleParameter)
{
    title.setAlpha (0.85f);
    onOffTexts (metersButton);
    onOffTexts (openGLButton);
    // The rendering-engine note belongs to the switch that changes the engine; the meters
    // switch shows or hides the meters at once and says so.
    metersButton.setTooltip ("Shows or Hides the Level Meters");
    openGLButton.setTooltip ("Render Plug-in Using OpenGL (UI MUST BE CLOSED AND OPENED AGAIN TO CHANGE RENDERING ENGINE)");
    brightnessKnob.numDecimals = 0;
    // Called after numDecimals is set, so that the label is written again with whole numbers.
    brightnessKnob.updateValueLabel();
    // Goes in unbroken because the section has no width yet; the first resized replaces it with
    // the wrapped text.
    openGLNote.setText (noteText, juce::dontSendNotification);
    openGLNote.setJustificationType (juce::Justification::centred);
    openGLNote.setAlpha (0.7f);
    openGLNote.setFontHeight (13.0f);
    schemeBox.setJustificationType (juce::Justification::centred);
    for (auto* label : { &metersLabel, &brightnessLabel, &openGLLabel, &schemeLabel })
        label->setJustificationType (juce::Justification::centredLeft);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &title, &metersLabel, &metersButton, &brightnessLabel, &brightnessKnob,
                                                   &openGLLabel, &openGLButton, &openGLNote, &schemeLabel, &schemeBox })
        addAndMakeVisible (child);
}

SettingsGraphicsSection::~SettingsGraphicsSection() = default;

void SettingsGraphicsSection::parentHierarchyChanged()
{
    // The editor is looked up here and not in the constructor, where the section has no parent
    // yet. JUCE also calls this while the section is outside any editor, hence the null test. It
    // only ever switches to the software note; the usual one is the default of noteText.
    if (const auto* editor = findParentComponentOfClass<ScalableMultiPageOpenGLEditor>();
        editor != nullptr && editor->fellBackFromSoftwareOpenGL())
        showOpenGLNote (true);
}

void SettingsGraphicsSection::showOpenGLNote (bool refusedForSoftware)
{
    // The text must change before resized runs, since placeNote reads it there. Going through the
    // whole layout gives the new text line breaks that suit the present box.
    noteText = refusedForSoftware ? softwareOpenGLNote : usualOpenGLNote;
    resized();
}

void SettingsGraphicsSection::resized()
{
    const auto scale = WidgetDrawing::scaleOf (uiScale);
    const auto layout = SettingsLayout::graphics (getWidth(), getHeight(), scale);
    // The pairs follow the order of the layout's rows. Brightness must stay second, because
    // SettingsLayout::graphics makes that row's control 22 units high for the knob and the others
    // 20.
    placeSettingsRows (layout, title,
                       { { metersLabel, metersButton },
                         { brightnessLabel, brightnessKnob },
                         { openGLLabel, openGLButton },
                         { schemeLabel, schemeBox } });
    placeNote (layout.note);
}

void SettingsGraphicsSection::placeNote (juce::Rectangle<int> noteArea)
{
    // Broken into lines of the box's width here, so that the label draws the lines it
    // is given rather than squeezing one line to fit.
    openGLNote.setBounds (noteArea);
    // The text only has the box less the label's border, so that narrower width sets the line
    // breaks. Wrapping starts from noteText and not from the label's current text; otherwise
    // breaks made for a narrower page would remain after it grows.
    const auto wrapped =
        WidgetDrawing::wrapToWidth (getLookAndFeel().getLabelFont (openGLNote), noteText,
                                    openGLNote.getBorderSize().subtractedFrom (noteArea.withZeroOrigin()).getWidth());
    openGLNote.setText (wrapped, juce::dontSendNotification);
}
