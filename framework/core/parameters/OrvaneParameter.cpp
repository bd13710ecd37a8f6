/*
 * Sends value changes to the host and listeners in two ways. setValueWithGesture makes an edit
 * between begin and end, while reportValueToListeners repeats the value already held and raises
 * the reporting flag meanwhile. Storage is left to getValue and setValue in the derived classes.
 */
#include "core/parameters/OrvaneParameter.h"

OrvaneParameter::OrvaneParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                  juce::NormalisableRange<float> valueRange, const juce::String& unitLabel, bool flag)
    : juce::RangedAudioParameter (parameterID, parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes()
                                      .withLabel (unitLabel)
                                      .withCategory (juce::AudioProcessorParameter::genericParameter)
                                      .withMeta (false)
                                      .withAutomatable (true)
                                      .withInverted (false)),
      OrvaneParameterExtender (parameterName, unitLabel, flag), range (valueRange), legacyRange (valueRange)
{
}

void OrvaneParameter::setValueWithGesture (float newNormalisedValue)
{
    beginChangeGesture();
    setValue (newNormalisedValue);
    sendValueChangedMessageToListeners (newNormalisedValue);
    endChangeGesture();
}

void OrvaneParameter::reportValueToListeners()
{
    const auto reportNow = [this] {
        reporting.store (true, std::memory_order_relaxed);
        // Read when the report runs, not when it is asked for, so a report that hostReports holds
        // back carries the value of that later moment. The listeners and valueReported get this
        // same copy even if another thread sets the parameter in between.
        const auto value = getValue();
        sendValueChangedMessageToListeners (value);
        reporting.store (false, std::memory_order_relaxed);
        valueReported (value);
    };
    if (hostReports != nullptr)
        hostReports->report (getParameterIndex(), reportNow);
    else
        reportNow();
}

juce::String OrvaneParameter::getName (int maximumStringLength) const
{
    if (maximumStringLength <= 0)
        return {};

    return displayName.substring (0, maximumStringLength);
}
