#include "TruePeakMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void TruePeakMeter::PlanDeleter::operator() (fftwf_plan plan) const noexcept
{
    fftwf_destroy_plan (plan);
}

TruePeakMeter::TruePeakMeter (int numChannels) : channels ((size_t) numChannels)
{
    for (auto& c : channels)
        c.window.assign ((size_t) windowLength, 0.0f);
    samples.reset (fftwf_alloc_real ((size_t) windowLength));
    points.reset (fftwf_alloc_real ((size_t) upsampledLength));
    spectrum.reset (fftwf_alloc_complex ((size_t) upsampledLength / 2 + 1));

    // The hosted plug-ins plan in this process too, on threads of their own: FFTW's own
    // planner lock keeps the two apart. Estimated plans give the same result every run.
    fftwf_make_planner_thread_safe();
    forward.reset (fftwf_plan_dft_r2c_1d (windowLength, samples.get(), spectrum.get(), FFTW_ESTIMATE));
    inverse.reset (fftwf_plan_dft_c2r_1d (upsampledLength, spectrum.get(), points.get(), FFTW_ESTIMATE));
}

TruePeakMeter::~TruePeakMeter() = default;

void TruePeakMeter::addSamples (int channel, const float* input, int numSamples)
{
    auto& c = channels[(size_t) channel];
    for (int i = 0; i < numSamples;)
    {
        const int n = std::min (numSamples - i, windowLength - c.filled);
        std::copy (input + i, input + i + n, c.window.begin() + c.filled);
        c.filled += n;
        c.pushed += n;
        i += n;
        if (c.filled == windowLength)
            readChunk (c);
    }
}

void TruePeakMeter::finish()
{
    // Silence after the end, until every chunk that reaches the end is read.
    const std::vector<float> silence ((size_t) chunkLength, 0.0f);
    for (int index = 0; index < (int) channels.size(); ++index)
    {
        const auto end = channels[(size_t) index].pushed + reach;
        while (channels[(size_t) index].centreEnd < end)
            addSamples (index, silence.data(), chunkLength);
    }
}

void TruePeakMeter::readChunk (Channel& c)
{
    std::copy (c.window.begin(), c.window.end(), samples.get());
    fftwf_execute (forward.get());

    // Zeros above the window's half sample rate make the inverse transform 8 times as
    // long the interpolation; the component at half the sample rate is split between
    // its two images, as a real signal's must be.
    auto* bins = spectrum.get();
    constexpr int half = windowLength / 2;
    bins[half][0] *= 0.5f;
    bins[half][1] = 0.0f;
    std::memset (bins + half + 1, 0, sizeof (fftwf_complex) * (size_t) (upsampledLength / 2 - half));
    fftwf_execute (inverse.get());

    // The chunk's points only; the reach on either side is there so they are right.
    const float* y = points.get();
    const float scale = 1.0f / (float) windowLength;
    float peak = 0.0f;
    for (int k = pointsPerSample * reach; k < pointsPerSample * (reach + chunkLength); ++k)
    {
        const float before = std::abs (y[k - 1]), middle = std::abs (y[k]), after = std::abs (y[k + 1]);
        peak = std::max (peak, middle);
        // Three points around a local maximum of the magnitude sit on a near-parabolic
        // arc: its vertex is the peak between them, never more than 2 % above the middle
        // point, so that a sharp corner (a sign change) cannot make one up.
        if (middle >= before && middle >= after)
        {
            const float curvature = 2.0f * middle - before - after;
            if (curvature > 0.0f)
                peak =
                    std::max (peak, std::min (middle + (before - after) * (before - after) / (8.0f * curvature), middle * 1.02f));
        }
    }
    c.peak = std::max (c.peak, (double) (peak * scale));

    // The next chunk follows this one; what it needs before it is kept.
    std::copy (c.window.begin() + chunkLength, c.window.end(), c.window.begin());
    c.filled = windowLength - chunkLength;
    c.centreEnd += chunkLength;
}

double TruePeakMeter::getPeak() const noexcept
{
    double peak = 0.0;
    for (auto& c : channels)
        peak = std::max (peak, c.peak);
    return peak;
}
