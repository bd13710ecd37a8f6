#include "dsp/filterbank/AlignedBuffer.h"
#include "dsp/filterbank/PairedInverseFft.h"
#include "dsp/filterbank/RealFft.h"

#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

// Both outputs of one paired transform are circular convolutions worked out directly in
// double precision: of one signal with two kernels (two bands of one lane), and of two
// signals with one kernel (one band of two lanes); at a size planned as one complex
// transform, at the size that takes the radix-2 step, and above it, where each output has
// a real transform of its own.
TEST (PairedInverseFft, BothOutputsAreCircularConvolutionsOfTheirSignalsWithTheirKernels)
{
    for (int n : { 64, 4096, 8192 })
        for (const bool twoSignals : { false, true })
        {
            SCOPED_TRACE (testing::Message() << n << (twoSignals ? ", two signals" : ", two kernels"));
            RealFft fft (n);
            PairedInverseFft paired (n);
            const auto size = (std::size_t) n;
            AlignedBuffer time (size), x (size + 2), y (size + 2), kernelA (size + 2), kernelB (size + 2), real (size + 2),
                imag (size + 2), outA (size), outB (size);

            const auto signalA = dsptest::testSignal (n, 3), signalB = dsptest::testSignal (n, 6);
            const auto a = dsptest::testSignal (n, 4), b = dsptest::testSignal (n, 5);
            const auto transform = [&] (const std::vector<float>& values, AlignedBuffer& spectrum) {
                for (std::size_t i = 0; i < size; ++i)
                    time[i] = values[i];
                fft.forward (time.get(), spectrum.get());
            };
            transform (signalA, x);
            transform (signalB, y);
            transform (a, kernelA);
            transform (b, kernelB);

            // Whatever the scratch held before is overwritten.
            for (std::size_t i = 0; i < size; ++i)
                real[i] = imag[i] = 5.0f;
            const float scale = 1.0f / (float) n;
            if (twoSignals)
                paired.combineSignals (x.get(), y.get(), kernelA.get(), scale, real.get(), imag.get());
            else
                paired.combine (x.get(), kernelA.get(), kernelB.get(), scale, real.get(), imag.get());
            paired.backward (real.get(), imag.get(), outA.get(), outB.get());

            const auto& secondSignal = twoSignals ? signalB : signalA;
            const auto& secondKernel = twoSignals ? a : b;
            double largestError = 0.0;
            for (int t = 0; t < n; ++t)
            {
                double expectedA = 0.0, expectedB = 0.0;
                for (int m = 0; m < n; ++m)
                {
                    const auto lag = (std::size_t) ((t - m + n) % n);
                    expectedA += (double) signalA[(std::size_t) m] * a[lag];
                    expectedB += (double) secondSignal[(std::size_t) m] * secondKernel[lag];
                }
                largestError = std::max (
                    { largestError, std::abs (outA[(std::size_t) t] - expectedA), std::abs (outB[(std::size_t) t] - expectedB) });
            }
            // Single-precision rounding over n-point sums of unit-sized terms.
            EXPECT_LT (largestError, 1e-6 * n);
        }
}

// Beyond the paired sizes a pair is two real transforms, so a band's block is bit for bit
// the one the bank's unpaired path makes: a lane's values do not depend on its partner.
TEST (PairedInverseFft, BeyondThePairedSizesEachOutputIsTheUnpairedTransformBitForBit)
{
    const int n = 8192;
    const auto size = (std::size_t) n;
    RealFft fft (n);
    PairedInverseFft paired (n);
    AlignedBuffer time (size), x (size + 2), kernelA (size + 2), kernelB (size + 2), real (size + 2), imag (size + 2),
        outA (size), outB (size), product (size + 2), alone (size);
    const auto signal = dsptest::testSignal (n, 8), a = dsptest::testSignal (n, 9), b = dsptest::testSignal (n, 10);
    for (const auto& [values, spectrum] : { std::pair { &signal, &x }, std::pair { &a, &kernelA }, std::pair { &b, &kernelB } })
    {
        std::copy (values->begin(), values->end(), time.get());
        fft.forward (time.get(), spectrum->get());
    }

    const float scale = 1.0f / (float) n;
    paired.combine (x.get(), kernelA.get(), kernelB.get(), scale, real.get(), imag.get());
    paired.backward (real.get(), imag.get(), outA.get(), outB.get());

    for (const auto& [kernel, out] : { std::pair { &kernelA, &outA }, std::pair { &kernelB, &outB } })
    {
        RealFft::multiply (x.get(), kernel->get(), product.get(), n + 2, scale);
        fft.backward (product.get(), alone.get());
        EXPECT_TRUE (std::equal (alone.get(), alone.get() + n, out->get()));
    }
}
