// The saturator's parameters: creation, host order and the ranges through which values of
// the older state format are read.
#include "FervidaProcessor.h"

#include "FervidaIds.h"

#include <core/processor/OrvaneIdentifiers.h>

// Allocates the parameters in the user's units; updateParameters later converts them for the
// engine. The members stay raw pointers: addParameters hands ownership over, and the pointers
// remain in use afterwards.
void FervidaProcessor::createParameters()
{
    using namespace FervidaIds;
    const juce::String percent ("%"), dB (" dB");

    gainLockParameter = new OrvaneParameterBool ({ gainLock, 1 }, "Gain Lock", false, true);
    drawCurveParameter = new OrvaneParameterBool ({ OrvaneIds::drawCurve, 1 }, "Draw Curve", true, true);
    createLevelParameters ({ OrvaneIds::inputLevel, OrvaneIds::outputLevel, 24.0f, true, false, true });
    clipperDriveActiveParameter = new OrvaneParameterBool ({ clipperDriveActive, 1 }, "Clipper Drive Active", true, true);
    // The engine receives this drive in two parts: 18 dB becomes 12 dB into the curve and 6 dB of
    // linear gain. States holding the older identifier are converted by applyLegacyParameter,
    // where a stored 0.5 gives 12 * 0.5 * 0.5 = 3 dB.
    clipperDriveParameter = new OrvaneParameterFloat ({ clipperDrive, 1 }, "Clipper Drive", 0.0f, 24.0f, 3.0f, dB, 0.5f, true);
    clipperShapeActiveParameter = new OrvaneParameterBool ({ clipperShapeActive, 1 }, "Clipper Shape Active", true, true);
    // Switching the shape off equals 100 %, since updateGainGroup then sets its target to 1.
    // Switching detail off gives 0 instead.
    clipperShapeParameter =
        new OrvaneParameterFloat ({ clipperShape, 1 }, "Clipper Shape", 0.0f, 100.0f, 0.0f, percent, 1.0f, true);
    clipperDetailActiveParameter = new OrvaneParameterBool ({ clipperDetailActive, 1 }, "Clipper Detail Active", true, true);
    detailParameter = new OrvaneParameterFloat ({ detail, 1 }, "Clipper Detail", 0.0f, 100.0f, 100.0f, percent, 1.0f, true);
    symmetryParameter = new OrvaneParameterFloat ({ symmetry, 1 }, "Symmetry", -100.0f, 100.0f, 0.0f, percent, 1.0f, true);
    symmetryActiveParameter = new OrvaneParameterBool ({ symmetryActive, 1 }, "Symmetry Active", true, true);
    ceilingParameter = new OrvaneParameterFloat ({ ceiling, 1 }, "Ceiling", -12.0f, 0.0f, 0.0f, dB, 6.0f, true);
    ceilingActiveParameter = new OrvaneParameterBool ({ ceilingActive, 1 }, "Ceiling Active", true, true);
    antiAliasingParameter = new OrvaneParameterBool ({ antiAliasing, 1 }, "Anti-Aliasing", true, true);
    hardLimitParameter = new OrvaneParameterBool ({ hardLimit, 1 }, "Hard Limit", true, true);
    // The order is fixed by use: updateMeterView shows the curve for index 0 and the waveform for
    // index 1.
    meterTypeParameter =
        new OrvaneParameterChoice ({ meterTypeSelect, 1 }, "Meter Selector", { "Gain Curve", "Waveform" }, 0, true);
    deltaParameter = new OrvaneParameterBool ({ OrvaneIds::delta, 2 }, "Delta", false, true);
}

void FervidaProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    OrvaneAudioProcessor::addParameters (layout);

    layout.add (handOver (gainLockParameter), handOver (drawCurveParameter));
    addLevelParameters (layout);
    // The order added here is the parameter order hosts see, so moving an entry shifts the indices
    // after it. Symmetry and ceiling come before their switches, the other sliders after theirs.
    layout.add (handOver (clipperDriveActiveParameter), handOver (clipperDriveParameter), handOver (clipperShapeActiveParameter),
                handOver (clipperShapeParameter), handOver (clipperDetailActiveParameter), handOver (detailParameter),
                handOver (symmetryParameter), handOver (symmetryActiveParameter), handOver (ceilingParameter),
                handOver (ceilingActiveParameter), handOver (antiAliasingParameter), handOver (hardLimitParameter),
                handOver (meterTypeParameter), handOver (deltaParameter));
}

// Dereferences every parameter it lists, so all of them must exist before this runs.
void FervidaProcessor::setLegacyRanges()
{
    // Every older range equals the current one: an older state stores the same proportions.
    for (auto* p : { meterBrightnessParameter, uiScaleParameter, inputLevelParameter, outputLevelParameter, clipperDriveParameter,
                     clipperShapeParameter, detailParameter, symmetryParameter, ceilingParameter })
    {
        // The zero interval means no snapping, so a stored proportion is not rounded to a step.
        const auto& range = p->getNormalisableRange();
        p->legacyRange = juce::NormalisableRange<float> (range.start, range.end, 0.0f, range.skew);
    }
    // The meter type, for example, passes 2, the length of its choice list.
    for (auto* p : { colourSchemeParameter, outputControlParameter, meterTypeParameter })
        p->setLegacyNumChoices (p->choices.size());
}
