#include "ResamplingLowPass.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

/** Modified Bessel function of the first kind, order 0, by its power series. */
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    const double quarterSquare = 0.25 * x * x;
    for (int k = 1; k < 200 && term > 1e-17 * sum; ++k)
    {
        term *= quarterSquare / ((double) k * (double) k);
        sum += term;
    }
    return sum;
}
} // namespace

std::vector<double> designResamplingLowPass (int factor, int halfSpan, double stopbandDb)
{
    const int order = 2 * halfSpan * factor;
    const double beta = stopbandDb > 50.0 ? 0.1102 * (stopbandDb - 8.7)
                                          : 0.5842 * std::pow (stopbandDb - 21.0, 0.4) + 0.07886 * (stopbandDb - 21.0);

    // Kaiser's estimate of the transition width (cycles per higher-rate sample) for this
    // order and attenuation; the cut-off sits half of it below the lower rate's half, so
    // the stop band starts right there.
    const double transition = (stopbandDb - 7.95) / (14.36 * order);
    const double cutoff = 0.5 / factor - 0.5 * transition;

    std::vector<double> taps ((size_t) order + 1);
    const double windowNorm = besselI0 (beta);
    double sum = 0.0;
    for (int n = 0; n <= order; ++n)
    {
        const double t = n - 0.5 * order;
        const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * t) / (pi * t);
        const double r = 2.0 * n / order - 1.0;
        const double window = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / windowNorm;
        taps[(size_t) n] = sinc * window;
        sum += taps[(size_t) n];
    }
    for (auto& tap : taps)
        tap /= sum;
    return taps;
}
