// The per-block update: parameters in, the engines' snapshot out. Audio thread.
#include "AltivoProcessor.h"

#include "AltivoIds.h"

#include "core/algorithm/NeighbourWindow.h"
#include "core/units/Decibels.h"

#include <cmath>

namespace
{
using OrvaneDecibels::toGain;

inline bool isOn (const OrvaneParameterBool* p) noexcept
{
    return p->isOn();
}
} // namespace

bool AltivoProcessor::GainStageInputs::operator== (const GainStageInputs& o) const noexcept
{
    return levels == o.levels && gain == o.gain && ceiling == o.ceiling && clipperShape == o.clipperShape
           && clipperDrive == o.clipperDrive && gainActive == o.gainActive && matchLevel == o.matchLevel
           && clipperDriveActive == o.clipperDriveActive && clipperShapeActive == o.clipperShapeActive && truePeak == o.truePeak
           && bypassed == o.bypassed;
}

void AltivoProcessor::updateParameters (bool forced, bool bypassed)
{
    auto& s = sharedState;
    const float sampleRate = (float) getSampleRate();

    // Band count, centres and solo states; posts (or, offline, applies) a changed layout.
    updateFilterBank (forced);

    s.latchBandLayout();

    // The engine for the band count. A forced update switches at once; otherwise the
    // manager fades out, swaps and fades back in.
    engines.selectEngineForBandCount (s.bandCount.live, forced);

    // A look-ahead request is served by the engine that runs the block it was made
    // in. An engine that has come in since the last block still holds the windows of
    // its own preparation or of an older request while its band delays already
    // follow the current lengths, so its first block asks again.
    if (const auto* current = engines.getManager().getCurrentAlgorithm(); current != engineOfLastUpdate)
    {
        engineOfLastUpdate = current;
        s.lookAheadChanged = true;
    }

    const bool processingOn = isOn (activeParameter) && ! bypassed;
    if (processingOn != s.processingActive || forced)
    {
        s.processingActive = processingOn;
        resetProcessingMeters();
        postProcessingSwitched();
    }

    const int ditherChoice = ditherParameter->getIndex();
    if (ditherChoice != lastDitherChoice)
    {
        lastDitherChoice = ditherChoice;
        s.ditherActive = ditherChoice >= 1 && ditherChoice <= 5;
        s.ditherBits = s.ditherActive ? 28 - 4 * ditherChoice : 32;
    }

    updateTransientWindow (forced);

    s.inputBandMeterGate = isOn (inputBandMeterParameter) ? 1.0f : 0.0f;
    s.outputBandMeterGate = isOn (outputBandMeterParameter) ? 1.0f : 0.0f;
    s.reductionBandMeterGate = isOn (reductionBandMeterParameter) ? 1.0f : 0.0f;

    updateBandTimes (forced, sampleRate);

    s.eqActive = isOn (eqActiveParameter);
    s.adaptiveSpectrumActive = isOn (adaptiveGainActiveParameter);
    const float adaptiveRangeDb = s.adaptiveSpectrumActive ? adaptiveGainParameter->getPlainValue() : 0.0f;
    s.adaptiveGainMin = toGain (-adaptiveRangeDb);
    s.adaptiveGainMax = toGain (adaptiveRangeDb);

    updateGainStage (forced, bypassed);

    s.clipperDetailActive = isOn (clipperDetailActiveParameter);
    s.clipperDetail.target = s.clipperDetailActive ? detailParameter->getPlainValue() * 0.01f : 0.0f;

    const bool bandTransientsOn = isOn (bandTransientActiveParameter);
    for (int b = 0; b < AltivoSharedState::maxBands; ++b)
    {
        const bool inUse = b < getCheckedBandCount();
        s.bandTransientEmphasis[(size_t) b] =
            inUse && bandTransientsOn ? bandTransientParameters[(size_t) b]->getPlainValue() * 0.01f : 1.0f;
        if (inUse)
            s.bandGainLinear[(size_t) b] = s.eqActive ? toGain (bandGainParameters[(size_t) b]->getPlainValue()) : 1.0f;
        if (b < maxBands)
            s.bandSoloGain[(size_t) b] = getSoloGains()[(size_t) b];
    }
    s.meterSelect = meterSelectParameter->getIndex();
    s.parameterPage = pageParameter->getIndex();

    s.deltaMix.target = isOn (deltaParameter) ? 1.0f : 0.0f;
    s.wetMix.target = 1.0f - s.deltaMix.target;

    for (auto* pair : { &s.transientFactorLimit, &s.transientEmphasisGain, &s.transientThreshold, &s.neighbourWindowLength })
        pair->latch();
    for (auto* pair : { &s.neighbourOffsetLow, &s.neighbourOffsetHigh, &s.neighbourFirstBand, &s.neighbourEndBand })
        pair->latch();

    const bool showMeters = isOn (showMetersParameter);
    if (showMeters != showMetersSnapshot || forced)
    {
        showMetersSnapshot = showMeters;
        s.showMeters = showMeters;
        if (! showMeters)
            clearMeters();
    }
}

