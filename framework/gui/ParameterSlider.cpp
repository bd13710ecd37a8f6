/*
 * Moves values both ways between a JUCE slider and one parameter. User changes reach the parameter
 * through valueChanged, while managed ticks pull the parameter's value in silently, so the two
 * directions do not feed each other. The gesture opened in startedDragging stays open until
 * stoppedDragging, and the writes of a drag fall between them.
 */
#include "gui/ParameterSlider.h"

#include "core/parameters/OrvaneParameter.h"

ParameterSlider::ParameterSlider (OrvaneParameter& p, ManagedTimerSource* timers)
    : juce::Slider (p.getName (256)), ManagedTimer (timers), parameter (&p), timerSource (timers)
{
    // The range has to be set before the first read, since setValue limits the value to it.
    setRange (0.0, 1.0);
    // In a constructor this runs the version of this class, even when a derived slider overrides
    // it.
    updateFromParameter();
}

ParameterSlider::~ParameterSlider()
{
    stopTimer();
}

void ParameterSlider::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);
}

void ParameterSlider::managedTimerCallback()
{
    updateFromParameter();
}

bool ParameterSlider::updateFromParameter()
{
    const auto parameterValue = parameter->getValue();
    if (juce::approximatelyEqual (parameterValue, static_cast<float> (getValue())))
        return false;

    // Without notification valueChanged is not called, so a value read here is not written back.
    setValue (parameterValue, juce::dontSendNotification);
    return true;
}

void ParameterSlider::timerCallback()
{
    // One shot: each start of the timer gives a single repaint.
    stopTimer();
    repaint();
}

// Writes the parameter only; the slider's own position follows when updateFromParameter next runs.
void ParameterSlider::writeDefault()
{
    const auto d = parameter->getDefaultValue();
    parameter->setValue (d);
    parameter->sendValueChangedMessageToListeners (d);
}

void ParameterSlider::mouseDown (const juce::MouseEvent& e)
{
    // The press begins the gesture: a reset to the default belongs to it, so the
    // host records it as touched and it is undone as one step with the drag.
    juce::Slider::mouseDown (e);
    if (e.mods.isAltDown())
        writeDefault();
}

void ParameterSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Two writers of one drag would each set the parameter in turn on every event.
    if (ownerTakesDrag != nullptr && ownerTakesDrag (e))
        return;
    if (e.mods.isAltDown())
    {
        // While Alt is held the drag keeps the default and the base class does not see the
        // movement.
        writeDefault();
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void ParameterSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
}

// An override has to call this one, or stoppedDragging would end a gesture that was never begun.
void ParameterSlider::startedDragging()
{
    parameter->beginChangeGesture();
}

void ParameterSlider::stoppedDragging()
{
    parameter->endChangeGesture();
}

void ParameterSlider::writeValueToParameter()
{
    const auto v = static_cast<float> (getValue());
    // setValue alone does not tell the host; the message after it does.
    parameter->setValue (v);
    parameter->sendValueChangedMessageToListeners (v);
}

void ParameterSlider::writeTypedValue (const juce::String& text)
{
    parameter->beginChangeGesture();
    setValue (getValueFromText (text), juce::dontSendNotification);
    // Called by hand because the silent setValue does not do it; the write happens even when the
    // typed value equals the old one.
    valueChanged();
    parameter->endChangeGesture();
}

void ParameterSlider::valueChanged()
{
    writeValueToParameter();
}

double ParameterSlider::getValueFromText (const juce::String& text)
{
    return static_cast<double> (parameter->getValueForText (text));
}

juce::String ParameterSlider::getTextFromValue (double value)
{
    return parameter->getText (static_cast<float> (value), 1024);
}
