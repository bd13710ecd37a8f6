#pragma once

#include "dsp/filterbank/CpuTargetClones.h"

#include <array>
#include <cmath>
#include <cstddef>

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
            for (int p = 1; p < P; ++p)
                out[(std::size_t) c][(std::size_t) p] = dot (table[(std::size_t) p].data(), x);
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
    static_assert (numTaps % 8 == 0, "the dot product runs eight lanes");

    // Eight partial sums written out, so the compiler keeps them in vector registers
    // (and unoptimised builds stay quick enough for the sanitizer tests). On machines
    // with AVX2 the eight sums fit one register: the loader picks that build of the
    // function, which does the same operations per lane and gives the same values.
    ORVANE_AVX2_CLONES static float dot (const float* a, const float* b) noexcept
    {
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f, s5 = 0.0f, s6 = 0.0f, s7 = 0.0f;
        for (int k = 0; k < numTaps; k += 8, a += 8, b += 8)
        {
            s0 += a[0] * b[0];
            s1 += a[1] * b[1];
            s2 += a[2] * b[2];
            s3 += a[3] * b[3];
            s4 += a[4] * b[4];
            s5 += a[5] * b[5];
            s6 += a[6] * b[6];
            s7 += a[7] * b[7];
        }
        return ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7));
    }

    std::array<std::array<float, (std::size_t) numTaps>, (std::size_t) P> table {};
    std::array<std::array<float, (std::size_t) (2 * numTaps)>, (std::size_t) C> history {};
    int position = 0;
};
