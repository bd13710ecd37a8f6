// The limiter's parameters: creation, host order and the ranges through which
// values of the older state format are read.
#include "AltivoProcessor.h"

#include "AltivoIds.h"

#include <core/processor/OrvaneIdentifiers.h>

namespace
{
// Appends the zero-based index without padding: band 0 of "bandgain" gives "bandgain0", band 10
// gives "bandgain10". Saved values depend on exactly this form.
juce::String bandId (const char* prefix, int band)
{
    return juce::String (prefix) + juce::String (band);
}

// Counts from one for the user, so the parameter shown as "Band Gain 1" has the identifier
// "bandgain0".
juce::String bandName (const char* stem, int band)
{
    return juce::String (stem) + juce::String (band + 1);
}
} // namespace

// Allocates the parameters and keeps plain pointers to them in members. They are passed on to the
// layout in addParameters, so this has to run first, and a parameter created here needs an entry
// there too.
void AltivoProcessor::createParameters()
{
    using namespace AltivoIds;
    const juce::String dB (" dB");

    // Creation order; the host order is addParameters'.
    truePeakParameter = new OrvaneParameterBool ({ truePeak, 1 }, "True Peak", false);
    matchLevelParameter = new OrvaneParameterBool ({ matchLevel, 1 }, "Match Level", true);
    // The position in this list is the value that updateParameters publishes as parameterPage, so
    // reordering the texts changes which page an index stands for.
    pageParameter = new OrvaneParameterChoice ({ page, 1 }, "Parameter Page",
                                               { "Master Parameters", "Filterbank Parameters", "Multiband Gain Parameters",
                                                 "Multiband Transient Parameters", "Clipper Parameters" },
                                               0);
    meterSelectParameter =
        new OrvaneParameterChoice ({ meterSelect, 1 }, "Meter Select", { "Input/Output", "Gain", "Filter Bank" }, 1);
    inputBandMeterParameter = new OrvaneParameterBool ({ inputBandMeterEnable, 1 }, "Input Band Meter Enable", true);
    outputBandMeterParameter = new OrvaneParameterBool ({ outputBandMeterEnable, 1 }, "Output Band Meter Enable", true);
    reductionBandMeterParameter =
        new OrvaneParameterBool ({ reductionBandMeterEnable, 1 }, "Gain Reduction Band Meter Enable", true);
    reductionSpreadParameter = new OrvaneParameterChoice ({ reductionSpreadMeters, 1 }, "Gain Reduction Spread Meters",
                                                          { "Stack GR Waveforms", "Spread GR Waveforms" }, 1);
    gainLockParameter = new OrvaneParameterBool ({ gainLock, 1 }, "Gain Lock", false);
    drawCurveParameter = new OrvaneParameterBool ({ OrvaneIds::drawCurve, 1 }, "Draw Curve", true);
    createLevelParameters ({ OrvaneIds::inputLevel, OrvaneIds::outputLevel, 24.0f, true, false, false });
    gainActiveParameter = new OrvaneParameterBool ({ gainActive, 1 }, "Gain Active", true);
    // updateGainStage gives the limiter up to 12 dB and adds anything above that to the input
    // gain, so a higher maximum here would bring the second path into play.
    gainParameter = new OrvaneParameterFloat ({ gain, 1 }, "Gain", 0.0f, 12.0f, 2.0f, dB, 1.0f);
    adaptiveGainParameter = new OrvaneParameterFloat ({ adaptiveGain, 1 }, "Adaptive Gain", 0.0f, 12.0f, 6.0f, dB, 1.0f);
    adaptiveGainActiveParameter = new OrvaneParameterBool ({ adaptiveGainActive, 1 }, "Adaptive Gain Active", true);
    ceilingParameter = new OrvaneParameterFloat ({ ceiling, 1 }, "Ceiling", -12.0f, 0.0f, -0.1f, dB, 6.0f);
    // updateParameters works out the bit depth as 28 - 4 * index: "16 bit" is index 3, and 28 - 12
    // = 16. The entries after "Off" must therefore keep falling in steps of 4.
    ditherParameter =
        new OrvaneParameterChoice ({ dither, 1 }, "Dither", { "Off", "24 bit", "20 bit", "16 bit", "12 bit", "8 bit" }, 0);
    clipperDriveActiveParameter = new OrvaneParameterBool ({ clipperDriveActive, 1 }, "Clipper Drive Active", true);
    clipperDriveParameter = new OrvaneParameterFloat ({ clipperDrive, 1 }, "Clipper Drive", 0.0f, 12.0f, 0.0f, dB, 0.5f);
    clipperShapeActiveParameter = new OrvaneParameterBool ({ clipperShapeActive, 1 }, "Clipper Shape Active", true);
    // With its switch off, updateGainStage takes the shape as 100 %, not as the 0 % default, so
    // switching it off is not the same as turning it down.
    clipperShapeParameter = new OrvaneParameterFloat ({ clipperShape, 1 }, "Clipper Shape", 0.0f, 100.0f, 0.0f, "%", 1.0f);
    // updateBandTimes converts this to seconds and limits it to between 0.00001 and 0.01. Without
    // adaptive speed, 10 mS lands exactly on the upper limit, and 0 is raised to the lower one.
    speedParameter = new OrvaneParameterFloat ({ speed, 1 }, "Speed", 0.0f, 10.0f, 1.0f, " mS", 0.5f);
    adaptiveSpeedActiveParameter = new OrvaneParameterBool ({ adaptiveSpeedActive, 1 }, "Adaptive Speed Active", true);
    adaptiveSpeedParameter = new OrvaneParameterFloat ({ adaptiveSpeed, 1 }, "Adaptive Speed", 0.0f, 100.0f, 100.0f, "%", 1.0f);
    transientEmphasisActiveParameter =
        new OrvaneParameterBool ({ transientEmphasisActive, 1 }, "Transient Emphasis Active", true);
    transientEmphasisParameter =
        new OrvaneParameterFloat ({ transientEmphasis, 1 }, "Transient Emphasis", 0.0f, 100.0f, 50.0f, "%", 1.0f);
    adaptiveTransientActiveParameter =
        new OrvaneParameterBool ({ adaptiveTransientActive, 1 }, "Adaptive Transient Active", true);
    adaptiveTransientParameter =
        new OrvaneParameterFloat ({ adaptiveTransient, 1 }, "Adaptive Transient", 0.0f, 100.0f, 50.0f, "%", 1.0f);
    bandTransientActiveParameter = new OrvaneParameterBool ({ bandTransientActive, 1 }, "Transient EQ Active", true);
    eqActiveParameter = new OrvaneParameterBool ({ eqActive, 1 }, "EQ Active", true);
    // The 2 is JUCE's version hint. Audio Unit hosts order parameters by it, which keeps these
    // behind the ones with 1.
    clipperDetailActiveParameter = new OrvaneParameterBool ({ clipperDetailActive, 2 }, "Clipper Detail Active", true);
    detailParameter = new OrvaneParameterFloat ({ detail, 2 }, "Clipper Detail", 0.0f, 100.0f, 0.0f, "%", 1.0f);
    deltaParameter = new OrvaneParameterBool ({ OrvaneIds::delta, 2 }, "Delta", false);

    // Runs over maxBands, not the current band count, because a host expects a fixed set of
    // parameters; changing the count only changes how many are in use.
    for (int b = 0; b < maxBands; ++b)
    {
        bandGainParameters[(size_t) b] = new OrvaneParameterFloat ({ bandId (bandGainPrefix, b), 1 }, bandName ("Band Gain ", b),
                                                                   -6.0f, 6.0f, 0.0f, "dB", 1.0f);
        // Used as a factor after multiplying by 0.01: 100 % is the neutral 1.0 and 200 % doubles
        // the band's emphasis.
        bandTransientParameters[(size_t) b] = new OrvaneParameterFloat (
            { bandId (bandTransientPrefix, b), 1 }, bandName ("Band Transient ", b), 0.0f, 200.0f, 100.0f, "%", 1.0f);
    }

    // The band count, centre and solo parameters come from this call, so it must precede the
    // snapshot of the centres.
    createBandParameters (getMaxNumBands(), "Number of Filters", "Band Center Freq ", "Band Solo ");

    snapshotCentreParameters();

    // A band's gain and transient amount move with it on band edits.
    addBandColumn (bandGainParameters, 0.0f);
    // 100 matches the parameter default and the value insertBand gives a new band, as 0 does for
    // the gain column. Keep all three in step.
    addBandColumn (bandTransientParameters, 100.0f);
}