void AltivoProcessor::updateTransientWindow (bool forced) noexcept
{
    auto& s = sharedState;

    const bool emphasisOn = isOn (transientEmphasisActiveParameter);
    if (emphasisOn != s.transientEmphasisActive || forced)
    {
        s.transientEmphasisActive = emphasisOn;
        s.transientResetPending = true;
    }

    // 100^(x - 1): unity at 100 %, -20 dB at 50 %, -40 dB at 0 %.
    const float x = transientEmphasisParameter->getPlainValue() * 0.01f;
    s.transientEmphasisGain.staged.store (
        emphasisOn ? std::exp2 (x * OrvaneDecibels::log2OfHundred - OrvaneDecibels::log2OfHundred) : 0.0f,
        std::memory_order_relaxed);
    s.transientFactorLimit.staged.store (emphasisOn ? 4.0f : 1.0f, std::memory_order_relaxed);
    s.transientThreshold.staged.store (1.2589254f, std::memory_order_relaxed);

    // Each band's level is compared with the mean over a window of neighbours; the
    // adaptive amount narrows the window.
    const auto window =
        NeighbourWindow::of (NeighbourWindow::halfWidthFor (getCheckedBandCount(), isOn (adaptiveTransientActiveParameter),
                                                            adaptiveTransientParameter->getPlainValue()),
                             s.getStagedBandCount());
    s.neighbourOffsetLow.staged.store (window.lowOffset, std::memory_order_relaxed);
    s.neighbourOffsetHigh.staged.store (window.highOffset, std::memory_order_relaxed);
    s.neighbourWindowLength.staged.store ((float) window.width, std::memory_order_relaxed);
    s.neighbourFirstBand.staged.store (window.firstBand, std::memory_order_relaxed);
    s.neighbourEndBand.staged.store (window.endBand, std::memory_order_relaxed);
}

void AltivoProcessor::updateBandTimes (bool forced, float sampleRate) noexcept
{
    auto& s = sharedState;

    const float adaptiveSpeed = isOn (adaptiveSpeedActiveParameter) ? adaptiveSpeedParameter->getPlainValue() * 0.01f : 0.0f;
    const float speedMs = speedParameter->getPlainValue();

    // With adaptive speed, the time scales with 261.6 Hz over the band centre, so
    // high bands react faster; bands below 100 Hz count as 100 Hz.
    for (int b = 0; b < maxBands; ++b)
    {
        const float centre = std::max (getCentreSnapshot()[(size_t) b], 100.0f);
        const float t = speedMs * 0.2616256f / (261.62558f + adaptiveSpeed * (centre - 261.62558f));
        s.bandTime[(size_t) b] = juce::jlimit (1.0e-5f, 0.01f, t);
    }

    maxLookAheadSamples = (int) std::ceil (0.01f * sampleRate);
    for (int b = 0; b < getCheckedBandCount(); ++b)
    {
        const int length = std::min ((int) std::ceil (s.bandTime[(size_t) b] * sampleRate), maxLookAheadSamples);
        s.bandLookAhead[(size_t) b] = length;
        if (length != s.publishedBandLookAhead[(size_t) b] || forced)
        {
            s.lookAheadChanged = true;
            s.publishedBandLookAhead[(size_t) b] = length;
        }
    }
}

