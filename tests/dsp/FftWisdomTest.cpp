#include "dsp/filterbank/AlignedBuffer.h"
#include "dsp/filterbank/FftPlanShapes.h"
#include "dsp/filterbank/FftWisdom.h"
#include "dsp/filterbank/RealFft.h"

#include "DspTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The built-in wisdom must hold every transform the filter bank plans (frame lengths of 64
// to 16384 points, their halves, and the split transforms of the paired inverse up to
// 2048 points): a size
// missing from it would be planned without measurements and run at half the speed.
// Written again by tools/make-fft-wisdom.sh whenever FftPlanShapes changes.
TEST (FftWisdom, BuiltInWisdomHoldsEveryTransformTheFilterBankPlans)
{
    ASSERT_TRUE (FftWisdom::builtInWisdomTaken());

    struct Shape
    {
        void* (*plan) (int, unsigned);
        const char* name;
        int largest;
    };
    for (const Shape& shape : { Shape { FftPlanShapes::realForward, "real forward", 16384 },
                                Shape { FftPlanShapes::realBackward, "real inverse", 16384 },
                                Shape { FftPlanShapes::splitComplex, "split complex", 2048 } })
        for (int size = 32; size <= shape.largest; size *= 2)
        {
            void* plan = FftWisdom::planFromWisdomOnly (shape.plan, size);
            EXPECT_NE (plan, nullptr) << shape.name << ", " << size << " points";
            FftWisdom::destroy (plan);
        }
}

// The measured plans differ from the estimated ones above all at long frames, so these
// sizes are checked against a direct transform in double precision: a handful of bins
// (every bin would take seconds at 16384 points), the input left as it was, and the inverse
// giving back size × the signal.
TEST (FftWisdom, MeasuredPlansOfLongFramesTransformExactlyAndKeepTheirInput)
{
    for (int n : { 2048, 4096, 8192, 16384 })
    {
        SCOPED_TRACE (n);
        RealFft fft (n);
        AlignedBuffer input ((std::size_t) n), kept ((std::size_t) n), spectrum ((std::size_t) n + 2), back ((std::size_t) n);
        const auto x = dsptest::testSignal (n, 11);
        std::memcpy (input.get(), x.data(), sizeof (float) * (std::size_t) n);
        std::memcpy (kept.get(), x.data(), sizeof (float) * (std::size_t) n);

        fft.forward (input.get(), spectrum.get());
        EXPECT_EQ (std::memcmp (input.get(), kept.get(), sizeof (float) * (std::size_t) n), 0);

        for (int k : { 0, 1, 7, n / 8 + 3, n / 2 - 1, n / 2 })
        {
            double re = 0.0, im = 0.0;
            for (int t = 0; t < n; ++t)
            {
                const double phase = 2.0 * dsptest::pi * (double) ((long long) k * t % n) / n;
                re += x[(std::size_t) t] * std::cos (phase);
                im -= x[(std::size_t) t] * std::sin (phase);
            }
            const double scale = std::sqrt ((double) n);
            EXPECT_NEAR (spectrum[(std::size_t) (2 * k)], re, 2.0e-5 * scale * std::log2 ((double) n)) << "bin " << k;
            EXPECT_NEAR (spectrum[(std::size_t) (2 * k + 1)], im, 2.0e-5 * scale * std::log2 ((double) n)) << "bin " << k;
        }

        fft.backward (spectrum.get(), back.get());
        for (int t = 0; t < n; ++t)
            ASSERT_NEAR (back[(std::size_t) t] / (float) n, x[(std::size_t) t], 1.0e-5f) << "sample " << t;
    }
}
