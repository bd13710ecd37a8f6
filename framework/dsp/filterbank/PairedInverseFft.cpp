#include "PairedInverseFft.h"

#include "CpuTargetClones.h"
#include "FftPlanShapes.h"
#include "FftWisdom.h"
#include "RealFft.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

namespace
{
// The largest complex transform planned directly; the next size takes one radix-2 step
// over two of them. Beyond that FFTW's split complex plans are slower than two real inverse
// transforms of the full size (measured plans at 8192 points: two of 4096 about 2 × 10 µs,
// one real inverse 7 µs), so there each product gets a real transform of its own.
constexpr int largestDirectSize = 2048;
static_assert (PairedInverseFft::largestPairedSize == 2 * largestDirectSize, "pairs end one radix-2 step past direct plans");

// Eight bins at a time, real and imaginary parts apart.
typedef float Vector8 __attribute__ ((vector_size (8 * sizeof (float))));
typedef float Vector4 __attribute__ ((vector_size (4 * sizeof (float))));

struct Split
{
    Vector8 real, imag;
};

// Bins m … m + 7 of a spectrum in the internal layout.
[[gnu::always_inline]] inline Split loadBins (const float* spectrum, int m) noexcept
{
    Vector8 low, high;
    std::memcpy (&low, spectrum + 2 * m, sizeof (Vector8));
    std::memcpy (&high, spectrum + 2 * m + 8, sizeof (Vector8));
    return { __builtin_shufflevector (low, high, 0, 2, 4, 6, 8, 10, 12, 14),
             __builtin_shufflevector (low, high, 1, 3, 5, 7, 9, 11, 13, 15) };
}

// As RealFft::multiply, bin by bin: +0 plus the scaled complex product.
[[gnu::always_inline]] inline Split product (const Split& x, const Split& k, float scale) noexcept
{
    return { 0.0f + (x.real * k.real - x.imag * k.imag) * scale, 0.0f + (x.real * k.imag + x.imag * k.real) * scale };
}

// Lanes 1 … 7 of v, then lane 0 of next: the block one bin on.
#define ORVANE_SHIFTED_BY_ONE(v, next) __builtin_shufflevector (v, next, 1, 2, 3, 4, 5, 6, 7, 8)

// Eight values of the complex spectrum for positions p … p + 7 (p a multiple of eight):
// as they stand, or with the radix-2 step even positions into the first half and odd
// ones into the second.
template <bool radix>
[[gnu::always_inline]] inline void store (float* spectrum, int halfSize, int p, const Vector8& values) noexcept
{
    if constexpr (radix)
    {
        const Vector4 even = __builtin_shufflevector (values, values, 0, 2, 4, 6);
        const Vector4 odd = __builtin_shufflevector (values, values, 1, 3, 5, 7);
        std::memcpy (spectrum + p / 2, &even, sizeof (Vector4));
        std::memcpy (spectrum + halfSize + p / 2, &odd, sizeof (Vector4));
    }
    else
    {
        std::memcpy (spectrum + p, &values, sizeof (Vector8));
    }
}

// Ya = xA × kernelA and Yb = xB × kernelB; with oneSignal xB is xA, and its bins are loaded
// once for both products.
template <bool radix, bool oneSignal>
[[gnu::always_inline]] inline void combineBins (const float* xA, const float* kernelA, const float* xB, const float* kernelB,
                                                float scale, float* real, float* imag, int n) noexcept
{
    const int half = n / 2;
    // With Ya and Yb the two products, bin m < n / 2 of the complex spectrum is Ya + jYb and
    // bin n − m is conj (Ya) + j conj (Yb). Blocks of eight bins from m = 8q give the first;
    // bins 8q + 1 … 8q + 8, the block shifted by one into the next, give bins
    // n − 8q − 8 … n − 8q − 1, reversed, of the second, so that every store is a whole
    // aligned vector and every product is formed once.
    Split a = product (loadBins (xA, 0), loadBins (kernelA, 0), scale);
    Split b = product (loadBins (xB, 0), loadBins (kernelB, 0), scale);
    for (int m = 0; m < half; m += 8)
    {
        Split nextA {}, nextB {};
        if (m + 8 < half)
        {
            const Split xa = loadBins (xA, m + 8);
            const Split xb = oneSignal ? xa : loadBins (xB, m + 8);
            nextA = product (xa, loadBins (kernelA, m + 8), scale);
            nextB = product (xb, loadBins (kernelB, m + 8), scale);
        }
        else
        {
            // The Nyquist bin, the last one, is real.
            nextA.real[0] = 0.0f + (xA[n] * kernelA[n] - xA[n + 1] * kernelA[n + 1]) * scale;
            nextB.real[0] = 0.0f + (xB[n] * kernelB[n] - xB[n + 1] * kernelB[n + 1]) * scale;
        }

        store<radix> (real, half, m, a.real - b.imag);
        store<radix> (imag, half, m, a.imag + b.real);

        const Vector8 mirrorReal = ORVANE_SHIFTED_BY_ONE (a.real, nextA.real) + ORVANE_SHIFTED_BY_ONE (b.imag, nextB.imag);
        const Vector8 mirrorImag = ORVANE_SHIFTED_BY_ONE (b.real, nextB.real) - ORVANE_SHIFTED_BY_ONE (a.imag, nextA.imag);
        store<radix> (real, half, n - m - 8, __builtin_shufflevector (mirrorReal, mirrorReal, 7, 6, 5, 4, 3, 2, 1, 0));
        store<radix> (imag, half, n - m - 8, __builtin_shufflevector (mirrorImag, mirrorImag, 7, 6, 5, 4, 3, 2, 1, 0));
        a = nextA;
        b = nextB;
    }

    // DC and Nyquist: a real inverse transform reads their real parts only.
    for (const int m : { 0, half })
    {
        const int p = radix ? m / 2 : m;
        real[p] = 0.0f + (xA[2 * m] * kernelA[2 * m] - xA[2 * m + 1] * kernelA[2 * m + 1]) * scale;
        imag[p] = 0.0f + (xB[2 * m] * kernelB[2 * m] - xB[2 * m + 1] * kernelB[2 * m + 1]) * scale;
    }
}

// With E and O the inverse transforms of the even and the odd bins, in place:
// z[t] = E[t] + w^t O[t] and z[t + h] = E[t] − w^t O[t]. Eight points at a time, written
// out as vectors since the compiler leaves this loop of four streams scalar.
ORVANE_AVX2_CLONES void radixStep (float* outA, float* outB, const float* twiddleReal, const float* twiddleImag, int h) noexcept
{
    const auto load = [] (const float* p, Vector8& v) noexcept { std::memcpy (&v, p, sizeof (Vector8)); };
    const auto put = [] (float* p, const Vector8& v) noexcept { std::memcpy (p, &v, sizeof (Vector8)); };
    for (int t = 0; t < h; t += 8)
    {
        Vector8 er, ei, orr, oi, wr, wi;
        load (outA + t, er);
        load (outB + t, ei);
        load (outA + t + h, orr);
        load (outB + t + h, oi);
        load (twiddleReal + t, wr);
        load (twiddleImag + t, wi);
        const Vector8 pr = wr * orr - wi * oi;
        const Vector8 pi = wr * oi + wi * orr;
        put (outA + t, er + pr);
        put (outB + t, ei + pi);
        put (outA + t + h, er - pr);
        put (outB + t + h, ei - pi);
    }
}
} // namespace

