/*
 * Turns times into follower coefficients, moves the slewed parameters, and looks up, sizes and
 * restarts the meter channels. The constructor leaves the followers set for 48 kHz, while the
 * ramps' steps come from setRampRate(). The three ramp methods each list the same eleven values,
 * so a new slewed value has to be added to all three lists.
 */
#include "FervidaSharedState.h"

#include "dsp/filterbank/FastExp2.h"

#include <algorithm>

// The time in samples is held at 1 or more, so a time of zero cannot divide by zero. At 48 kHz,
// 0.3 s is 14400 samples and gives about 0.99985; 1e-6 s is held at 1 sample and gives about
// 0.111.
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
    // 0.1660964 is log2(10) / 20, so this is a gain of 3 dB, about 1.413. Target and current start
    // equal, so there is no ramp at first.
    curveDrive.target = curveDrive.current = fastExp2 (3.0f * 0.1660964f);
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
    // At 48 kHz the step is about 0.00208, so 480 steps cover a change of 1.0.
    const auto step = (float) (100.0 / sampleRate);
    for (auto* value : { &inputGain, &outputGain, &curveDrive, &shape, &extraDrive, &detail, &detailKnee, &symmetry, &ceiling,
                         &deltaMix, &wetMix })
        value->step = step;
}

DisplayChannelMutableBase* FervidaSharedState::getDisplayChannel (int index) noexcept
{
    using Channel = FervidaDisplayChannel;
    // The runs hold decibel channels only; the two curve channels are of another type and are
    // matched separately below.
    const DisplayChannelRun<Channel, DisplayChannelDB> runs[] = {
        { Channel::inputPeak, inputPeak.data(), 2 },    { Channel::outputPeak, outputPeak.data(), 2 },
        { Channel::inputRms, inputRms.data(), 2 },      { Channel::outputRms, outputRms.data(), 2 },
        { Channel::gainReduction, &gainReduction, 1 },  { Channel::inputPeakWave, &inputPeakWave, 1 },
        { Channel::outputPeakWave, &outputPeakWave, 1 }
    };
    if (auto* channel = findDisplayChannel (runs, index))
        return channel;
    if (index == displayChannelIndex (Channel::curveInput))
        return &curveInput;
    return &curveOutput;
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
    // Only the followed levels are zeroed; times and coefficients stay valid.
    for (auto* follower :
         { &inputPeakBallistics, &outputPeakBallistics, &gainReductionBallistics, &inputRmsBallistics, &outputRmsBallistics })
        follower->clear();
}

int FervidaSharedState::meterEntryLengthFor (double sampleRate) noexcept
{
    // The higher limit is tested first. An entry lasts about 5 to 6 ms at common rates: 256
    // samples at 48 kHz and 512 at 96 kHz are both 5.3 ms.
    if (sampleRate >= 100000.0)
        return 1024;
    return sampleRate >= 50000.0 ? 512 : 256;
}