// The sequence of add calls fixes each parameter's index in the host, so a new parameter belongs
// at the very end. The layout owns the parameters afterwards, while the member pointers stay in
// use for reading them.
void AltivoProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    OrvaneAudioProcessor::addParameters (layout);

    layout.add (handOver (matchLevelParameter), handOver (pageParameter), handOver (meterSelectParameter),
                handOver (inputBandMeterParameter), handOver (outputBandMeterParameter), handOver (reductionBandMeterParameter),
                handOver (reductionSpreadParameter), handOver (gainLockParameter), handOver (drawCurveParameter));
    addLevelParameters (layout);
    layout.add (handOver (gainActiveParameter), handOver (gainParameter), handOver (adaptiveGainParameter),
                handOver (adaptiveGainActiveParameter), handOver (ceilingParameter), handOver (ditherParameter),
                handOver (clipperDriveActiveParameter), handOver (clipperDriveParameter), handOver (clipperShapeActiveParameter),
                handOver (clipperShapeParameter), handOver (speedParameter), handOver (adaptiveSpeedActiveParameter),
                handOver (adaptiveSpeedParameter), handOver (transientEmphasisActiveParameter),
                handOver (transientEmphasisParameter), handOver (adaptiveTransientActiveParameter),
                handOver (adaptiveTransientParameter), handOver (bandTransientActiveParameter), handOver (eqActiveParameter));

    // Interleaves the two kinds: gain and transient of band 0, then of band 1, and so on. A
    // different maxBands would shift the index of everything added after this loop.
    for (int b = 0; b < maxBands; ++b)
        layout.add (handOver (bandGainParameters[(size_t) b]), handOver (bandTransientParameters[(size_t) b]));

    // Called here and not at the top because the filter bank's parameters follow the band gains
    // and transients in the host order.
    FilterbankAudioProcessor::addParameters (layout);

    // "truepeak" is the oldest parameter but joined the host order last, and the
    // detail and delta controls came after it; hosts keep automation by index.
    layout.add (handOver (truePeakParameter), handOver (clipperDetailActiveParameter), handOver (detailParameter),
                handOver (deltaParameter));
}

