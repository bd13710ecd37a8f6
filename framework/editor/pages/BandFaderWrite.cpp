#include "BandFaderWrite.h"

#include <core/parameters/OrvaneParameter.h>
#include <gui/VerticalOrvaneSlider.h>

namespace BandFaderWrite
{
void writeAsGesture (OrvaneParameter& parameter, float value)
{
    if (! juce::approximatelyEqual (parameter.getValue(), value))
        parameter.setValueWithGesture (value);
}

void write (VerticalOrvaneSlider& fader, float value, const juce::MouseEvent& pressEvent)
{
    auto& parameter = fader.getParameter();
    // A slider that is being dragged opened its gesture at the press.
    const auto insideOwnGesture = pressEvent.eventComponent == &fader && fader.getThumbBeingDragged() >= 0;
    if (insideOwnGesture)
    {
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }
    else
        writeAsGesture (parameter, value);
    // The fader takes the value back from the parameter, the way every other change
    // reaches it, so its thumb and label show what the host now holds. Setting the
    // slider quietly would move the thumb and leave the label with the previous text.
    fader.updateFromParameter();
}
} // namespace BandFaderWrite
