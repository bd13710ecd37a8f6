#pragma once

#include <array>
#include <cstddef>

/** A first-order notch at Nyquist for two channels: (1 + z^-1) / (1 + r z^-1), scaled to
    unit gain at DC. It is 3 dB down 0.0016 of the rate under Nyquist (70 Hz under it at
    44.1 kHz) and 27 dB down 3 Hz under it at 44.1 kHz, more at higher rates, and leaves
    the rest of the band as it was: -0.005 dB and 2 degrees at 0.45 of the rate (20 kHz
    at 44.1 kHz), less below.

    Why the true-peak stage needs it: a clipper driven by sines high in the band puts
    intermodulation right at Nyquist (0.45 + 0.43 - 0.38 of the rate), swaying slowly in
    phase with the tones' fades. Turned about Nyquist that content is a tone of a few
    hertz whose in-phase part falls on the samples and whose quadrature part peaks
    between them; no interpolator of finite length reads the quadrature part once its
    period is far longer than the interpolator's reach, nor can any level follower know
    it within the look-ahead. That close to Nyquist (above 21.9 kHz at every rate) the
    band is inaudible, so it is taken out before the detector rather than guessed at
    with a margin held long enough to cover it, which would hold every noisy master
    down after each burst as well.

    process() runs on the audio thread without allocating. */
class NyquistNotch
{
public:
    using Frame = std::array<float, 2>;

    /** One frame in, the notched frame out. Audio thread. */
    Frame process (const Frame& x) noexcept
    {
        Frame y;
        for (std::size_t c = 0; c < 2; ++c)
        {
            const float v = gain * (x[c] + previousInput[c]) - poleRadius * previousOutput[c];
            previousInput[c] = x[c];
            previousOutput[c] = v;
            y[c] = v;
        }
        return y;
    }

    /** Clears the filter. Audio thread. */
    void reset() noexcept
    {
        previousInput = {};
        previousOutput = {};
    }

private:
    static constexpr float poleRadius = 0.99f;
    static constexpr float gain = (1.0f + poleRadius) * 0.5f;

    Frame previousInput {}, previousOutput {};
};
