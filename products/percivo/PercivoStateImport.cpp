// What a state or preset load does beyond the framework's restore: the parameters a
// preset leaves alone and the import of older identifiers.
#include "PercivoProcessor.h"

#include "PercivoIds.h"

#include <core/processor/OrvaneIdentifiers.h>

#include <cmath>

namespace
{
void setWithGesture (OrvaneParameterFloat* p, float plainValue)
{
    p->beginChangeGesture();
    p->setPlainValueNotifyingHost (plainValue);
    p->endChangeGesture();
}
} // namespace

bool PercivoProcessor::isParameterExcluded (const juce::String& identifier)
{
    using namespace PercivoIds;
    if (identifier == spreadMeters || identifier == OrvaneIds::drawCurve || identifier == OrvaneIds::delta)
        return true;
    return OrvaneAudioProcessor::isParameterExcluded (identifier);
}

void PercivoProcessor::applyLegacyParameter (const juce::String& identifier, float value)
{
    using namespace PercivoIds;
    if (! std::isfinite (value))
        return;
    const float v = juce::jlimit (0.0f, 1.0f, value);

    if (identifier == legacyEmphasis)
    {
        setWithGesture (emphasisParameter, v * 100.0f);
    }
    else if (identifier.startsWith (legacyBandTransientPrefix))
    {
        // The older identifiers counted bands from 0 and stored 0 … 1 for 0 … 12 dB.
        const int band = identifier.getTrailingIntValue();
        if (band >= 0 && band < maxBands)
            setWithGesture (bandTransientParameters[(size_t) band], v * 12.0f);
    }
    else if (identifier == legacyAdaptiveLength)
    {
        setWithGesture (adaptiveLengthParameter, v * 100.0f);
    }
    else
    {
        OrvaneAudioProcessor::applyLegacyParameter (identifier, value);
    }
}
