#include "TruePeakMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Kaiser window shape: about -80 dB side lobes, which keeps the ripple of the
// interpolated points far below the 0.01 dB the readings need; over 256 taps the
// transition band ends close to half the sample rate.
constexpr double kaiserBeta = 8.0;

double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}
} // namespace

TruePeakMeter::TruePeakMeter (int numChannels) : channels ((size_t) numChannels)
{
    constexpr double pi = 3.141592653589793;
    constexpr int centre = numTaps / 2;
    for (int p = 0; p < pointsPerSample; ++p)
    {
        // Point p lies p/pointsPerSample of a sample after the input `centre` samples back.
        std::array<double, numTaps> taps {};
        double sum = 0.0;
        for (int k = 0; k < numTaps; ++k)
        {
            const double d = (double) (k - centre) + (double) p / pointsPerSample;
            const double sinc = d == 0.0 ? 1.0 : std::sin (pi * d) / (pi * d);
            const double r = d / (double) centre;
            const double window =
                std::abs (r) < 1.0 ? besselI0 (kaiserBeta * std::sqrt (1.0 - r * r)) / besselI0 (kaiserBeta) : 0.0;
            taps[(size_t) k] = sinc * window;
            sum += taps[(size_t) k];
        }
        // Unit gain at DC for every point, so a steady level reads the same at each.
        for (int k = 0; k < numTaps; ++k)
            coefficients[(size_t) k][(size_t) p] = (float) (taps[(size_t) k] / sum);
    }
}

void TruePeakMeter::push (int channel, float sample)
{
    auto& c = channels[(size_t) channel];
    c.position = (c.position == 0 ? numTaps : c.position) - 1;
    // Each sample is stored twice so the newest numTaps are contiguous, newest first.
    c.history[(size_t) c.position] = sample;
    c.history[(size_t) (c.position + numTaps)] = sample;
    const float* x = c.history.data() + c.position;

    // Phases in the inner loop: independent sums the compiler vectorises,
    // kept in two sets (even and odd taps) so the additions do not wait on each other.
    std::array<float, pointsPerSample> even {}, odd {};
    for (int k = 0; k < numTaps; k += 2)
    {
        const float x0 = x[k], x1 = x[k + 1];
        const auto& row0 = coefficients[(size_t) k];
        const auto& row1 = coefficients[(size_t) k + 1];
        for (int p = 0; p < pointsPerSample; ++p)
        {
            even[(size_t) p] += row0[(size_t) p] * x0;
            odd[(size_t) p] += row1[(size_t) p] * x1;
        }
    }
    std::array<float, pointsPerSample> points {};
    for (int p = 0; p < pointsPerSample; ++p)
        points[(size_t) p] = even[(size_t) p] + odd[(size_t) p];
    // Three neighbouring points around a local maximum of the magnitude sit on a
    // near-parabolic arc: its vertex is the peak between them. The vertex is kept
    // within 1 % of the middle point so a sharp corner cannot make one up.
    for (float v : points)
    {
        const float a = std::abs (c.before), b = std::abs (c.last), now = std::abs (v);
        if (b >= a && b >= now)
        {
            const float curvature = 2.0f * b - a - now;
            const float top = curvature > 0.0f ? b + (a - now) * (a - now) / (8.0f * curvature) : b;
            c.peak = std::max (c.peak, std::min (top, b * 1.01f));
        }
        c.peak = std::max (c.peak, now);
        c.before = c.last;
        c.last = v;
    }
}

void TruePeakMeter::addSamples (int channel, const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        push (channel, samples[i]);
}

void TruePeakMeter::finish()
{
    for (int c = 0; c < (int) channels.size(); ++c)
        for (int i = 0; i < numTaps; ++i)
            push (c, 0.0f);
}

double TruePeakMeter::getPeak() const noexcept
{
    float peak = 0.0f;
    for (auto& c : channels)
        peak = std::max (peak, c.peak);
    return peak;
}
