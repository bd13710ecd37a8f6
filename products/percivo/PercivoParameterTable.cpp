// The transient shaper's parameters: creation, host order and the ranges through which
// values of the older state format are read.
#include "PercivoProcessor.h"

#include "PercivoIds.h"

#include <core/processor/OrvaneIdentifiers.h>

// Creates the parameters with plain new and keeps raw pointers to them. It has to run before
// addParameters(), which passes those pointers on through handOver(), and before
// setLegacyRanges(), which dereferences them.
void PercivoProcessor::createParameters()
{
    using namespace PercivoIds;
    const juce::String percent ("%");

    mixParameter = new OrvaneParameterFloat ({ mix, 1 }, "Mix", 0.0f, 100.0f, 100.0f, percent, 1.0f, true);
    pageParameter = new OrvaneParameterChoice ({ page, 1 }, "Parameter Page",
                                               { "Filterbank Parameters", "Multiband Transient Parameters" }, 1, true);
    spreadMetersParameter = new OrvaneParameterChoice ({ spreadMeters, 1 }, "Gain Reduction Spread Meters",
                                                       { "Stack Waveforms", "Spread Waveforms" }, 1, true);
    drawCurveParameter = new OrvaneParameterBool ({ OrvaneIds::drawCurve, 1 }, "Draw Curve", true, true);
    createLevelParameters ({ OrvaneIds::inputLevel, OrvaneIds::outputLevel, 24.0f, false, false, true });
    emphasisActiveParameter = new OrvaneParameterBool ({ emphasisActive, 1 }, "Transient Emphasis Active", true, true);
    emphasisParameter =
        new OrvaneParameterFloat ({ emphasis, 1 }, "Transient Emphasis", -100.0f, 100.0f, 50.0f, percent, 1.0f, true);
    adaptiveTransientActiveParameter =
        new OrvaneParameterBool ({ adaptiveTransientActive, 1 }, "Adaptive Transient Active", true, true);
    adaptiveTransientParameter =
        new OrvaneParameterFloat ({ adaptiveTransient, 1 }, "Adaptive Transient", 0.0f, 100.0f, 50.0f, percent, 1.0f, true);
    transientLengthParameter =
        new OrvaneParameterFloat ({ transientLength, 1 }, "Transient Length", 5.0f, 800.0f, 200.0f, "mS ", 0.25f, true);
    adaptiveLengthActiveParameter = new OrvaneParameterBool ({ adaptiveLengthActive, 1 }, "Adaptive Length Active", true, true);
    adaptiveLengthParameter =
        new OrvaneParameterFloat ({ adaptiveLength, 1 }, "Adaptive Length", -100.0f, 100.0f, 0.0f, percent, 1.0f, true);
    bandTransientActiveParameter = new OrvaneParameterBool ({ bandTransientActive, 1 }, "Transient EQ Active", true, true);
    // Identifiers count from 1 and the array from 0: element 0 is "bandtransemph2-1". Every
    // possible band gets a parameter whatever the current band count, because insertBand() and
    // removeBand() shift values through the array. The default of 12 dB is repeated in the
    // addBandColumn() call below, so change both together.
    for (int b = 0; b < maxBands; ++b)
        bandTransientParameters[(size_t) b] =
            new OrvaneParameterFloat ({ bandTransientPrefix + juce::String (b + 1), 1 }, "Band Transient " + juce::String (b + 1),
                                      -12.0f, 12.0f, 12.0f, "dB", 1.0f, true);
    // The second number is JUCE's version hint. Audio Unit builds sort parameters by it first, so
    // this one comes after those with hint 1, wherever it stands in the layout.
    deltaParameter = new OrvaneParameterBool ({ OrvaneIds::delta, 2 }, "Delta", false, true);

    createBandParameters (getMaxNumBands(), "Number of Filters", "Band Center Freq ", "Band Solo ");
    snapshotCentreParameters();

    // A band opened on the filter-bank page starts at the parameter's default.
    addBandColumn (bandTransientParameters, 12.0f);
}

// The order of the add calls is the order in which the layout lists the parameters. Moving one
// shifts the index of those after it, which matters to hosts that address parameters by index.
void PercivoProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    OrvaneAudioProcessor::addParameters (layout);

    layout.add (handOver (mixParameter), handOver (pageParameter), handOver (spreadMetersParameter),
                handOver (drawCurveParameter));
    addLevelParameters (layout);
    layout.add (handOver (emphasisActiveParameter), handOver (emphasisParameter), handOver (adaptiveTransientActiveParameter),
                handOver (adaptiveTransientParameter), handOver (transientLengthParameter),
                handOver (adaptiveLengthActiveParameter), handOver (adaptiveLengthParameter),
                handOver (bandTransientActiveParameter));
    for (auto* band : bandTransientParameters)
        layout.add (handOver (band));
    layout.add (handOver (deltaParameter));

    // Called last, so that what it adds follows this product's own parameters.
    FilterbankAudioProcessor::addParameters (layout);
}

void PercivoProcessor::setLegacyRanges()
{
    // Copies start, end and skew but sets the interval to 0, so a converted value is not snapped
    // to a step. With a range of −100 to 100 and a skew of 1, 0.333 becomes −33.4.
    const auto floatRange = [] (OrvaneParameterFloat* p) {
        const auto& range = p->getNormalisableRange();
        p->legacyRange = juce::NormalisableRange<float> (range.start, range.end, 0.0f, range.skew);
    };

    for (auto* p : { meterBrightnessParameter, uiScaleParameter, mixParameter, inputLevelParameter, outputLevelParameter,
                     emphasisParameter, adaptiveTransientParameter, transientLengthParameter, adaptiveLengthParameter })
        floatRange (p);
    for (auto* p : centreParameters)
        floatRange (p);
    for (auto* p : bandTransientParameters)
        floatRange (p);

    // These counts are literals, independent of the current choice lists, so lengthening a list
    // does not change how an older value is read. The band count parameter holds the count minus
    // one, so 26 choices stand for 1 to 26 bands.
    colourSchemeParameter->setLegacyNumChoices (3);
    numFiltersParameter->setLegacyNumChoices (26);
    pageParameter->setLegacyNumChoices (2);
    spreadMetersParameter->setLegacyNumChoices (2);
}
