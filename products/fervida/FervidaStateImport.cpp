// What a state or preset load does beyond the framework's restore: the parameters a preset
// leaves alone, the rendering choice a restore never resets, and older identifiers.
#include "FervidaProcessor.h"

#include "FervidaIds.h"

#include <core/processor/OrvaneIdentifiers.h>

#include <cmath>

namespace
{
/** A stored proportion in 0 … 1; negative values and NaN give 0. */
float storedProportion (float value)
{
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

bool FervidaProcessor::isParameterExcluded (const juce::String& identifier)
{
    using namespace FervidaIds;
    for (auto* id : { OrvaneIds::drawCurve, meterTypeSelect, antiAliasing, hardLimit, OrvaneIds::delta })
        if (identifier == id)
            return true;
    return OrvaneAudioProcessor::isParameterExcluded (identifier);
}

void FervidaProcessor::resetParameterToDefault (juce::RangedAudioParameter& parameter, const juce::var& currentState,
                                                const juce::var& incomingState, bool skipExcluded)
{
    if (&parameter == useOpenGLParameter)
        return;
    OrvaneAudioProcessor::resetParameterToDefault (parameter, currentState, incomingState, skipExcluded);
}

void FervidaProcessor::applyLegacyParameter (const juce::String& identifier, float value)
{
    if (identifier == FervidaIds::legacyClipperDrive)
    {
        // The older drive ran from 0 to 12 dB with a skew of 0.5.
        const float x = storedProportion (value);
        const float dB = 12.0f * x * x;
        clipperDriveParameter->beginChangeGesture();
        if (dB != clipperDriveParameter->getPlainValue())
            clipperDriveParameter->setPlainValueNotifyingHost (dB);
        clipperDriveParameter->endChangeGesture();
    }
    else if (identifier == OrvaneIds::legacyMeters)
    {
        useOpenGLParameter->setValue (useOpenGLParameter->convertTo0to1 (storedProportion (value)));
    }
}
