/*
 * Builds prepared processors, feeds them sample vectors and measures the result, so that a test
 * can run audio without a host. A test passes its channels to the block loop, which overwrites
 * them with the output, and then reads levels from the same vectors.
 */
#pragma once

#include "TonalisProcessor.h"
#include "support/ParameterAccess.h"
#include "support/UniformNoise.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tonalis_test
{
using parameter_access::find;
using parameter_access::get;
using parameter_access::set;

/** A processor with a stereo main bus and a stereo sidechain, prepared at the rate. */
inline std::unique_ptr<TonalisProcessor> makePrepared (double sampleRate, int blockSize = 512)
{
    auto p = std::make_unique<TonalisProcessor>();
    // prepareToPlay does not itself set the rate and block size that the processor reports, so
    // they are set first, as a host does.
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

inline std::vector<float> whiteNoise (int numSamples, unsigned seed, float amplitude = 0.25f)
{
    return uniformNoise ((size_t) numSamples, amplitude, seed);
}

/** Runs the main channels (and, when given, the sidechain channels) through the processor
    in blocks, in place. */
inline void render (TonalisProcessor& p, std::vector<std::vector<float>>& main,
                    const std::vector<std::vector<float>>* sidechain = nullptr, int blockSize = 512)
{
    const int numMain = (int) main.size();
    const int numSide = sidechain != nullptr ? (int) sidechain->size() : 0;
    // The first channel sets the length: `main` needs at least one channel, and the others,
    // sidechain included, must be no shorter.
    const int length = (int) main[0].size();
    juce::AudioBuffer<float> buffer (numMain + numSide, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        // The last block may be shorter: 1000 frames run as 512 and 488.
        buffer.setSize (numMain + numSide, n, false, false, true);
        for (int c = 0; c < numMain; ++c)
            buffer.copyFrom (c, 0, main[(size_t) c].data() + start, n);
        // Sidechain channels follow the main ones in the buffer and are not copied back.
        for (int c = 0; c < numSide; ++c)
            buffer.copyFrom (numMain + c, 0, (*sidechain)[(size_t) c].data() + start, n);
        p.processBlock (buffer, midi);
        for (int c = 0; c < numMain; ++c)
            std::copy (buffer.getReadPointer (c), buffer.getReadPointer (c) + n, main[(size_t) c].data() + start);
    }
}

// `to` must be greater than `from`, or the mean divides by zero.
inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace tonalis_test
