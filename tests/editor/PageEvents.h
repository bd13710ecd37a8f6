#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Synthesised mouse events for driving pages without a pointer: the event is built
    as JUCE builds it for the component that received it. */
inline juce::MouseEvent mouseEventFor (juce::Component& c, juce::Point<float> p,
                                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                       juce::Point<float> downAt = {}, bool dragged = false)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, dragged);
}

/** Press and release at the component's centre, as a button sees a click. */
inline void clickOn (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseEventFor (c, centre, mods, centre));
    c.mouseUp (mouseEventFor (c, centre, mods, centre));
}

/** A press or drag event as the pressed component (a fader) receives it, at a point of
    the field that holds it. */
inline juce::MouseEvent eventOnFader (juce::Component& pressed, juce::Component& field, juce::Point<int> fieldPoint,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto local = pressed.getLocalPoint (&field, fieldPoint).toFloat();
    return mouseEventFor (pressed, local, mods, local);
}

/** Which way a drag along a slider's track goes: up and right towards its maximum. */
enum class SliderDrag
{
    up,
    down,
    right,
    left
};

/** A press a pixel in from one end of the slider's track, across its middle, a drag to a
    pixel in from the other end and a release there. */
inline void dragFromEndToEnd (juce::Component& slider, SliderDrag direction)
{
    const auto w = static_cast<float> (slider.getWidth()), h = static_cast<float> (slider.getHeight());
    const auto vertical = direction == SliderDrag::up || direction == SliderDrag::down;
    const auto towardsMaximum = direction == SliderDrag::up || direction == SliderDrag::right;
    const auto minimumEnd = vertical ? juce::Point<float> (w * 0.5f, h - 1.0f) : juce::Point<float> (1.0f, h * 0.5f);
    const auto maximumEnd = vertical ? juce::Point<float> (w * 0.5f, 1.0f) : juce::Point<float> (w - 1.0f, h * 0.5f);
    const auto from = towardsMaximum ? minimumEnd : maximumEnd, to = towardsMaximum ? maximumEnd : minimumEnd;
    slider.mouseDown (mouseEventFor (slider, from, juce::ModifierKeys::leftButtonModifier, from));
    slider.mouseDrag (mouseEventFor (slider, to, juce::ModifierKeys::leftButtonModifier, from, true));
    slider.mouseUp (mouseEventFor (slider, to, juce::ModifierKeys::leftButtonModifier, from, true));
}
