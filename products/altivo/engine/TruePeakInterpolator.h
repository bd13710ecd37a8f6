#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

/** Band-limited interpolation of C channels at P points per input sample, for reading
    true peaks.

    Each point is a Kaiser-windowed sinc interpolation over the newest 2 × halfLength
    input samples, centred halfLength samples back, so after a call phase p of a channel
    is the signal halfLength − p / P samples before the sample just pushed.

    Why this shape: a plain truncated sinc with a short future side reads a steady tone
    high near the top of the band (its ripple reaches +0.14 dB at 0.45 of the rate with
    48 samples ahead) and misses the share of full-band peaks that lies in the samples
    after its future side (up to about 0.45 dB), so it needed a fixed safety margin that
    took half a decibel off every signal. Centred halfLength = 96 samples back the
    window keeps the response flat within ±0.02 dB up to 0.47 of the rate and within
    0.1 dB up to 0.49, so tones read true and the peaks of full-band material are
    seen whole; the detector moves the extra delay out of its look-ahead, so its
    latency does not change.

    The window is symmetric, so phase P − p uses the taps of phase p in reverse: both
    are summed together from the folded history (sums and differences of samples that
    lie the same distance either side of the centre), with half the multiplications.

    The coefficients are computed by the constructor; push() runs on the audio thread,
    allocates nothing, takes no lock and has no data-dependent branch. */
template <int C, int P> class TruePeakInterpolator
{
    static_assert (P == 8, "the folded sums are laid out for eight points per sample");

public:
    static constexpr int halfLength = 96;
    static constexpr int numTaps = 2 * halfLength;

    TruePeakInterpolator()
    {
        constexpr double pi = 3.141592653589793;
        // The window's shape: flat within ±0.02 dB to 0.47 of the rate while still
        // reading content at 0.49 of the rate within 0.1 dB at every phase.
        constexpr double beta = 4.0;
        for (int p = 1; p <= P / 2; ++p)
        {
            std::array<double, (std::size_t) numTaps> taps {};
            double sum = 0.0;
            for (int k = 0; k < numTaps; ++k)
            {
                // Tap k weighs the input k samples older than the newest one.
                const double tau = (double) (halfLength - k) - (double) p / P;
                const double x = tau / (halfLength + 0.5);
                const double window = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - x * x))) / besselI0 (beta);
                taps[(std::size_t) k] = window * std::sin (pi * tau) / (pi * tau);
                sum += taps[(std::size_t) k];
            }
            // Unit gain at DC for every phase, so a steady level reads the same at each.
            // Folded: tap k pairs with tap numTaps − 1 − k, the same distance the other
            // side of the centre, which phase P − p weighs with tap k of phase p.
            auto& pair = folded[(std::size_t) (p - 1)];
            for (int k = 0; k < halfLength; ++k)
            {
                const double near = taps[(std::size_t) k] / sum, far = taps[(std::size_t) (numTaps - 1 - k)] / sum;
                pair.sumTaps[(std::size_t) k] = (float) (near + far);
                pair.differenceTaps[(std::size_t) k] = (float) (near - far);
            }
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
            out[(std::size_t) c][0] = x[halfLength];
            interpolate (x, out[(std::size_t) c].data());
        }
    }

    /** Clears the history. Audio thread. */
    void reset() noexcept
    {
        for (auto& h : history)
            h.fill (0.0f);
    }

    /** Delay of the interpolated points behind the input, in input samples. */
    static constexpr int getLatency() noexcept { return halfLength; }

private:
    static_assert (halfLength % 8 == 0, "the sums run eight lanes");

    // Eight lanes of a vector, as wide as an AVX2 register; the x86-64 baseline build
    // runs each as two halves, with the same operations per lane and the same values.
    using Lanes = float __attribute__ ((vector_size (32)));
    using Quad = float __attribute__ ((vector_size (16)));
    using QuadMask = int __attribute__ ((vector_size (16)));
    using LaneMask = int __attribute__ ((vector_size (32)));
    static constexpr int laneCount = 8;

    /** Taps of phase p (1 … P / 2) folded about the centre: near + far and near − far. */
    struct FoldedTaps
    {
        std::array<float, (std::size_t) halfLength> sumTaps {};
        std::array<float, (std::size_t) halfLength> differenceTaps {};
    };

    /** Points 1 to P − 1 over the contiguous history x, newest first. The history is
        folded once (s = x[k] + x[numTaps − 1 − k], d = x[k] − x[numTaps − 1 − k]) and
        every phase pair p, P − p takes A = sum of sumTaps × s and B = sum of
        differenceTaps × d: point p is (A + B) / 2 and point P − p is (A − B) / 2. Each
        sum keeps eight partial sums in tap order, reduced at the end as
        ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7)). Written out as vectors so the
        compiler keeps the sums in registers (and unoptimised builds stay quick enough
        for the sanitizer tests). */
    void interpolate (const float* x, float* points) const noexcept
    {
        constexpr int numPairs = P / 2;
        // A and B of each pair: 2 × numPairs sums, reduced four at a time.
        Lanes sums[2 * numPairs] = {};
#pragma GCC unroll 4
        for (int k = 0; k < halfLength; k += laneCount)
        {
            Lanes nearSide, farSide;
            std::memcpy (&nearSide, x + k, sizeof (Lanes));
            std::memcpy (&farSide, x + numTaps - laneCount - k, sizeof (Lanes));
            // The far side runs backwards: lane i holds x[numTaps − 1 − k − i].
            farSide = __builtin_shuffle (farSide, LaneMask { 7, 6, 5, 4, 3, 2, 1, 0 });
            const Lanes folded_s = nearSide + farSide;
            const Lanes folded_d = nearSide - farSide;
            for (int q = 0; q < numPairs; ++q)
            {
                Lanes a, b;
                std::memcpy (&a, folded[(std::size_t) q].sumTaps.data() + k, sizeof (Lanes));
                std::memcpy (&b, folded[(std::size_t) q].differenceTaps.data() + k, sizeof (Lanes));
                sums[2 * q] += a * folded_s;
                sums[2 * q + 1] += b * folded_d;
            }
        }

        // Four sums at a time: their halves summed, then neighbouring lanes twice.
        const Quad first = reduced (sums);      // A1 B1 A2 B2
        const Quad second = reduced (sums + 4); // A3 B3 A4 B4
        const float a[numPairs] = { first[0], first[2], second[0], second[2] };
        const float b[numPairs] = { first[1], first[3], second[1], second[3] };
        for (int q = 0; q < numPairs; ++q)
        {
            const int p = q + 1;
            points[p] = (a[q] + b[q]) * 0.5f;
            if (p != P - p)
                points[P - p] = (a[q] - b[q]) * 0.5f;
        }
    }

    static Quad reduced (const Lanes* group) noexcept
    {
        return pairsSummed (pairsSummed (halvesSummed (group[0]), halvesSummed (group[1])),
                            pairsSummed (halvesSummed (group[2]), halvesSummed (group[3])));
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

    /** The modified Bessel function of order 0, by its power series. Construction only. */
    static double besselI0 (double x) noexcept
    {
        double sum = 1.0, term = 1.0;
        for (int k = 1; k < 40; ++k)
        {
            term *= (x / (2.0 * k)) * (x / (2.0 * k));
            sum += term;
        }
        return sum;
    }

    std::array<FoldedTaps, (std::size_t) (P / 2)> folded {};
    std::array<std::array<float, (std::size_t) (2 * numTaps)>, (std::size_t) C> history {};
    int position = 0;
};
