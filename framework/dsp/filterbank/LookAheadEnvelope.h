#pragma once

#include "LookAheadWindow.h"

#include <cmath>
#include <vector>

/** Peak envelope that anticipates peaks by a look-ahead: pre-compensated magnitudes go into
    a sliding-window maximum, which a one-pole release follows, averaged over half the
    look-ahead. setSampleRate() and resizeAverage() allocate (preparation only); the other
    calls run on the audio thread without allocating. */
class LookAheadEnvelope
{
public:
    /** Defaults: 384000 Hz, release 0.005 s, look-ahead 3840 samples, average of 1920. */
    LookAheadEnvelope();

    void setReleaseTime (float seconds) noexcept;
    void setSampleRate (float rate);
    void setLookAheadSamples (int n) noexcept;
    void resizeAverage (float seconds);
    void reset() noexcept;

    /** One value in, the envelope out. Audio thread; defined here so callers that run it
        per sample can build it into their loops. */
    float processSample (float x) noexcept;

    LookAheadWindow window { 3841, 4096 };

    float sampleRate = 384000.0f;
    int integerSampleRate = 384000;
    float releaseTime = 0.005f;
    float releaseCoefficient = 0.0f;
    float compensation = 0.0f;
    int lookAheadSamples = 3840;
    float smoothedPeak = 0.0f;
    float lastOutput = 0.0f;

    std::vector<float> averageRing;
    int averageMask = 0;
    int writeIndex = 0;
    int averageLength = 1920;
    int targetAverageLength = 1920;
    float averageTime = 0.005f;
    float ringTime = 0.005f;
    float maxAverageTime = 0.005f;
    int maxAverageLength = 1920;
    float olderSum = 0.0f;
    float recentSum = 0.0f;
    int recentCount = 0;
    int rebaseCountdown = 1920;

private:
    void updateCoefficients() noexcept;
    void removeOldest() noexcept;
};

inline void LookAheadEnvelope::removeOldest() noexcept
{
    olderSum -= averageRing[(std::size_t) ((writeIndex + averageLength) & averageMask)];
    if (--rebaseCountdown == 0)
    {
        olderSum = recentSum;
        recentSum = 0.0f;
        rebaseCountdown = recentCount;
        recentCount = 0;
    }
}

inline float LookAheadEnvelope::processSample (float x) noexcept
{
    const float m = std::fabs (x);
    const float p = (m - compensation * lastOutput) / (1.0f - compensation);
    const float pushed = (std::fabs (m - p) + m + p) * 0.5f;
    window.pushWindowMax ((double) pushed);

    const float maximum = (float) window.getWindowMax();
    smoothedPeak = (maximum - smoothedPeak) * releaseCoefficient + smoothedPeak;

    writeIndex = (writeIndex - 1) & averageMask;
    averageRing[(std::size_t) writeIndex] = smoothedPeak;
    recentSum += smoothedPeak;
    ++recentCount;

    if (averageLength < targetAverageLength)
        ++averageLength;
    else
        removeOldest();

    lastOutput = (olderSum + recentSum) / (float) averageLength;
    return lastOutput;
}
