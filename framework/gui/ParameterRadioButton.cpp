/*
 * Ties one button of a radio group to a slice of a parameter's normalised range. Clicks travel to
 * the parameter through buttonClicked, and outside changes come back through managedTimerCallback.
 * Both paths compare with lastState, which buttonStateChanged refreshes, to tell a real switch
 * from a repeat.
 */
#include "gui/ParameterRadioButton.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

ParameterRadioButton::ParameterRadioButton (OrvaneParameter& p, int groupId, int index, int count,
                                            ManagedTimerSource* timerSource)
    : juce::ToggleButton (p.getName (256)), ManagedTimer (timerSource), parameter (&p),
      lowerBound (static_cast<float> (index) / static_cast<float> (count)),
      upperBound (static_cast<float> (index + 1) / static_cast<float> (count)),
      clickValue ((static_cast<float> (index) + 0.5f) / static_cast<float> (count))
{
    setWantsKeyboardFocus (false);

    if (parameter->getParameterIndex() != -1 && isOnForParameter() != getToggleState())
        setToggleState (isOnForParameter(), juce::dontSendNotification);

    addListener (this);
    setRadioGroupId (groupId);
}

ParameterRadioButton::~ParameterRadioButton()
{
    removeListener (this);
}

bool ParameterRadioButton::isOnForParameter() const
{
    const auto value = parameter->getValue();
    // The upper bound is inclusive so that the last choice still matches a value of 1.0.
    return lowerBound <= value && value <= upperBound;
}

void ParameterRadioButton::buttonStateChanged (juce::Button*)
{
    lastState = getToggleState();
}

void ParameterRadioButton::buttonClicked (juce::Button*)
{
    // Clicking the choice that is already on leaves the toggle as it was, so nothing is written.
    if (getToggleState() == lastState)
        return;

    // The button that the group switches off gets here as well; it only updates lastState, which
    // leaves one write per choice.
    if (getToggleState())
    {
        parameter->beginChangeGesture();
        parameter->setValue (clickValue);
        parameter->sendValueChangedMessageToListeners (clickValue);
        parameter->endChangeGesture();
    }

    lastState = getToggleState();
}

void ParameterRadioButton::managedTimerCallback()
{
    if (parameter->getParameterIndex() == -1)
        return;

    const auto on = isOnForParameter();
    if (on != lastState)
    {
        // Silent, so that following the parameter does not come back through buttonClicked as a
        // new write.
        setToggleState (on, juce::dontSendNotification);
        lastState = getToggleState();
    }
}

void ParameterRadioButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (getToggleState())
    {
        const auto d = 0.35f * juce::jmin (w, h);
        g.setColour (findColour (juce::ToggleButton::textColourId));
        g.fillEllipse ((w - d) / 2.0f, (h - d) / 2.0f, d, d);
    }

    g.setColour (WidgetDrawing::isHostHighlighted (parameter) ? parameter->highlightColour
                                                              : findColour (juce::ToggleButton::tickColourId));
    WidgetDrawing::strokeThin (g, WidgetDrawing::makeCheckBoxBrackets (w, h));
}
