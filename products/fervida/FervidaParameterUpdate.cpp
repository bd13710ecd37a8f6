// The per-block update: parameter values in the user's units become the engine's snapshot
// (linear gains, fractions, the drive split at 12 dB, the output compensation, the
// oversampling request and the switches).
#include "FervidaProcessor.h"

#include "dsp/filterbank/FastExp2.h"

namespace
{
/** 2^(dB × log2(10) / 20): a gain from decibels. */
float gainFromDecibels (float dB) noexcept
{
    return fastExp2 (dB * 0.1660964f);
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

    s.ceiling.target = ceilingActiveParameter->isOn() ? gainFromDecibels (ceilingParameter->getPlainValue()) : 1.0f;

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
    now.inputLevel = inputLevelParameter->getPlainValue();
    now.outputLevel = outputLevelParameter->getPlainValue();
    now.compensation = outputCompensationParameter->isOn();
    now.outputMode = outputControlParameter->getIndex();
    now.shape = clipperShapeParameter->getPlainValue();
    now.shapeOn = clipperShapeActiveParameter->isOn();
    now.clipperDrive = clipperDriveParameter->getPlainValue();
    now.driveOn = clipperDriveActiveParameter->isOn();

    const auto& was = appliedGainSettings;
    const bool changed = now.inputLevel != was.inputLevel || now.outputLevel != was.outputLevel
                         || now.compensation != was.compensation || now.outputMode != was.outputMode || now.shape != was.shape
                         || now.shapeOn != was.shapeOn || now.clipperDrive != was.clipperDrive || now.driveOn != was.driveOn;
    if (! changed && ! forceReset)
        return;

    // Above 12 dB the curve holds its steepest shape and the rest of the drive is linear.
    now.curveDrive = now.driveOn ? std::min (now.clipperDrive, 12.0f) : 0.0f;
    now.extraDrive = now.driveOn ? std::max (now.clipperDrive - 12.0f, 0.0f) : 0.0f;
    appliedGainSettings = now;

    auto& s = sharedState;
    s.inputGain.target = gainFromDecibels (now.inputLevel);
    s.curveDrive.target = gainFromDecibels (now.curveDrive);
    s.extraDrive.target = gainFromDecibels (now.extraDrive);
    s.shape.target = now.shapeOn ? juce::jlimit (0.0f, 1.0f, now.shape * 0.01f) : 1.0f;
    s.detailKnee.target = 0.01f - 0.01f * s.shape.target;

    float outputDb = 0.0f;
    if (now.outputMode == 0)
        outputDb = now.outputLevel;
    else if (now.compensation)
        outputDb = -(now.inputLevel + now.curveDrive + now.extraDrive);
    s.outputGain.target = gainFromDecibels (outputDb);
}
