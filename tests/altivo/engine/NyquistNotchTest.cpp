#include <gtest/gtest.h>

#include "NyquistNotch.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

/** The notch's gain for a steady tone, in dB: the RMS of its output over the input's,
    both measured over whole periods after the filter has settled. */
double toneGainDb (double cyclesPerSample)
{
    NyquistNotch notch;
    const int settle = 20000, measured = 200000;
    double in = 0.0, out = 0.0;
    for (int i = 0; i < settle + measured; ++i)
    {
        const float x = (float) std::sin (twoPi * cyclesPerSample * i + 0.4);
        const auto y = notch.process ({ x, -x });
        if (i >= settle)
        {
            in += (double) x * x;
            out += (double) y[0] * y[0];
            EXPECT_FLOAT_EQ (y[1], -y[0]);
        }
    }
    return 10.0 * std::log10 (out / in);
}
} // namespace

// The notch before the true-peak stage may change nothing anyone hears: up to 0.45 of the
// rate (20 kHz at 44.1 kHz) a tone keeps its level, while content within a few hertz of
// Nyquist at any rate, which no finite interpolator reads between the samples, is gone.
TEST (NyquistNotch, LeavesTheBandAsItWasAndTakesOutWhatLiesRightAtNyquist)
{
    for (double f : { 0.001, 0.1, 0.25, 0.4, 0.45 })
    {
        SCOPED_TRACE (f);
        EXPECT_NEAR (toneGainDb (f), 0.0, 0.006);
    }
    // 3 Hz under Nyquist at 44.1 kHz (27 dB down) and at 192 kHz (40 dB down).
    for (double f : { 0.5 - 3.0 / 44100.0, 0.5 - 3.0 / 192000.0 })
    {
        SCOPED_TRACE (f);
        EXPECT_LT (toneGainDb (f), -25.0);
    }
}
