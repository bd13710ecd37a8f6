#include "dsp/filterbank/AlignedBuffer.h"
#include "dsp/filterbank/PairedInverseFft.h"
#include "dsp/filterbank/RealFft.h"

#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Both outputs of one paired transform are the circular convolutions of the signal with
// their own kernels, worked out directly in double precision: at a size planned as one
// complex transform, at the first size that takes the radix-2 step, and at one above it.
TEST (PairedInverseFft, BothOutputsAreCircularConvolutionsOfTheSignalWithTheirKernels)
{
    for (int n : { 64, 4096, 8192 })
    {
        SCOPED_TRACE (n);
        RealFft fft (n);
        PairedInverseFft paired (n);
        const auto size = (std::size_t) n;
        AlignedBuffer time (size), x (size + 2), kernelA (size + 2), kernelB (size + 2), real (size), imag (size), outA (size),
            outB (size);

        const auto signal = dsptest::testSignal (n, 3), a = dsptest::testSignal (n, 4), b = dsptest::testSignal (n, 5);
        const auto transform = [&] (const std::vector<float>& values, AlignedBuffer& spectrum) {
            for (std::size_t i = 0; i < size; ++i)
                time[i] = values[i];
            fft.forward (time.get(), spectrum.get());
        };
        transform (signal, x);
        transform (a, kernelA);
        transform (b, kernelB);

        // Whatever the scratch held before is overwritten.
        for (std::size_t i = 0; i < size; ++i)
            real[i] = imag[i] = 5.0f;
        const float scale = 1.0f / (float) n;
        paired.combine (x.get(), kernelA.get(), kernelB.get(), scale, real.get(), imag.get());
        paired.backward (real.get(), imag.get(), outA.get(), outB.get());

        double largestError = 0.0;
        for (int t = 0; t < n; ++t)
        {
            double expectedA = 0.0, expectedB = 0.0;
            for (int m = 0; m < n; ++m)
            {
                const auto lag = (std::size_t) ((t - m + n) % n);
                expectedA += (double) signal[(std::size_t) m] * a[lag];
                expectedB += (double) signal[(std::size_t) m] * b[lag];
            }
            largestError = std::max (
                { largestError, std::abs (outA[(std::size_t) t] - expectedA), std::abs (outB[(std::size_t) t] - expectedB) });
        }
        // Single-precision rounding over n-point sums of unit-sized terms.
        EXPECT_LT (largestError, 1e-6 * n);
    }
}
