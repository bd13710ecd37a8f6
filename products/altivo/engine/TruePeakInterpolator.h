#pragma once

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
            std::array<double, (std::size_t)numTaps> taps{};
            double sum = 0.0;
            for (int k = 0; k < numTaps; ++k)
            {
                // Tap k weighs the input k samples older than the newest one.
                const double tau = (double)(futureLength - k) - (double)p / P;
                const double s = tau == 0.0 ? 1.0 : std::sin (pi * tau) / (pi * tau);
                taps[(std::size_t)k] = s;
                sum += s;
            }
            // Unit gain at DC for every phase, so a steady level reads the same at each.
            for (int k = 0; k < numTaps; ++k)
                table[(std::size_t)p][(std::size_t)k] = (float)(taps[(std::size_t)k] / sum);
        }
    }

    /** Takes one sample per channel and writes P interpolated values per channel, oldest
        first. Audio thread. */
    void push (const float* frame, std::array<std::array<float, (std::size_t)P>, (std::size_t)C>& out) noexcept
    {
        position = (position == 0 ? numTaps : position) - 1;
        for (int c = 0; c < C; ++c)
        {
            // Each sample is written twice so the newest numTaps values are always
            // contiguous, newest first.
            auto& h = history[(std::size_t)c];
            h[(std::size_t)position] = frame[c];
            h[(std::size_t)(position + numTaps)] = frame[c];
            const float* x = h.data() + position;
            for (int p = 0; p < P; ++p)
                out[(std::size_t)c][(std::size_t)p] = dot (table[(std::size_t)p].data(), x);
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

    // Eight partial sums, so the compiler can keep them in one vector register.
    static float dot (const float* a, const float* b) noexcept
    {
        float lanes[8]{};
        for (int k = 0; k < numTaps; k += 8)
            for (int j = 0; j < 8; ++j)
                lanes[j] += a[k + j] * b[k + j];
        return ((lanes[0] + lanes[4]) + (lanes[1] + lanes[5])) + ((lanes[2] + lanes[6]) + (lanes[3] + lanes[7]));
    }

    std::array<std::array<float, (std::size_t)numTaps>, (std::size_t)P> table{};
    std::array<std::array<float, (std::size_t)(2 * numTaps)>, (std::size_t)C> history{};
    int position = 0;
};
