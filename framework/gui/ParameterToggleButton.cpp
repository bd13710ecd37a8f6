/*
 * Links a check box to a parameter in both directions. A click writes exactly 0 or 1 to the
 * parameter, and syncFromParameter, run at construction and on managed ticks, sets the toggle
 * without notification so that it causes no write. paintButton draws from the toggle state, not
 * from the parameter.
 */
#include "gui/ParameterToggleButton.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

ParameterToggleButton::ParameterToggleButton (OrvaneParameter& p, ManagedTimerSource* timerSource)
    : juce::ToggleButton (p.getName (256)), ManagedTimer (timerSource), parameter (&p)
{
    setWantsKeyboardFocus (false);
    addListener (this);
    syncFromParameter();
}

ParameterToggleButton::~ParameterToggleButton()
{
    removeListener (this);
    stopTimer();
}

void ParameterToggleButton::syncFromParameter()
{
    // A parameter outside a processor has no host to follow.
    if (parameter->getParameterIndex() == -1)
        return;

    const auto value = parameter->getValue();
    // A value between the ends, such as 0.7, differs from both 0 and 1 and passes this test on
    // every tick; setToggleState then changes nothing, as the toggle is already on.
    if (! juce::approximatelyEqual (value, getToggleState() ? 1.0f : 0.0f))
        setToggleState (value >= 0.5f, juce::dontSendNotification);
}

void ParameterToggleButton::buttonClicked (juce::Button*)
{
    // JUCE flips the toggle before it calls the listeners, so this is the new state.
    const auto value = getToggleState() ? 1.0f : 0.0f;
    // Begin, set, notify, end: the host has to see the change inside the gesture to record it as
    // one touch.
    parameter->beginChangeGesture();
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
    parameter->endChangeGesture();
}

void ParameterToggleButton::timerCallback()
{
    // Stopping first makes this a single delayed repaint.
    stopTimer();
    repaint();
}

void ParameterToggleButton::managedTimerCallback()
{
    syncFromParameter();
}

void ParameterToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (getToggleState())
    {
        // The dot scales with the shorter side and is centred: a 20 x 20 button at ratio 0.35 gets
        // a 7 pixel dot.
        const auto d = dotSizeRatio * juce::jmin (w, h);
        g.setColour (findColour (juce::ToggleButton::textColourId));
        g.fillEllipse ((w - d) / 2.0f, (h - d) / 2.0f, d, d);
    }

    // The brackets are drawn in both states and take the parameter's own highlight colour while
    // the host highlights it.
    g.setColour (WidgetDrawing::isHostHighlighted (parameter) ? parameter->highlightColour
                                                              : findColour (juce::ToggleButton::tickColourId));
    WidgetDrawing::strokeThin (g, WidgetDrawing::makeCheckBoxBrackets (w, h));
}

void ParameterToggleButton::setTooltip (const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip (newTooltip);
}

void ParameterToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // Every mouse button presses the switch.
    juce::Button::mouseDown (e);
}

void ParameterToggleButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
}
