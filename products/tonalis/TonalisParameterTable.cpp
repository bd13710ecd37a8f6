// The equaliser's parameters: creation, host order and the ranges through which values
// of the older state format are read.
#include "TonalisProcessor.h"

#include "LegacyBandGainView.h"
#include "TonalisIds.h"

#include <core/processor/OrvaneIdentifiers.h>

namespace
{
// Interval 0 and skew 1 give an unsnapped straight line: over -12 to 12, a stored 0.75 reads as
// -12 + 0.75 * 24 = 6.
void setLinearLegacyRange (OrvaneParameterFloat* p, float start, float end)
{
    p->legacyRange = juce::NormalisableRange<float> (start, end, 0.0f, 1.0f);
}
} // namespace

// Order matters here: each band gain is built on gainRangeParameter, and each legacy view
// dereferences its band's gain, so both must exist first. The constructor runs this before
// setLegacyRanges, which dereferences the pointers set here.
void TonalisProcessor::createParameters()
{
    using namespace TonalisIds;
    const juce::String dB (" dB");

    createLevelParameters ({ inputLevel, outputLevel, 12.0f, true, true, false });
    gainRangeParameter = new OrvaneParameterFloat ({ gainRange, 1 }, "Range", -24.0f, 24.0f, 12.0f, dB);
    inputMeterEnableParameter = new OrvaneParameterBool ({ inputMeterEnable, 1 }, "Input Meter Enable", true);
    outputMeterEnableParameter = new OrvaneParameterBool ({ outputMeterEnable, 1 }, "Output Meter Enable", true);
    drawCurveParameter = new OrvaneParameterBool ({ OrvaneIds::drawCurve, 1 }, "Draw Curve", true);
    matchActiveParameter = new OrvaneParameterBool ({ matchActive, 1 }, "Match EQ Active", false);
    matchAmountParameter =
        new OrvaneParameterFloat ({ TonalisIds::matchAmount, 1 }, "Match EQ Amount", -100.0f, 100.0f, 100.0f, "%");
    // The 2 is JUCE's version hint, by which Audio Units order their parameters, so changing a
    // hint can move parameters there.
    deltaParameter = new OrvaneParameterBool ({ OrvaneIds::delta, 2 }, "Delta", false);

    // All maxBands bands get parameters whatever the current band count, because the host's list
    // is fixed once the tree is built. updateBandGainTargets gives bands beyond the count a target
    // of 0.
    for (int b = 0; b < maxBands; ++b)
    {
        // Identifiers count from 0 and names from 1: the first band ends in "0" but shows as
        // "Enable Band 1". isPerBand parses this suffix and rejects leading zeros, so padding it
        // would break the legacy import.
        const auto index = juce::String (b);
        const auto number = juce::String (b + 1);
        enableBandParameters[(size_t) b] =
            new OrvaneParameterBool ({ enableBandPrefix + index, 1 }, "Enable Band " + number, true);
        bandGainParameters[(size_t) b] =
            new OrvaneParameterScaledFloat ({ bandGainPrefix + index, 1 }, "Band Gain " + number, gainRangeParameter);
        // A host sees the older dB gain as what the band plays; it never takes a value.
        legacyBandGainViews[(size_t) b] = new LegacyBandGainView ({ legacyBandGainPrefix + index, 1 }, "Legacy Gain " + number,
                                                                  *bandGainParameters[(size_t) b], *gainRangeParameter);
        // Both arrays point to the same object, so only this one is handed over in addParameters;
        // a second owner would delete it twice.
        legacyBandGainParameters[(size_t) b] = legacyBandGainViews[(size_t) b];
    }

    createBandParameters (getMaxNumBands(), "Number of Filters", "Band Center Freq ", "Band Solo ");
    snapshotCentreParameters();

    // A band opened on the filter-bank page starts flat.
    addBandColumn (bandGainParameters, 0.0f);
}

// The order of the add calls sets the parameter indices that hosts see, so moving a line renumbers
// what follows.
void TonalisProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    OrvaneAudioProcessor::addParameters (layout);

    addLevelParameters (layout);
    layout.add (handOver (matchActiveParameter), handOver (matchAmountParameter));
    // These must stay adjacent and in band order: setParameter takes parameterIndex - first as the
    // band. If first were 20, index 23 would move band 3, counted from 0.
    for (auto* legacy : legacyBandGainParameters)
        layout.add (handOver (legacy));

    FilterbankAudioProcessor::addParameters (layout);

    layout.add (handOver (drawCurveParameter), handOver (inputMeterEnableParameter), handOver (outputMeterEnableParameter),
                handOver (gainRangeParameter));
    for (int b = 0; b < maxBands; ++b)
        layout.add (handOver (enableBandParameters[(size_t) b]), handOver (bandGainParameters[(size_t) b]));
    layout.add (handOver (deltaParameter));
}

void TonalisProcessor::setLegacyRanges()
{
    setLinearLegacyRange (meterBrightnessParameter, 0.0f, 100.0f);
    colourSchemeParameter->setLegacyNumChoices (3);
    setLinearLegacyRange (uiScaleParameter, 0.5f, 4.0f);
    numFiltersParameter->setLegacyNumChoices (26);
    for (auto* centre : centreParameters)
        setLinearLegacyRange (centre, 0.0f, maxCentreHz);
    setLinearLegacyRange (inputLevelParameter, -12.0f, 12.0f);
    setLinearLegacyRange (outputLevelParameter, -12.0f, 12.0f);
    outputControlParameter->setLegacyNumChoices (2);
    setLinearLegacyRange (gainRangeParameter, -24.0f, 24.0f);
    setLinearLegacyRange (matchAmountParameter, -100.0f, 100.0f);

    // The older dB band gains are read only through the legacy import, which turns
    // them into percentages; they are never restored under their own identifiers.
    for (int b = 0; b < maxBands; ++b)
    {
        setLinearLegacyRange (legacyBandGainParameters[(size_t) b], -12.0f, 12.0f);
        legacyBandGainParameters[(size_t) b]->skipStateRestore = true;
        // The older form of this value is already a percentage, so 0.75 reads as 50.
        setLinearLegacyRange (bandGainParameters[(size_t) b], -100.0f, 100.0f);
    }
}