void AltivoProcessor::updateGainStage (bool forced, bool bypassed) noexcept
{
    auto& s = sharedState;

    GainStageInputs in;
    in.gain = gainParameter->getPlainValue();
    in.gainActive = isOn (gainActiveParameter);
    in.matchLevel = isOn (matchLevelParameter);
    in.ceiling = ceilingParameter->getPlainValue();
    in.levels = readLevels();
    in.clipperShape = clipperShapeParameter->getPlainValue();
    in.clipperDrive = clipperDriveParameter->getPlainValue();
    in.clipperDriveActive = isOn (clipperDriveActiveParameter);
    in.clipperShapeActive = isOn (clipperShapeActiveParameter);
    in.truePeak = isOn (truePeakParameter);
    // The bypass state is part of what the match-level gain depends on: leaving
    // bypass must recompute it, or the gain held at unity while bypassed would stay.
    in.bypassed = bypassed;

    if (! forced && ! bypassed && gainStageValid && in == gainStageInputs)
        return;

    gainStageInputs = in;
    gainStageValid = true;

    const float gainDb = in.gainActive ? in.gain : 0.0f;
    s.gainActive = in.gainActive;
    s.truePeakActive = in.truePeak;
    // A little headroom under the ceiling for what the oversampled detector misses.
    const float ceilingDb = in.truePeak ? in.ceiling - 0.05f : in.ceiling;

    // Gain above 12 dB is applied before the limiter.
    s.inputGain.target = toGain (in.levels.inputDb + std::max (gainDb - 12.0f, 0.0f));
    s.limiterGain.target = toGain (std::min (gainDb, 12.0f));
    s.ceiling.target = toGain (ceilingDb);

    const float driveDb = in.clipperDriveActive ? in.clipperDrive : 0.0f;
    s.clipperDrive.target = toGain (driveDb);

    const float shapePercent = in.clipperShapeActive ? in.clipperShape : 100.0f;
    const float shape = in.clipperShapeActive ? juce::jlimit (0.0f, 1.0f, in.clipperShape * 0.01f) : 1.0f;
    s.clipperShape.target = shape;
    s.clipperShapeComplement.target = 0.01f - 0.01f * shape;
    s.clipperCurveSlope.target = toGain (driveDb * (1.0f - shapePercent * 0.01f));

    const float outputDb = in.levels.appliedOutputDb (-(in.levels.inputDb + gainDb + driveDb));
    s.outputGain.target = toGain (outputDb);

    s.matchGain = in.matchLevel && ! bypassed ? toGain (driveDb + outputDb + gainDb + in.levels.inputDb) : 1.0f;

    if (forced)
        for (auto* ramp : { &s.inputGain, &s.limiterGain, &s.ceiling, &s.clipperDrive, &s.clipperShape, &s.clipperShapeComplement,
                            &s.clipperCurveSlope, &s.outputGain })
            ramp->current = ramp->target;
}

void AltivoProcessor::resetProcessingMeters() noexcept
{
    auto& s = sharedState;
    s.gainReductionMeter.restartEntry();
    for (auto* group : { &s.inputPeakMeters, &s.outputPeakMeters, &s.inputRmsMeters, &s.outputRmsMeters })
        for (size_t c = 0; c < 2; ++c)
            (*group)[c].restartEntry();
}

void AltivoProcessor::clearMeters() noexcept
{
    auto& s = sharedState;

    // Level traces read silence, gain traces unity.
    for (auto* channel : { &s.inputOverCeilingHistory, &s.inputPeakHistory, &s.outputPeakHistory })
        channel->reset (0.0f);
    for (auto* group : { &s.bandGainMeters, &s.bandInputMeters, &s.bandOutputMeters })
        for (auto& channel : *group)
            channel.reset (0.0f);
    for (auto* group : { &s.bandReductionMeters, &s.bandTransientMeters })
        for (auto& channel : *group)
            channel.reset (1.0f);
}
