#include "LegacyBandGainView.h"

LegacyBandGainView::LegacyBandGainView (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                        const OrvaneParameterFloat& bandGain, const OrvaneParameterFloat& rangeInDecibels)
    : OrvaneParameterFloat (parameterID, parameterName, -12.0f, 12.0f, 0.0f, "dB"), band (bandGain), range (rangeInDecibels)
{
    told.store (getValue(), std::memory_order_relaxed);
}

float LegacyBandGainView::getValue() const
{
    const auto decibels = range.getPlainValue() * band.getPlainValue() / 100.0f;
    return plainToNormalised (juce::jlimit (-12.0f, 12.0f, decibels));
}

void LegacyBandGainView::setValue (float newNormalisedValue)
{
    // A wrapper keeps the value the host set as the host's copy; comparing with what
    // was published last would never correct it.
    if (newNormalisedValue != getValue())
        overwrittenByHost.store (true, std::memory_order_relaxed);
}

void LegacyBandGainView::publishIfChanged()
{
    if (! overwrittenByHost.exchange (false, std::memory_order_relaxed) && getValue() == told.load (std::memory_order_relaxed))
        return;
    reportValueToListeners();
}
