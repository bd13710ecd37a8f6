/*
 * Derives the envelope's tuning and prepares the state that the sample loop in the header
 * advances. The setters store a time or length, then recompute the release coefficient and the
 * compensation by which pushed peaks are raised. The average is a running sum over a ring, so
 * ring, partial sums and counters are cleared together to stay in agreement.
 */
#include "LookAheadEnvelope.h"

#include <algorithm>
#include <cmath>

namespace
{
float integerPower (float base, int exponent) noexcept
{
    float result = 1.0f;
    float square = base;
    // Squares once per exponent bit: exponent 5 (binary 101) multiplies base by base^4. A negative
    // exponent counts as 0 and gives 1.
    for (unsigned e = (unsigned) std::max (exponent, 0); e != 0; e >>= 1)
    {
        if ((e & 1u) != 0)
            result *= square;
        square *= square;
    }
    return result;
}
} // namespace

LookAheadEnvelope::LookAheadEnvelope()
{
    window.setWindowLength (3840);
    averageRing.assign (2048, 0.0f);
    averageMask = 2047;
    updateCoefficients();
}

void LookAheadEnvelope::updateCoefficients() noexcept
{
    const float product = sampleRate * releaseTime;
    // After releaseTime a gap has shrunk to e^-2.2, about 11 %; with the defaults that takes
    // 384000 × 0.005 = 1920 samples.
    releaseCoefficient = (float) (1.0 - std::exp (-2.2 / (double) product));
    const float r = 1.0f - releaseCoefficient;

    const int n = std::max (averageLength, 1);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += integerPower (r, lookAheadSamples + 2 - i);
    compensation = sum / (float) n;
}

void LookAheadEnvelope::setReleaseTime (float seconds) noexcept
{
    releaseTime = seconds;
    updateCoefficients();
}

void LookAheadEnvelope::setLookAheadSamples (int n) noexcept
{
    lookAheadSamples = n;
    window.setWindowLength ((std::uint32_t) n);
    averageTime = std::min ((float) n * 0.5f / sampleRate, maxAverageTime);

    const int initial = (int) ((float) integerSampleRate * averageTime);
    targetAverageLength = initial < 2 ? 1 : std::min (initial, maxAverageLength);

    // The oldest value in an average of length n sits at write index + n − 1.
    while (averageLength > targetAverageLength)
    {
        // Shortened first, so that dropOldest() indexes the value just excluded.
        --averageLength;
        removeOldest();
    }

    updateCoefficients();
}

void LookAheadEnvelope::setSampleRate (float rate)
{
    sampleRate = rate;
    integerSampleRate = (int) rate;
    // Must precede resizeAverage(), which starts the rebase countdown from this length.
    averageLength = std::max ((int) (averageTime * (float) integerSampleRate + 0.5f), 1);
    targetAverageLength = (int) ((float) integerSampleRate * ringTime);
    resizeAverage (ringTime);
    updateCoefficients();
}

void LookAheadEnvelope::resizeAverage (float seconds)
{
    const int wanted = (int) ((float) integerSampleRate * seconds);
    int size = 1;
    // Ends strictly above wanted: 1920 gives 2048. Index masking needs the power of two.
    while (size <= wanted)
        size <<= 1;
    size = std::max (size, 2);

    averageRing.assign ((std::size_t) size, 0.0f);
    averageMask = size - 1;
    olderSum = 0.0f;
    recentSum = 0.0f;
    recentCount = 0;
    rebaseCountdown = averageLength;
}

void LookAheadEnvelope::reset() noexcept
{
    smoothedPeak = 0.0f;
    lastOutput = 0.0f;
    olderSum = 0.0f;
    recentSum = 0.0f;
    recentCount = 0;
    rebaseCountdown = averageLength;
    std::fill (averageRing.begin(), averageRing.end(), 0.0f);
}
