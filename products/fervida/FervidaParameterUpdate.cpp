// The per-block update: parameter values in the user's units become the engine's snapshot
// (linear gains, fractions, the drive split at 12 dB, the output compensation, the
// oversampling request and the switches).
#include "FervidaProcessor.h"

#include "core/units/Decibels.h"
#include "dsp/filterbank/FastExp2.h"

#include <cmath>

namespace
{
/** The decibel law through the fast power of two the saturator has always used. */
float gainFromDecibels (float dB) noexcept
{
    return fastExp2 (dB * OrvaneDecibels::log2GainPerDecibel);
}

/** The ceiling's gain, 10^(dB / 20) computed exactly and rounded down to a float: the
    hard limit multiplies the clipped ±1 by it, so the output never passes the level the
    user set, not even by the few ulps the fast power of two is off. */
float ceilingGainFromDecibels (float dB) noexcept
{
    const double exact = std::pow (10.0, (double) dB / 20.0);
    const auto gain = (float) exact;
    return (double) gain > exact ? std::nextafter (gain, 0.0f) : gain;
}
} // namespace

void FervidaProcessor::updateParameters (bool forceReset, bool bypassed) noexcept
{
    auto& s = sharedState;

    const bool on = activeParameter->isOn() && ! bypassed;
    if (on != s.processingActive || forceReset)
    {
        s.processingActive = on;
        s.resetMetersInPlace();
    }

    s.detailOn = clipperDetailActiveParameter->isOn();
    s.detail.target = s.detailOn ? detailParameter->getPlainValue() * 0.01f : 0.0f;

    s.symmetry.target = symmetryParameter->getPlainValue() * 0.01f;
    s.symmetryOn = symmetryActiveParameter->isOn();

    s.ceiling.target = ceilingActiveParameter->isOn() ? ceilingGainFromDecibels (ceilingParameter->getPlainValue()) : 1.0f;

    s.antiAliasing = antiAliasingParameter->isOn();
    s.requestedOversampling = s.antiAliasing ? 2 : 1;

    s.deltaMix.target = deltaParameter->isOn() ? 1.0f : 0.0f;
    s.wetMix.target = 1.0f - s.deltaMix.target;

    s.hardLimit = hardLimitParameter->isOn();

    updateGainGroup (forceReset);

    s.metersOn = showMetersParameter->isOn();

    if (forceReset)
        s.snapParameterRamps();
}

void FervidaProcessor::updateGainGroup (bool forceReset) noexcept
{
    GainSettings now;
    now.levels = readLevels();
    now.shape = clipperShapeParameter->getPlainValue();
    now.shapeOn = clipperShapeActiveParameter->isOn();
    now.clipperDrive = clipperDriveParameter->getPlainValue();
    now.driveOn = clipperDriveActiveParameter->isOn();

    const auto& was = appliedGainSettings;
    const bool changed = now.levels != was.levels || now.shape != was.shape || now.shapeOn != was.shapeOn
                         || now.clipperDrive != was.clipperDrive || now.driveOn != was.driveOn;
    if (! changed && ! forceReset)
        return;

    // Above 12 dB the curve holds its steepest shape and the rest of the drive is linear.
    now.curveDrive = now.driveOn ? std::min (now.clipperDrive, 12.0f) : 0.0f;
    now.extraDrive = now.driveOn ? std::max (now.clipperDrive - 12.0f, 0.0f) : 0.0f;
    appliedGainSettings = now;

    auto& s = sharedState;
    s.inputGain.target = gainFromDecibels (now.levels.inputDb);
    s.curveDrive.target = gainFromDecibels (now.curveDrive);
    s.extraDrive.target = gainFromDecibels (now.extraDrive);
    s.shape.target = now.shapeOn ? juce::jlimit (0.0f, 1.0f, now.shape * 0.01f) : 1.0f;
    s.detailKnee.target = 0.01f - 0.01f * s.shape.target;

    const float outputDb = now.levels.appliedOutputDb (-(now.levels.inputDb + now.curveDrive + now.extraDrive));
    s.outputGain.target = gainFromDecibels (outputDb);
}
