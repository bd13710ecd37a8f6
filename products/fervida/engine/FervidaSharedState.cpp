#include "FervidaSharedState.h"

#include "core/units/Decibels.h"

#include "dsp/filterbank/FastExp2.h"

#include <algorithm>

void MeterBallistics::setTimes (float newSampleRate, const std::array<float, 4>& newTimes) noexcept
{
    sampleRate = newSampleRate;
    times = newTimes;
    // e^(−2.2 / n) = 2^(−2.2 log2(e) / n)
    for (size_t i = 0; i < times.size(); ++i)
        coefficients[i] = fastExp2 (-3.1739292f / std::max (times[i] * sampleRate, 1.0f));
}

FervidaSharedState::FervidaSharedState()
{
    curveDrive.target = curveDrive.current = fastExp2 (3.0f * OrvaneDecibels::log2GainPerDecibel);
    const float rate = 48000.0f;
    inputPeakBallistics.setTimes (rate, { 1e-6f, 1e-6f, 0.3f, 0.3f });
    outputPeakBallistics.setTimes (rate, { 1e-6f, 1e-6f, 0.3f, 0.3f });
    gainReductionBallistics.setTimes (rate, { 0.0f, 0.0f, 0.3f, 0.3f });
    inputRmsBallistics.setTimes (rate, { 1.0f, 1.0f, 1.0f, 1.0f });
    outputRmsBallistics.setTimes (rate, { 1.0f, 1.0f, 1.0f, 1.0f });
}

void FervidaSharedState::stepParameterRamps() noexcept
{
    for (auto* value : { &inputGain, &outputGain, &curveDrive, &shape, &extraDrive, &detail, &detailKnee, &symmetry, &ceiling,
                         &deltaMix, &wetMix })
        value->advance();
}

void FervidaSharedState::snapParameterRamps() noexcept
{
    for (auto* value : { &inputGain, &outputGain, &curveDrive, &shape, &extraDrive, &detail, &detailKnee, &symmetry, &ceiling,
                         &deltaMix, &wetMix })
        value->current = value->target;
}

void FervidaSharedState::setRampRate (double sampleRate) noexcept
{
    const auto step = (float) (100.0 / sampleRate);
    for (auto* value : { &inputGain, &outputGain, &curveDrive, &shape, &extraDrive, &detail, &detailKnee, &symmetry, &ceiling,
                         &deltaMix, &wetMix })
        value->step = step;
}

DisplayChannelMutableBase* FervidaSharedState::getDisplayChannel (int index) noexcept
{
    switch (index)
    {
    case 0:
    case 1:
        return &inputPeak[(size_t) index];
    case 2:
    case 3:
        return &outputPeak[(size_t) index - 2];
    case 4:
    case 5:
        return &inputRms[(size_t) index - 4];
    case 6:
    case 7:
        return &outputRms[(size_t) index - 6];
    case 8:
        return &curveInput;
    case 10:
        return &gainReduction;
    case 11:
        return &inputPeakWave;
    case 12:
        return &outputPeakWave;
    default:
        return &curveOutput;
    }
}

void FervidaSharedState::setMeterEntryLength (int samplesPerEntry) noexcept
{
    meterEntryLength = samplesPerEntry;
    for (auto* channel : { &inputPeak[0], &inputPeak[1], &outputPeak[0], &outputPeak[1], &inputRms[0], &inputRms[1],
                           &outputRms[0], &outputRms[1], &inputPeakWave, &outputPeakWave })
        channel->setSamplesPerEntry (samplesPerEntry);
}

void FervidaSharedState::resetMetersInPlace() noexcept
{
    for (auto* channel : { &inputPeak[0], &inputPeak[1], &outputPeak[0], &outputPeak[1], &inputRms[0], &inputRms[1],
                           &outputRms[0], &outputRms[1], &gainReduction })
        channel->restartEntry();
    for (auto* follower :
         { &inputPeakBallistics, &outputPeakBallistics, &gainReductionBallistics, &inputRmsBallistics, &outputRmsBallistics })
        follower->clear();
}

int FervidaSharedState::meterEntryLengthFor (double sampleRate) noexcept
{
    if (sampleRate >= 100000.0)
        return 1024;
    return sampleRate >= 50000.0 ? 512 : 256;
}
