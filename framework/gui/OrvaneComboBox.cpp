/*
 * Binds two kinds of drop-down to a choice parameter through shared helpers. Each managed tick
 * polls the parameter with followParameter, which moves the selection silently, while a choice in
 * the box arrives in comboBoxChanged and goes out through writeChoice. lastIndex holds the index
 * last taken from the parameter, so a tick without a change leaves the box alone.
 */
#include "gui/OrvaneComboBox.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameterChoice.h"

namespace
{
void fillItems (juce::ComboBox& box, const OrvaneParameterChoice& parameter)
{
    // IDs start at 1 because JUCE keeps 0 for "nothing selected".
    for (int i = 0; i < parameter.choices.size(); ++i)
        box.addItem (parameter.choices[i], i + 1);
    box.setWantsKeyboardFocus (false);
}

void followParameter (juce::ComboBox& box, const OrvaneParameterChoice& parameter, int& lastIndex)
{
    const auto index = parameter.getIndex();
    if (index != lastIndex)
    {
        lastIndex = index;
        // Sent without notification; otherwise following the parameter would call comboBoxChanged
        // and write the value back as if it had been chosen by hand.
        box.setSelectedId (index + 1, juce::dontSendNotification);
    }
}

/** Writes the chosen index; returns false when it already was the parameter's. */
bool writeChoice (const juce::ComboBox& box, OrvaneParameterChoice& parameter)
{
    const auto id = box.getSelectedId();
    if (id == parameter.getIndex() + 1)
        return false;
    // The parameter takes a normalised value, so the ID goes back to an index first: the third
    // item has ID 3 and index 2.
    const auto v = parameter.convertTo0to1 (static_cast<float> (id - 1));
    parameter.setValue (v);
    // In JUCE setValue by itself does not tell the listeners, so they get the same normalised
    // value here.
    parameter.sendValueChangedMessageToListeners (v);
    return true;
}
} // namespace

OrvaneComboBox::OrvaneComboBox (OrvaneParameterChoice& p, ManagedTimerSource* timerSource)
    : juce::ComboBox (p.getName (256)), ManagedTimer (timerSource), parameter (&p)
{
    fillItems (*this, *parameter);
    // lastIndex starts at -1, which no valid index equals, so this first call selects the current
    // choice without waiting for a tick.
    followParameter (*this, *parameter, lastIndex);
    addListener (this);
    // The box is drawn from a cached image, so a change to backgroundAlpha needs a repaint to
    // show.
    setBufferedToImage (true);
}

OrvaneComboBox::~OrvaneComboBox()
{
    removeListener (this);
}

void OrvaneComboBox::managedTimerCallback()
{
    followParameter (*this, *parameter, lastIndex);
}

void OrvaneComboBox::comboBoxChanged (juce::ComboBox*)
{
    // Begin and end bracket the write even when writeChoice finds nothing to change, so they stay
    // paired.
    parameter->beginChangeGesture();
    writeChoice (*this, *parameter);
    parameter->endChangeGesture();
}

void OrvaneComboBox::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (WidgetDrawing::timesAlpha (findColour (juce::ComboBox::backgroundColourId), backgroundAlpha));
    g.fillRect (0.5f, 0.5f, w + 0.5f, h + 0.5f);
    juce::ComboBox::paint (g);

    // Comes after the base class's paint so that the brackets lie on top of the box.
    if (WidgetDrawing::isHostHighlighted (parameter))
    {
        g.setColour (parameter->highlightColour);
        WidgetDrawing::strokeThin (g, WidgetDrawing::makeFaceBrackets (w, h));
    }
}

MiniComboBox::MiniComboBox (OrvaneParameterChoice& p, ManagedTimerSource* timerSource)
    : juce::ComboBox (p.getName (256)), ManagedTimer (timerSource), parameter (&p)
{
    fillItems (*this, *parameter);
    followParameter (*this, *parameter, lastIndex);
    addListener (this);
}

MiniComboBox::~MiniComboBox()
{
    removeListener (this);
}

void MiniComboBox::managedTimerCallback()
{
    followParameter (*this, *parameter, lastIndex);
}

void MiniComboBox::comboBoxChanged (juce::ComboBox*)
{
    parameter->beginChangeGesture();
    writeChoice (*this, *parameter);
    parameter->endChangeGesture();
}

void MiniComboBox::resized()
{
    // The base class lays out the label first; the loop then hides it.
    juce::ComboBox::resized();
    // The text label is the box's only child; a click on the box opens the list all the same.
    for (auto* child : getChildren())
        child->setVisible (false);
}

// Does not call the base class's paint, so no box or background is drawn. The chevron sits in a
// square at the right end: at 60 x 20, m is 20 and ox 40, and its points before snapping are (45,
// 7.5), (50, 12.5) and (55, 7.5).
void MiniComboBox::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto m = juce::jmin (w, h);
    const auto ox = w - m;
    using WidgetDrawing::snap;
    juce::Path chevron;
    chevron.startNewSubPath (snap (ox + 0.25f * m), snap (0.375f * m));
    chevron.lineTo (snap (ox + 0.5f * m), snap (0.625f * m));
    chevron.lineTo (snap (ox + 0.75f * m), snap (0.375f * m));
    g.setColour (findColour (juce::ComboBox::outlineColourId));
    WidgetDrawing::strokeThin (g, chevron, 1.5f);
}
