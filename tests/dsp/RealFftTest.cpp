/*
 * Checks the real transform against sums worked out directly in double precision. The ordered
 * layout is compared bin by bin, the internal one only through the convolution it yields, so
 * nothing here depends on its order. Neither direction scales, so a forward and a backward pass
 * together multiply by the length. The last test pins the buffers' alignment and their zeroed
 * start.
 */
#include "dsp/filterbank/AlignedBuffer.h"
#include "dsp/filterbank/RealFft.h"

#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (RealFft, OrderedTransformsMatchANaiveDftAndRoundTripWithGainN)
{
    for (int n : { 32, 64, 256 })
    {
        SCOPED_TRACE (n);
        RealFft fft (n);
        AlignedBuffer input ((std::size_t) n), spectrum ((std::size_t) n), back ((std::size_t) n),
            work ((std::size_t) fft.getWorkSize());
        const auto x = dsptest::testSignal (n, 7);
        for (int i = 0; i < n; ++i)
            input[(std::size_t) i] = x[(std::size_t) i];

        fft.forwardOrdered (input.get(), spectrum.get(), work.get());

        for (int k = 0; k <= n / 2; ++k)
        {
            double re = 0.0, im = 0.0;
            for (int t = 0; t < n; ++t)
            {
                re += x[(std::size_t) t] * std::cos (2.0 * dsptest::pi * k * t / n);
                im -= x[(std::size_t) t] * std::sin (2.0 * dsptest::pi * k * t / n);
            }
            // Bins 0 and n / 2 of a real signal have no imaginary part, so they share the first
            // pair; for n = 32 that makes 2 values plus 15 complex bins, 32 floats in all.
            if (k == 0)
                EXPECT_NEAR (spectrum[0], re, 1e-4);
            else if (k == n / 2)
                EXPECT_NEAR (spectrum[1], re, 1e-4);
            else
            {
                EXPECT_NEAR (spectrum[(std::size_t) (2 * k)], re, 1e-4);
                EXPECT_NEAR (spectrum[(std::size_t) (2 * k + 1)], im, 1e-4);
            }
        }

        fft.backwardOrdered (spectrum.get(), back.get(), work.get());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR (back[(std::size_t) i], n * x[(std::size_t) i], 1e-3);
    }
}

TEST (RealFft, InternalLayoutProductIsCircularConvolution)
{
    constexpr int n = 64;
    RealFft fft (n);
    AlignedBuffer a (n), b (n), sa (n + 2), sb (n + 2), acc (n + 2), out (n);
    const auto x = dsptest::testSignal (n, 1), h = dsptest::testSignal (n, 2);
    for (int i = 0; i < n; ++i)
    {
        a[(std::size_t) i] = x[(std::size_t) i];
        b[(std::size_t) i] = h[(std::size_t) i];
    }
    fft.forward (a.get(), sa.get());
    fft.forward (b.get(), sb.get());
    for (std::size_t i = 0; i < n + 2; ++i)
        acc[i] = 7.0f; // whatever the product buffer held before is overwritten
    // The round trip's gain of 64 times the scale of 1/32 leaves 2, the factor expected below.
    RealFft::multiply (sa.get(), sb.get(), acc.get(), n + 2, 2.0f / n);
    fft.backward (acc.get(), out.get());

    for (int t = 0; t < n; ++t)
    {
        double expected = 0.0;
        for (int m = 0; m < n; ++m)
            expected += x[(std::size_t) m] * h[(std::size_t) ((t - m + n) % n)];
        EXPECT_NEAR (out[(std::size_t) t], 2.0 * expected, 1e-4);
    }
}

TEST (RealFft, BuffersAreSixtyFourByteAligned)
{
    // Sizes 1, 3 and 1000 do not fill whole 64-byte lines of 16 floats.
    for (std::size_t size : { 1u, 3u, 64u, 1000u })
    {
        AlignedBuffer buffer (size);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer.get()) % 64, 0u);
        for (std::size_t i = 0; i < size; ++i)
            EXPECT_EQ (buffer[i], 0.0f);
    }
}
