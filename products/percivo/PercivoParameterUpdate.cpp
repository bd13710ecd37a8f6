// The per-block update: parameters in, the engines' snapshot out. Audio thread.
#include "PercivoProcessor.h"

#include "PercivoIds.h"

#include "core/units/Decibels.h"

#include <cmath>

void PercivoProcessor::updateParameters (bool forced, bool bypassed)
{
    auto& s = sharedState;

    // Band count, centres and solo states; posts (or, offline, applies) a changed
    // layout. A forced check hands the layout over at once.
    const auto snapshotBefore = getCentreSnapshot();
    const int countBefore = getCheckedBandCount();
    updateFilterBank (forced);
    const bool layoutChanged = getCheckedBandCount() != countBefore || getCentreSnapshot() != snapshotBefore;

    s.takePublishedLayout();
    s.numBands = s.numBandsApplied;
    s.bandCentreBlock = s.bandCentreApplied;
    const int n = s.numBands;

    engines.selectEngineForBandCount (n, forced);

    const bool processing = activeParameter->isOn() && ! bypassed;
    if (processing != s.processingActive || forced)
    {
        s.processingActive = processing;
        s.resetMeterChannels();
        postProcessingSwitched();
        s.resetMeterChannels();
    }

    const float mix = mixParameter->getPlainValue();
    if (mix != lastMix || forced)
    {
        lastMix = mix;
        // Not held back during an engine swap: the mix reaches the engines at once.
        s.mix.set (mix * 0.01f);
    }

    const bool emphasisOn = emphasisActiveParameter->isOn();
    if (emphasisOn != s.emphasisOn || forced)
    {
        s.emphasisOn = emphasisOn;
        s.emphasisStateReset = true;
    }
    s.emphasisLimit.staged = s.emphasisOn ? 4.0f : 1.0f;

    // e_b = 10^(D_b × E / 2000) − 1: the band's transient value D_b (dB) scaled by the
    // emphasis E (%), as a gain above unity at a detector ratio of 2.
    const double emphasisPercent = emphasisParameter->getPlainValue();
    const bool perBand = bandTransientActiveParameter->isOn();
    const float allBands = (float) (std::exp2 (emphasisPercent * 0.01993156886632769) - 1.0);
    for (size_t b = 0; b < (size_t) maxBands; ++b)
        s.bandEmphasisGain.staged[b] = perBand ? (float) (std::exp2 ((double) bandTransientParameters[b]->getPlainValue()
                                                                     * emphasisPercent * 0.0016609640721939741)
                                                          - 1.0)
                                               : allBands;
    s.bandEmphasisGain.staged[26] = s.bandEmphasisGain.staged[27] = 0.0f;
    s.emphasisScale.staged = 1.0f;

    updateNeighbourWindow();

    const bool adaptiveOn = adaptiveLengthActiveParameter->isOn() && n >= 2;
    if (transientLengthParameter->getPlainValue() != lastTransientLength
        || adaptiveLengthParameter->getPlainValue() != lastAdaptiveLength || adaptiveOn != adaptiveLengthOn || layoutChanged
        || forced)
        updateBandTimes();

    const auto levels = readLevels();
    if (levels != lastLevels || forced)
    {
        lastLevels = levels;
        s.inputGainRamp.target = OrvaneDecibels::toGain (levels.inputDb);
        s.outputGainRamp.target = OrvaneDecibels::toGain (levels.outputDb);
        if (forced)
        {
            s.inputGainRamp.current = s.inputGainRamp.target;
            s.outputGainRamp.current = s.outputGainRamp.target;
        }
    }

    updateMeterSwitch (forced);

    for (size_t b = 0; b < (size_t) maxBands; ++b)
        s.bandSoloGain.staged[b] = getSoloGains()[b];

    s.deltaRamp.target = deltaParameter->isOn() ? 1.0f : 0.0f;
    s.normalRamp.target = 1.0f - s.deltaRamp.target;

    // The engine being faded out finishes on the values it started the fade with.
    if (! engines.getManager().isSwitching() || forced)
        s.commitTargets();
}

void PercivoProcessor::updateNeighbourWindow() noexcept
{
    auto& s = sharedState;
    const int n = s.numBands;

    // The adaptive amount narrows the window of bands whose detector ratios are averaged.
    s.stageNeighbourWindow (
        NeighbourWindow::halfWidthFor (n, adaptiveTransientActiveParameter->isOn(), adaptiveTransientParameter->getPlainValue()),
        n);
}

void PercivoProcessor::updateBandTimes() noexcept
{
    auto& s = sharedState;
    lastTransientLength = transientLengthParameter->getPlainValue();
    lastAdaptiveLength = adaptiveLengthParameter->getPlainValue();
    const float seconds = lastTransientLength * 0.001f;

    adaptiveLengthOn = adaptiveLengthActiveParameter->isOn() && s.numBands >= 2;
    const float a = adaptiveLengthOn ? lastAdaptiveLength * 0.01f : 0.0f;

    // 2 kHz is the pivot: with a = 1 the length falls as 2000 / centre (low bands
    // longer), with a = −1 it grows as centre / 2000.
    for (size_t b = 0; b < (size_t) maxBands; ++b)
    {
        const float c = std::max (getCentreSnapshot()[b], 1.25f);
        const float factor = a > 0.0f ? 2000.0f / (2000.0f + a * (c - 2000.0f)) : 1.0f + a * (2000.0f - c) * 0.0005f;
        const float t = juce::jlimit (0.005f, 0.8f, seconds * factor);
        s.bandAttackTime.staged[b] = 1.0e-4f;
        s.bandReleaseTime.staged[b] = std::max (t, 0.2f);
        s.bandLengthTime.staged[b] = t + 1.0e-4f;
        s.bandHoldTime.staged[b] = std::max (t, 0.2f);
    }
    for (auto* times : { &s.bandAttackTime, &s.bandReleaseTime, &s.bandLengthTime, &s.bandHoldTime })
        times->staged[26] = times->staged[27] = 0.0f;
}

void PercivoProcessor::updateMeterSwitch (bool forced) noexcept
{
    auto& s = sharedState;
    const bool on = showMetersParameter->isOn();
    if (on == lastShowMeters && ! forced)
        return;

    lastShowMeters = on;
    s.metersOn = on;
    if (! on)
        for (size_t b = 0; b < (size_t) maxBands; ++b)
        {
            s.bandAppliedGainMeter[b].reset (0.0f);
            s.bandGainMeter[b].reset (1.0f);
        }
}
