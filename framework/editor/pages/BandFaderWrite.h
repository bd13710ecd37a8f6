#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameter;
class VerticalOrvaneSlider;

/** How a band page writes a value it sets for the user (a drawn curve, a reset): each
    change is one host gesture (begin, set, end), so hosts record it for automation and
    undo it as one step. The fader the pointer pressed is the exception: it holds a
    gesture of its own from press to release, and the value goes inside that one.

    The fader then shows the parameter's value at once, thumb and label alike; an
    unchanged value writes nothing. Message thread. */
namespace BandFaderWrite
{
/** pressEvent: the event of the press or drag that asks for the value (its component is
    the one pressed). */
void write (VerticalOrvaneSlider& fader, float normalisedValue, const juce::MouseEvent& pressEvent);

/** A value of a parameter no pointer holds, as one gesture; nothing when unchanged. */
void writeAsGesture (OrvaneParameter& parameter, float normalisedValue);
} // namespace BandFaderWrite
