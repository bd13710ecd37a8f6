/*
 * Keeps the font of a text entry at baseFontHeight times the UI scale. A change of the scale
 * parameter only raises scaleChanged, whose callback runs updateFont later, so no font work
 * happens on the thread that changed the parameter.
 */
#include "gui/OrvaneTextEditor.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameterFloat.h"

OrvaneTextEditor::OrvaneTextEditor (OrvaneParameterFloat* uiScaleParameter) : uiScale (uiScaleParameter)
{
    if (uiScale != nullptr)
        uiScale->addListener (this);

    const auto font = getFont().withHeight (baseFontHeight * WidgetDrawing::scaleOf (uiScale));
    // setFont alone reaches only text entered from now on; the next call restyles what is already
    // there.
    setFont (font);
    applyFontToAllText (font);
}

OrvaneTextEditor::~OrvaneTextEditor()
{
    if (uiScale != nullptr)
        uiScale->removeListener (this);
}

void OrvaneTextEditor::lookAndFeelChanged()
{
    // Before the editor's look-and-feel arrives the scheme colours do not exist yet.
    auto& lf = getLookAndFeel();
    if (lf.isColourSpecified (OrvaneLookAndFeel::controlTextColourId))
        setColour (juce::TextEditor::textColourId, lf.findColour (OrvaneLookAndFeel::controlTextColourId));
    // Needed for the colour too: applyFontToAllText also gives the existing text the current
    // textColourId.
    applyFontToAllText (getFont());
}

void OrvaneTextEditor::parameterValueChanged (int, float)
{
    scaleChanged.raise();
}

void OrvaneTextEditor::parameterGestureChanged (int, bool) {}

void OrvaneTextEditor::updateFont()
{
    const auto font = getFont().withHeight (baseFontHeight * WidgetDrawing::scaleOf (uiScale));
    setFont (font);
    applyFontToAllText (font);
}
