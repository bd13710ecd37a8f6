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

/** dot2 (a0, b0, b1, n, …) and dot2 (a1, b0, b1, n, …) in one pass over both windows, with the
    same sums in the same order: results[2 × t + ch] for taps t and window ch. */
void dot2x2 (const float* a0, const float* a1, const float* b0, const float* b1, int n, float* results) noexcept;

/** Sum of a[i] × (forward[i] + backward[i]) over n values, n a multiple of tapBlock: the dot
    product of a symmetric filter folded in half, forward running from the window's oldest
    sample towards the newest and backward from the newest towards the oldest. */
float foldedDot (const float* a, const float* forward, const float* backward, int n) noexcept;

/** foldedDot of one set of folded taps with two channels' windows in one pass over a. */
void foldedDot2 (const float* a, const float* forward0, const float* backward0, const float* forward1, const float* backward1,
                 int n, float& result0, float& result1) noexcept;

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
    any run of up to size consecutive samples reads as one contiguous array; with Backwards
    also once more backwards in time, for a folded filter. */
template <int C, bool Backwards = false> class MirroredHistory
{
public:
    void allocate (int minimumLength)
    {
        size = 1;
        while (size < minimumLength)
            size <<= 1;
        for (auto& buffer : buffers)
            buffer.allocate ((size_t) (2 * size));
        if constexpr (Backwards)
            for (auto& buffer : backwardBuffers)
                buffer.allocate ((size_t) (2 * size));
    }

    void push (const float* frame) noexcept
    {
        backwardPosition = (backwardPosition - 1) & (size - 1);
        for (int ch = 0; ch < C; ++ch)
        {
            buffers[(size_t) ch][(size_t) position] = frame[ch];
            buffers[(size_t) ch][(size_t) (position + size)] = frame[ch];
            if constexpr (Backwards)
            {
                backwardBuffers[(size_t) ch][(size_t) backwardPosition] = frame[ch];
                backwardBuffers[(size_t) ch][(size_t) (backwardPosition + size)] = frame[ch];
            }
        }
        position = (position + 1) & (size - 1);
    }

    /** The sample `back` samples before the newest, the first of a contiguous run towards
        the newest. */
    const float* from (int ch, int back) const noexcept
    {
        return buffers[(size_t) ch].get() + ((position - 1 - back) & (size - 1));
    }

    /** The sample `back` samples before the newest, the first of a contiguous run towards
        the oldest. */
    const float* backwardsFrom (int ch, int back) const noexcept
    {
        static_assert (Backwards, "a history kept in time order only");
        return backwardBuffers[(size_t) ch].get() + ((backwardPosition + back) & (size - 1));
    }

    void clear() noexcept
    {
        for (auto& buffer : buffers)
            buffer.clear();
        if constexpr (Backwards)
            for (auto& buffer : backwardBuffers)
                buffer.clear();
    }

private:
    std::array<AlignedBuffer, (size_t) C> buffers;
    std::array<AlignedBuffer, (size_t) C> backwardBuffers;
    int size = 0;
    int position = 0;
    int backwardPosition = 0;
};

/** A symmetric run of taps folded in half: tap i of a run of `span` taps (oldest first) is
    applied once to the sum of the samples at i and span − 1 − i; the middle tap of an odd
    run is halved, as its sample meets itself. Padded with zero taps to whole vector steps,
    which stays within the run. */
class FoldedTaps
{
public:
    /** taps holds the run, oldest first; it must read the same backwards. */
    void assign (const std::vector<double>& taps)
    {
        span = (int) taps.size();
        const int half = (span + 1) / 2;
        length = paddedLength (half);
        coefficients.allocate ((size_t) length);
        for (int i = 0; i < half; ++i)
        {
            const double tap = 0.5 * (taps[(size_t) i] + taps[(size_t) (span - 1 - i)]);
            coefficients[(size_t) i] = (float) (2 * i + 1 == span ? 0.5 * tap : tap);
        }
    }

    /** The dot products with each channel's run whose newest sample is `newestBack` samples
        before the history's newest. */
    template <int C> void apply (const MirroredHistory<C, true>& history, int newestBack, float* results) const noexcept
    {
        const float* forward[C];
        const float* backward[C];
        for (int ch = 0; ch < C; ++ch)
        {
            forward[ch] = history.from (ch, newestBack + span - 1);
            backward[ch] = history.backwardsFrom (ch, newestBack);
        }
        if constexpr (C == 2)
            foldedDot2 (coefficients.get(), forward[0], backward[0], forward[1], backward[1], length, results[0], results[1]);
        else
            for (int ch = 0; ch < C; ++ch)
                results[ch] = foldedDot (coefficients.get(), forward[ch], backward[ch], length);
    }

    /** Samples of history the run reaches back from its newest. */
    int getSpan() const noexcept { return span; }

private:
    AlignedBuffer coefficients;
    int span = 0;
    int length = 0;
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
        if constexpr (C == 2 && Factor % 2 == 0)
        {
            // Two phases at a time: each window sample is loaded once for both.
            for (int s = 0; s < Factor; s += 2)
            {
                float results[4];
                dot2x2 (branches[(size_t) s].get(), branches[(size_t) s + 1].get(), windows[0], windows[1], branchLength,
                        results);
                outputs[0][s] = results[0];
                outputs[1][s] = results[1];
                outputs[0][s + 1] = results[2];
                outputs[1][s + 1] = results[3];
            }
        }
        else
        {
            for (int s = 0; s < Factor; ++s)
            {
                float results[C];
                dotChannels<C> (branches[(size_t) s].get(), windows, branchLength, results);
                for (int ch = 0; ch < C; ++ch)
                    outputs[ch][s] = results[ch];
            }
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
    Decimator (int halfSpan, int latency, double stopbandDb) : newestBack (Factor - 1 + (latency - halfSpan) * Factor)
    {
        // Symmetric: folded in half, oldest-first order being the design order.
        lowPass.assign (designResamplingLowPass (Factor, halfSpan, stopbandDb));
        history.allocate (newestBack + lowPass.getSpan());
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
        lowPass.apply (history, newestBack, samples);
    }

    void clear() noexcept { history.clear(); }

private:
    const int newestBack;
    FoldedTaps lowPass;
    MirroredHistory<C, true> history;
};
} // namespace polyphase
