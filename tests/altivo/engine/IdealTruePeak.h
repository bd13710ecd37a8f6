#pragma once

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

/** The band-limited reconstruction of a whole signal, read between its samples: the
    signal's spectrum zero-padded to 16 times its length and transformed back, with the
    top of every peak taken from the parabola through the three points around it (16
    points per sample alone read a peak near Nyquist up to 0.04 dB low; the parabola
    leaves well under 0.001 dB). This is the ideal interpolator, the one any finite
    detector approximates, so it needs no allowance of its own.

    The transform treats the signal as periodic: give it a signal that starts and ends in
    silence (a tail of zeros past the latency), or its ends ring. */
class IdealTruePeak
{
public:
    static constexpr int factor = 16;

    explicit IdealTruePeak (const std::vector<float>& x)
    {
        // Padded with silence to a length FFTW transforms quickly.
        size_t n = 1;
        while (n < x.size())
            n <<= 1;
        if (n / 4 * 3 >= x.size())
            n = n / 4 * 3;
        length = n;

        std::vector<double> in (n, 0.0);
        std::copy (x.begin(), x.end(), in.begin());
        const size_t big = n * factor;
        std::vector<fftw_complex> spectrum (big / 2 + 1);
        for (auto& bin : spectrum)
            bin[0] = bin[1] = 0.0;
        upsampled.assign (big, 0.0);

        fftw_plan forward = fftw_plan_dft_r2c_1d ((int) n, in.data(), spectrum.data(), FFTW_ESTIMATE);
        fftw_execute (forward);
        fftw_destroy_plan (forward);
        // The short transform's Nyquist bin stands for both +Nyquist and -Nyquist of
        // the long one: half of it goes to each.
        spectrum[n / 2][0] *= 0.5;
        spectrum[n / 2][1] *= 0.5;
        fftw_plan backward = fftw_plan_dft_c2r_1d ((int) big, spectrum.data(), upsampled.data(), FFTW_ESTIMATE);
        fftw_execute (backward);
        fftw_destroy_plan (backward);
        for (auto& v : upsampled)
            v /= (double) n;
    }

    /** Largest magnitude between sample from (inclusive) and sample to (exclusive). */
    double peakBetween (size_t from, size_t to) const
    {
        const size_t first = std::max<size_t> (from * factor, 1);
        const size_t last = std::min (to * factor, upsampled.size() - 1);
        double peak = 0.0;
        for (size_t i = first; i < last; ++i)
        {
            const double b = upsampled[i];
            const double sign = b < 0.0 ? -1.0 : 1.0;
            const double a = upsampled[i - 1] * sign, m = b * sign, d = upsampled[i + 1] * sign;
            peak = std::max (peak, m);
            const double curvature = 2.0 * m - a - d;
            if (m >= a && m >= d && curvature > 0.0)
                peak = std::max (peak, m + (d - a) * (d - a) / (8.0 * curvature));
        }
        return peak;
    }

    double peak() const { return peakBetween (0, length); }

private:
    size_t length = 0;
    std::vector<double> upsampled;
};