// These ranges belong to the old format, not to the current parameters. When a range in
// createParameters changes, the entry here must stay, or old stored positions would convert to
// different values. Needs the parameters to exist, since it writes through their pointers.
void AltivoProcessor::setLegacyRanges()
{
    // The interval of 0 means no snapping, so a stored position converts without being rounded to
    // a step.
    const auto floatRange = [] (OrvaneParameter* p, float minimum, float maximum, float skew) {
        p->legacyRange = juce::NormalisableRange<float> (minimum, maximum, 0.0f, skew);
    };

    floatRange (meterBrightnessParameter, 0.0f, 100.0f, 1.0f);
    colourSchemeParameter->setLegacyNumChoices (3);
    floatRange (uiScaleParameter, 0.5f, 4.0f, 1.0f);
    // 26 choices are the indices 0 to 25, standing for 1 to 26 bands, as the index is the count
    // minus one. The number is fixed and doesn't follow maxBands.
    numFiltersParameter->setLegacyNumChoices (26);
    // A linear range, so a stored position of 0.05 reads as 1000 Hz.
    for (auto* centre : centreParameters)
        floatRange (centre, 0.0f, 20000.0f, 1.0f);
    pageParameter->setLegacyNumChoices (5);
    meterSelectParameter->setLegacyNumChoices (3);
    reductionSpreadParameter->setLegacyNumChoices (2);
    floatRange (inputLevelParameter, -24.0f, 24.0f, 1.0f);
    floatRange (outputLevelParameter, -24.0f, 24.0f, 1.0f);
    outputControlParameter->setLegacyNumChoices (2);
    floatRange (gainParameter, 0.0f, 12.0f, 1.0f);
    floatRange (adaptiveGainParameter, 0.0f, 12.0f, 1.0f);
    // A skew of 6 gives most of the travel to the top of the range: position 0.5 becomes 0.5^(1/6)
    // = 0.89, which reads as about -1.3 dB and not -6 dB.
    floatRange (ceilingParameter, -12.0f, 0.0f, 6.0f);
    ditherParameter->setLegacyNumChoices (6);
    // A skew of 0.5 squares the position, so 0.5 becomes 0.25 and reads as 3 dB. The speed range
    // below works alike, with 2.5 at its middle.
    floatRange (clipperDriveParameter, 0.0f, 12.0f, 0.5f);
    floatRange (clipperShapeParameter, 0.0f, 100.0f, 1.0f);
    floatRange (speedParameter, 0.0f, 10.0f, 0.5f);
    floatRange (adaptiveSpeedParameter, 0.0f, 100.0f, 1.0f);
    floatRange (transientEmphasisParameter, 0.0f, 100.0f, 1.0f);
    floatRange (adaptiveTransientParameter, 0.0f, 100.0f, 1.0f);
}
