#pragma once

#include "SlidingWindowMaximum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

    /** One value in, the envelope out. Audio thread. */
    float processSample (float x) noexcept;

    /** Runs count values through in turn, as processSample() would, and returns the
        largest of their outputs and 0. Audio thread; for callers that turn several values
        into one reading, which saves the state's round trip through memory per value. */
    float processLargest (const float* values, int count) noexcept;

    SlidingWindowMaximum window { 3841 };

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
    static void dropOldest (const float* ring, int mask, int index, int length, float& older, float& recent, int& recentValues,
                            int& countdown) noexcept;
    template <typename Output> void run (const float* values, int count, Output&& output) noexcept;
};

inline void LookAheadEnvelope::removeOldest() noexcept
{
    dropOldest (averageRing.data(), averageMask, writeIndex, averageLength, olderSum, recentSum, recentCount, rebaseCountdown);
}

// The value length places behind the write index leaves the average. The running sum
// is kept in two parts, values leaving the older one and entering the recent one; the
// countdown makes the recent part the older one now and then, so the rounding of the
// running sum cannot build up.
inline void LookAheadEnvelope::dropOldest (const float* ring, int mask, int index, int length, float& older, float& recent,
                                           int& recentValues, int& countdown) noexcept
{
    older -= ring[(std::size_t) ((index + length) & mask)];
    if (--countdown == 0)
    {
        older = recent;
        recent = 0.0f;
        countdown = recentValues;
        recentValues = 0;
    }
}

// Defined here, with the state held in locals for the run, so callers that run the
// envelope per sample build it into their loops and keep the state in registers.
template <typename Output> inline void LookAheadEnvelope::run (const float* values, int count, Output&& output) noexcept
{
    const float c = compensation;
    const float release = releaseCoefficient;
    const int target = targetAverageLength;
    const int mask = averageMask;
    float* const ring = averageRing.data();

    float last = lastOutput;
    float smoothed = smoothedPeak;
    float older = olderSum;
    float recent = recentSum;
    int index = writeIndex;
    int length = averageLength;
    int recentValues = recentCount;
    int countdown = rebaseCountdown;

    for (int i = 0; i < count; ++i)
    {
        const float m = std::fabs (values[i]);
        // While the window holds what is pushed here, the smoothing runs from its present
        // value towards it, and the output one look-ahead on is that value less
        // (value - smoothed) x c. So the pushed value is the one for which that output
        // is m. It is worked out from the smoothed value itself, not from the output:
        // while the envelope falls from a larger peak the output (an average) lags above
        // the smoothing, and a value worked out from it falls short of m when m leaves
        // the look-ahead, which a true-peak stage lets through as an overshoot.
        const float p = (m - c * smoothed) / (1.0f - c);
        const float pushed = (std::fabs (m - p) + m + p) * 0.5f;
        const float maximum = window.push (pushed);
        smoothed = (maximum - smoothed) * release + smoothed;

        index = (index - 1) & mask;
        ring[(std::size_t) index] = smoothed;
        recent += smoothed;
        ++recentValues;

        if (length < target)
            ++length;
        else
            dropOldest (ring, mask, index, length, older, recent, recentValues, countdown);

        last = (older + recent) / (float) length;
        output (last);
    }

    lastOutput = last;
    smoothedPeak = smoothed;
    olderSum = older;
    recentSum = recent;
    writeIndex = index;
    averageLength = length;
    recentCount = recentValues;
    rebaseCountdown = countdown;
}

inline float LookAheadEnvelope::processSample (float x) noexcept
{
    float out = 0.0f;
    run (&x, 1, [&out] (float v) { out = v; });
    return out;
}

inline float LookAheadEnvelope::processLargest (const float* values, int count) noexcept
{
    float largest = 0.0f;
    run (values, count, [&largest] (float v) { largest = std::max (largest, v); });
    return largest;
}