PairedInverseFft::PairedInverseFft (int fftSize)
    : size (fftSize), paired (pairsTransformsOf (fftSize)), planSize (fftSize > largestDirectSize ? fftSize / 2 : fftSize)
{
    if (! paired)
    {
        plan = FftWisdom::plan (FftPlanShapes::realBackward, size);
        if (plan == nullptr)
            throw std::bad_alloc();
        return;
    }

    if (planSize < size)
    {
        twiddleReal.allocate ((std::size_t) planSize);
        twiddleImag.allocate ((std::size_t) planSize);
        const double step = 2.0 * 3.14159265358979323846 / (double) size;
        for (int t = 0; t < planSize; ++t)
        {
            twiddleReal[(std::size_t) t] = (float) std::cos (step * t);
            twiddleImag[(std::size_t) t] = (float) std::sin (step * t);
        }
    }

    // A forward plan over split arrays: called with the real and imaginary parts swapped
    // on both sides, it is the inverse transform.
    plan = FftWisdom::plan (FftPlanShapes::splitComplex, planSize);
    if (plan == nullptr)
        throw std::bad_alloc();
}

PairedInverseFft::~PairedInverseFft()
{
    destroyPlans();
}

void PairedInverseFft::destroyPlans() noexcept
{
    FftWisdom::destroy (plan);
    plan = nullptr;
}

// Inlined into each caller's clones, so that each keeps its own vector code.
template <bool oneSignal>
[[gnu::always_inline]] inline void PairedInverseFft::combineProducts (const float* xA, const float* kernelA, const float* xB,
                                                                      const float* kernelB, float scale, float* real,
                                                                      float* imag) const noexcept
{
    if (! paired)
    {
        RealFft::multiply (xA, kernelA, real, size + 2, scale);
        RealFft::multiply (xB, kernelB, imag, size + 2, scale);
    }
    else if (planSize < size)
        combineBins<true, oneSignal> (xA, kernelA, xB, kernelB, scale, real, imag, size);
    else
        combineBins<false, oneSignal> (xA, kernelA, xB, kernelB, scale, real, imag, size);
}

ORVANE_AVX2_CLONES void PairedInverseFft::combine (const float* x, const float* kernelA, const float* kernelB, float scale,
                                                   float* real, float* imag) const noexcept
{
    combineProducts<true> (x, kernelA, x, kernelB, scale, real, imag);
}

ORVANE_AVX2_CLONES void PairedInverseFft::combineSignals (const float* xA, const float* xB, const float* kernel, float scale,
                                                          float* real, float* imag) const noexcept
{
    combineProducts<false> (xA, kernel, xB, kernel, scale, real, imag);
}

void PairedInverseFft::backward (float* real, float* imag, float* outA, float* outB) const noexcept
{
    const auto p = static_cast<fftwf_plan> (plan);
    if (! paired)
    {
        fftwf_execute_dft_c2r (p, reinterpret_cast<fftwf_complex*> (real), outA);
        fftwf_execute_dft_c2r (p, reinterpret_cast<fftwf_complex*> (imag), outB);
        return;
    }

    fftwf_execute_split_dft (p, imag, real, outB, outA);
    if (planSize == size)
        return;

    const int h = planSize;
    fftwf_execute_split_dft (p, imag + h, real + h, outB + h, outA + h);
    radixStep (outA, outB, twiddleReal.get(), twiddleImag.get(), h);
}
