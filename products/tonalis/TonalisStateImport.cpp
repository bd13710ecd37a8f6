// What a state or preset load and the older host interfaces do beyond the framework's
// restore: the parameters a preset leaves alone, the Match EQ switch that never comes
// back on by itself, and the import of the older dB band gains.
#include "TonalisProcessor.h"

#include "TonalisIds.h"

#include <core/processor/OrvaneIdentifiers.h>
#include "engine/TonalisGainLaw.h"

#include <cmath>

namespace
{
bool isPerBand (const juce::String& identifier, const char* prefix, int& band)
{
    if (! identifier.startsWith (prefix))
        return false;
    const auto digits = identifier.substring ((int) std::strlen (prefix));
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || (digits.length() > 1 && digits[0] == '0'))
        return false;
    band = digits.getIntValue();
    return band < FilterbankAudioProcessor::maxBands;
}
} // namespace

bool TonalisProcessor::isParameterExcluded (const juce::String& identifier)
{
    using namespace TonalisIds;
    if (identifier == OrvaneIds::drawCurve || identifier == matchActive || identifier == OrvaneIds::delta)
        return true;
    return OrvaneAudioProcessor::isParameterExcluded (identifier);
}

bool TonalisProcessor::shouldSkipParameterInState (const juce::String& identifier)
{
    int band = 0;
    return isPerBand (identifier, TonalisIds::legacyBandGainPrefix, band);
}

void TonalisProcessor::setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var& currentState,
                                          const juce::var& incomingState)
{
    // A restored session or a loaded preset never leaves the match running: it would
    // start rewriting the band gains the user just loaded. It comes back exactly off,
    // whatever in-between value a host left on the switch.
    if (&parameter == matchActiveParameter)
    {
        if (matchActiveParameter->getValue() != 0.0f)
            matchActiveParameter->setValueWithGesture (0.0f);
        return;
    }
    OrvaneAudioProcessor::setParameterValue (parameter, plainValue, currentState, incomingState);
}

void TonalisProcessor::resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var& currentState,
                                                const juce::var& incomingState, bool skipExcluded)
{
    if (&parameter == useOpenGLParameter)
        return;
    for (auto* gain : bandGainParameters)
        if (&parameter == gain)
            return;
    OrvaneAudioProcessor::resetParameterToDefault (parameter, currentState, incomingState, skipExcluded);
}

void TonalisProcessor::applyLegacyParameter (const juce::String& identifier, float value)
{
    int band = 0;
    if (isPerBand (identifier, TonalisIds::legacyBandGainPrefix, band))
    {
        if (std::isnan (value))
            return;
        auto* gain = bandGainParameters[(size_t) band];
        gain->beginChangeGesture();
        gain->setPlainValueNotifyingHost (TonalisGainLaw::percentageFromLegacyNormalised (value));
        gain->endChangeGesture();
        return;
    }
    OrvaneAudioProcessor::applyLegacyParameter (identifier, value);
}

void TonalisProcessor::setParameter (int parameterIndex, float newValue)
{
    const auto& parameters = getParameters();
    const int first = legacyBandGainParameters.front()->getParameterIndex();
    const int last = legacyBandGainParameters.back()->getParameterIndex();

    // VST3 hosts address the parameters themselves; older interfaces set the dB band
    // gains by index and expect the band to follow.
    const auto wrapper = wrapperType;
    if (parameterIndex >= first && parameterIndex <= last && legacyForwarding && wrapper != wrapperType_VST3
        && wrapper != wrapperType_AAX)
    {
        auto* legacy = legacyBandGainParameters[(size_t) (parameterIndex - first)];
        const float decibels =
            legacy->getNormalisableRange().snapToLegalValue (legacy->normalisedToPlain (juce::jlimit (0.0f, 1.0f, newValue)));
        setBandGainNotifyingHost (parameterIndex - first,
                                  TonalisGainLaw::percentageForDecibels (decibels, gainRangeParameter->getPlainValue()));
    }

    if (parameterIndex >= 0 && parameterIndex < parameters.size() && parameters[parameterIndex] != nullptr)
        parameters[parameterIndex]->setValue (newValue);
}
