#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

/** Band-limited interpolation of C channels at P points per input sample, for reading
    true peaks.

    Each point is a sinc interpolation over the newest futureLength + pastLength input
    samples, centred futureLength samples back, so after a call phase p of a channel is
    the signal futureLength − p / P samples before the sample just pushed. The sinc is
    truncated, not tapered: for material with energy up to Nyquist (clipped or noisy
    masters) the inputs are close to uncorrelated, and then the plain truncated sinc is
    the least-squares estimate of the value between samples; a taper trades that for
    flatness far from Nyquist, which the peaks that matter here do not need. The side
    towards the past costs no latency, so it is longer; what remains is the error of
    the samples beyond the future side, up to about 0.2 dB on the largest peaks
    of full-band noise.

    The coefficients are computed by the constructor; push() runs on the audio thread,
    allocates nothing and takes no lock. */
template <int C, int P> class TruePeakInterpolator
{
    static_assert (P >= 1, "at least one point per sample");

public:
    static constexpr int futureLength = 48;
    static constexpr int pastLength = 144;
    static constexpr int numTaps = futureLength + pastLength;

    TruePeakInterpolator()
    {
        constexpr double pi = 3.141592653589793;
        for (int p = 0; p < P; ++p)
        {
            std::array<double, (std::size_t) numTaps> taps {};
            double sum = 0.0;
            for (int k = 0; k < numTaps; ++k)
            {
                // Tap k weighs the input k samples older than the newest one.
                const double tau = (double) (futureLength - k) - (double) p / P;
                const double s = tau == 0.0 ? 1.0 : std::sin (pi * tau) / (pi * tau);
                taps[(std::size_t) k] = s;
                sum += s;
            }
            // Unit gain at DC for every phase, so a steady level reads the same at each.
            for (int k = 0; k < numTaps; ++k)
                table[(std::size_t) p][(std::size_t) k] = (float) (taps[(std::size_t) k] / sum);
        }
    }

    /** Takes one sample per channel and writes P interpolated values per channel, oldest
        first. Audio thread. */
    void push (const float* frame, std::array<std::array<float, (std::size_t) P>, (std::size_t) C>& out) noexcept
    {
        position = (position == 0 ? numTaps : position) - 1;
        for (int c = 0; c < C; ++c)
        {
            // Each sample is written twice so the newest numTaps values are always
            // contiguous, newest first.
            auto& h = history[(std::size_t) c];
            h[(std::size_t) position] = frame[c];
            h[(std::size_t) (position + numTaps)] = frame[c];
            const float* x = h.data() + position;
            // The first point falls on an input sample, where the sinc is exact.
            out[(std::size_t) c][0] = x[futureLength];
            if constexpr (P > 1)
                interpolate (x, out[(std::size_t) c].data() + 1);
        }
    }

    /** Clears the history. Audio thread. */
    void reset() noexcept
    {
        for (auto& h : history)
            h.fill (0.0f);
    }

    /** Delay of the interpolated points behind the input, in input samples. */
    static constexpr int getLatency() noexcept { return futureLength; }

private:
    static_assert (numTaps % 8 == 0, "the sums run eight lanes");

    // Eight lanes of a vector, as wide as an AVX2 register; the x86-64 baseline build
    // runs each as two halves, with the same operations per lane and the same values.
    using Lanes = float __attribute__ ((vector_size (32)));
    using Quad = float __attribute__ ((vector_size (16)));
    using QuadMask = int __attribute__ ((vector_size (16)));
    static constexpr int laneCount = 8;

    /** Points 1 to P − 1 over the contiguous history x, newest first. All points are
        summed in one pass, so each group of eight inputs is loaded once for every
        point; each point keeps eight partial sums in tap order, reduced at the end as
        ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7)). Written out as vectors so the
        compiler keeps the sums in registers (and unoptimised builds stay quick enough
        for the sanitizer tests). */
    void interpolate (const float* x, float* points) const noexcept
    {
        constexpr int numSums = P - 1;
        constexpr int numGroups = (numSums + 3) / 4;
        // Padded to whole groups of four for the reduction; the padding stays zero.
        Lanes sums[4 * numGroups] = {};
        // Unrolled by eight groups of taps: with all 24 the compiler splits the sums
        // apart again, and without unrolling the loop's own steps cost a sixth.
#pragma GCC unroll 8
        for (int k = 0; k < numTaps; k += laneCount)
        {
            Lanes input;
            std::memcpy (&input, x + k, sizeof (Lanes));
            for (int p = 0; p < numSums; ++p)
            {
                Lanes weights;
                std::memcpy (&weights, table[(std::size_t) (p + 1)].data() + k, sizeof (Lanes));
                sums[p] += weights * input;
            }
        }

        // Four points at a time: their halves summed, then neighbouring lanes twice,
        // which is the order above with the four points side by side.
        for (int g = 0; g < numGroups; ++g)
        {
            const Lanes* group = sums + 4 * g;
            const Quad reduced = pairsSummed (pairsSummed (halvesSummed (group[0]), halvesSummed (group[1])),
                                              pairsSummed (halvesSummed (group[2]), halvesSummed (group[3])));
            for (int l = 0; l < 4 && 4 * g + l < numSums; ++l)
                points[4 * g + l] = reduced[l];
        }
    }

    /** Lane i + 4 added to lane i: { s0 + s4, s1 + s5, s2 + s6, s3 + s7 }. */
    static Quad halvesSummed (const Lanes& s) noexcept
    {
        Quad low, high;
        std::memcpy (&low, &s, sizeof (Quad));
        std::memcpy (&high, reinterpret_cast<const char*> (&s) + sizeof (Quad), sizeof (Quad));
        return low + high;
    }

    /** Neighbouring lanes added: { a0 + a1, a2 + a3, b0 + b1, b2 + b3 }. */
    static Quad pairsSummed (Quad a, Quad b) noexcept
    {
        return __builtin_shuffle (a, b, QuadMask { 0, 2, 4, 6 }) + __builtin_shuffle (a, b, QuadMask { 1, 3, 5, 7 });
    }

    std::array<std::array<float, (std::size_t) numTaps>, (std::size_t) P> table {};
    std::array<std::array<float, (std::size_t) (2 * numTaps)>, (std::size_t) C> history {};
    int position = 0;
};
