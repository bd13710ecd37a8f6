#pragma once

#include "AlignedBuffer.h"
#include "ResamplingLowPass.h"

#include <array>
#include <vector>

namespace polyphase
{
/** Taps are padded with zeros to a multiple of this, so every dot product runs in whole
    vector-register steps. */
constexpr int tapBlock = 8;

constexpr int paddedLength (int taps) noexcept
{
    return (taps + tapBlock - 1) / tapBlock * tapBlock;
}

/** Sum of a[i] × b[i] over n values, n a multiple of tapBlock, in tapBlock independent
    partial sums so they sit in vector registers. */
float dot (const float* a, const float* b, int n) noexcept;

/** dot (a, b0, n) and dot (a, b1, n) in one pass over a, with the same sums in the same
    order (the same values). */
void dot2 (const float* a, const float* b0, const float* b1, int n, float& result0, float& result1) noexcept;

/** The dot products of one set of taps with each channel's window. */
template <int C> inline void dotChannels (const float* taps, const float* const* windows, int n, float* results) noexcept
{
    if constexpr (C == 2)
        dot2 (taps, windows[0], windows[1], n, results[0], results[1]);
    else
        for (int ch = 0; ch < C; ++ch)
            results[ch] = dot (taps, windows[ch], n);
}

/** The last samples of C channels, each channel written twice (at i and i + size) so that
    any run of up to size consecutive samples reads as one contiguous array. */
template <int C> class MirroredHistory
{
public:
    void allocate (int minimumLength)
    {
        size = 1;
        while (size < minimumLength)
            size <<= 1;
        for (auto& buffer : buffers)
            buffer.allocate ((size_t) (2 * size));
    }

    void push (const float* frame) noexcept
    {
        for (int ch = 0; ch < C; ++ch)
        {
            buffers[(size_t) ch][(size_t) position] = frame[ch];
            buffers[(size_t) ch][(size_t) (position + size)] = frame[ch];
        }
        position = (position + 1) & (size - 1);
    }

    /** The sample `back` samples before the newest, the first of a contiguous run towards
        the newest. */
    const float* from (int ch, int back) const noexcept
    {
        return buffers[(size_t) ch].get() + ((position - 1 - back) & (size - 1));
    }

    void clear() noexcept
    {
        for (auto& buffer : buffers)
            buffer.clear();
    }

private:
    std::array<AlignedBuffer, (size_t) C> buffers;
    int size = 0;
    int position = 0;
};

/** Raises C channels by Factor: one lower-rate sample in, Factor samples out, each a dot
    product of one polyphase branch of the low-pass with the lower-rate history. The output
    is the input delayed by `latency` lower-rate samples (at least halfSpan). */
template <int Factor, int C> class Interpolator
{
public:
    static constexpr int taps (int halfSpan) { return paddedLength (2 * halfSpan + 1); }

    Interpolator (int halfSpan, int latency, double stopbandDb)
        : branchLength (taps (halfSpan)), newestBack (latency - halfSpan), oldestBack (newestBack + branchLength - 1)
    {
        const auto lowPass = designResamplingLowPass (Factor, halfSpan, stopbandDb);
        // Branch s holds the taps that meet the lower-rate samples for output phase s, oldest
        // first, zero padding in front: output s of the call for input n is
        // Factor × Σt h[t × Factor − s] × x[n − latency − halfSpan + t].
        for (int s = 0; s < Factor; ++s)
        {
            branches[(size_t) s].allocate ((size_t) branchLength);
            const int padding = branchLength - (2 * halfSpan + 1);
            for (int t = 0; t <= 2 * halfSpan; ++t)
            {
                const int index = t * Factor - s;
                if (index >= 0)
                    branches[(size_t) s][(size_t) (padding + t)] = (float) (Factor * lowPass[(size_t) index]);
            }
        }
        history.allocate (oldestBack + 1);
    }

    void process (const float* samples, float* const* outputs) noexcept
    {
        history.push (samples);
        const float* windows[C];
        for (int ch = 0; ch < C; ++ch)
            windows[ch] = history.from (ch, oldestBack);
        for (int s = 0; s < Factor; ++s)
        {
            float results[C];
            dotChannels<C> (branches[(size_t) s].get(), windows, branchLength, results);
            for (int ch = 0; ch < C; ++ch)
                outputs[ch][s] = results[ch];
        }
    }

    void clear() noexcept { history.clear(); }

private:
    const int branchLength;
    const int newestBack;
    const int oldestBack;
    std::array<AlignedBuffer, (size_t) Factor> branches;
    MirroredHistory<C> history;
};

/** Lowers C channels by Factor: Factor higher-rate samples in, one out, the dot product of
    the whole low-pass with the higher-rate history. The output is the input delayed by
    `latency` lower-rate samples (at least halfSpan). */
template <int Factor, int C> class Decimator
{
public:
    Decimator (int halfSpan, int latency, double stopbandDb)
        : length (paddedLength (2 * halfSpan * Factor + 1)), newestBack (Factor - 1 + (latency - halfSpan) * Factor),
          oldestBack (newestBack + length - 1)
    {
        const auto lowPass = designResamplingLowPass (Factor, halfSpan, stopbandDb);
        // Symmetric, so oldest-first order is the design order; zero padding in front.
        coefficients.allocate ((size_t) length);
        const int padding = length - (int) lowPass.size();
        for (size_t t = 0; t < lowPass.size(); ++t)
            coefficients[(size_t) padding + t] = (float) lowPass[t];
        history.allocate (oldestBack + 1);
    }

    void process (const float* const* inputs, float* samples) noexcept
    {
        for (int i = 0; i < Factor; ++i)
        {
            float frame[C];
            for (int ch = 0; ch < C; ++ch)
                frame[ch] = inputs[ch][i];
            history.push (frame);
        }
        const float* windows[C];
        for (int ch = 0; ch < C; ++ch)
            windows[ch] = history.from (ch, oldestBack);
        dotChannels<C> (coefficients.get(), windows, length, samples);
    }

    void clear() noexcept { history.clear(); }

private:
    const int length;
    const int newestBack;
    const int oldestBack;
    AlignedBuffer coefficients;
    MirroredHistory<C> history;
};
} // namespace polyphase
