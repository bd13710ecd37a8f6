// What a state or preset load does beyond the framework's restore: the parameters a
// preset leaves alone, the gain lock and the import of older identifiers.
#include "AltivoProcessor.h"

#include "AltivoIds.h"

#include <core/processor/OrvaneIdentifiers.h>

#include <cmath>

namespace
{
void setWithGesture (OrvaneParameter* p, float plainValue)
{
    p->setPlainValueWithGesture (plainValue);
}

/** The older level parameters ran from -12 to +12 dB. */
float legacyLevelDb (float stored)
{
    return stored < 0.0f ? -12.0f : std::min (stored, 1.0f) * 24.0f - 12.0f;
}
} // namespace

bool AltivoProcessor::isParameterExcluded (const juce::String& identifier)
{
    using namespace AltivoIds;

    for (auto* id : { page, meterSelect, gainLock, inputBandMeterEnable, outputBandMeterEnable, reductionBandMeterEnable,
                      reductionSpreadMeters, OrvaneIds::drawCurve, truePeak, OrvaneIds::delta })
        if (identifier == id)
            return true;

    // With the gain lock on, a preset may not change the loudness the user settled on.
    if (gainLockParameter != nullptr && gainLockParameter->isOn())
        for (auto* id : { OrvaneIds::inputLevel, OrvaneIds::outputLevel, OrvaneIds::outputLevelCompensation,
                          OrvaneIds::outputControlSelect, ceiling })
            if (identifier == id)
                return true;

    return OrvaneAudioProcessor::isParameterExcluded (identifier);
}

void AltivoProcessor::setStateFromVar (const juce::var& state, bool skipExcluded, bool legacyFormat)
{
    restoringWithExclusions = skipExcluded;
    deferredGainPresent = deferredClipperDrivePresent = false;

    OrvaneAudioProcessor::setStateFromVar (state, skipExcluded, legacyFormat);

    // With the gain lock on, the preset decides how the total of gain and clipper
    // drive is split, not the total itself.
    if (deferredGainPresent && deferredClipperDrivePresent)
    {
        const float total = clipperDriveParameter->getPlainValue() + gainParameter->getPlainValue();
        const float held = deferredGain + deferredClipperDrive;

        float newGain = total * 0.5f;
        float newDrive = total * 0.5f;
        if (held > 0.0f)
        {
            const float ratio = total / held;
            newGain = deferredGain * ratio;
            newDrive = deferredClipperDrive * ratio;
        }

        setWithGesture (gainParameter, newGain);
        setWithGesture (clipperDriveParameter, newDrive);
    }

    deferredGainPresent = deferredClipperDrivePresent = false;
    restoringWithExclusions = false;
}

void AltivoProcessor::setParameterValue (juce::RangedAudioParameter& parameter, float plainValue, const juce::var& currentState,
                                         const juce::var& incomingState)
{
    if (restoringWithExclusions && gainLockParameter->isOn())
    {
        if (&parameter == gainParameter)
        {
            deferredGain = plainValue;
            deferredGainPresent = true;
            return;
        }

        if (&parameter == clipperDriveParameter)
        {
            deferredClipperDrive = plainValue;
            deferredClipperDrivePresent = true;
            return;
        }
    }

    OrvaneAudioProcessor::setParameterValue (parameter, plainValue, currentState, incomingState);
}

void AltivoProcessor::applyLegacyParameter (const juce::String& identifier, float value)
{
    using namespace AltivoIds;

    const bool gainLocked = gainLockParameter->isOn();

    if (identifier == legacyFilterBank)
    {
        // The older format offered eight band counts.
        static constexpr int counts[] = { 1, 3, 5, 7, 11, 15, 19, 24 };
        const int k = (int) juce::jlimit (0.0f, 7.0f, std::isnan (value) ? 0.0f : value * 7.0f + 0.5f);
        const int index = counts[k] - 1;

        numFiltersParameter->beginChangeGesture();
        if (index != numFiltersParameter->getIndex())
            numFiltersParameter->setValueNotifyingHost (numFiltersParameter->convertTo0to1 ((float) index));
        numFiltersParameter->endChangeGesture();
    }
    else if (identifier == legacyCeiling)
    {
        // The older ceiling ran from -3 to 0 dB with a skew of 4.
        if (! gainLocked)
            setWithGesture (ceilingParameter, -3.0f + 3.0f * std::pow (juce::jlimit (0.0f, 1.0f, value), 0.25f));
    }
    else if (identifier == legacyInputLevel)
    {
        if (! gainLocked)
            setWithGesture (inputLevelParameter, legacyLevelDb (value));
    }
    else if (identifier == legacyOutputLevel)
    {
        if (! gainLocked)
            setWithGesture (outputLevelParameter, legacyLevelDb (value));
    }
    else if (identifier == OrvaneIds::legacyMeters)
    {
        useOpenGLParameter->setValue (juce::jlimit (0.0f, 1.0f, value));
    }
}
