#include "RealFft.h"

#include "CpuTargetClones.h"
#include "FftPlanShapes.h"
#include "FftWisdom.h"

#include <fftw3.h>

#include <cstring>
#include <new>

RealFft::RealFft (int fftSize) : size (fftSize)
{
    // Planned for 64-byte aligned arrays and executed with the new-array calls on other
    // 64-byte aligned arrays, so FFTW's alignment assumptions always hold.
    forwardPlan = FftWisdom::plan (FftPlanShapes::realForward, size);
    backwardPlan = FftWisdom::plan (FftPlanShapes::realBackward, size);

    if (forwardPlan == nullptr || backwardPlan == nullptr)
    {
        destroyPlans();
        throw std::bad_alloc();
    }
}

RealFft::~RealFft()
{
    destroyPlans();
}

void RealFft::destroyPlans() noexcept
{
    FftWisdom::destroy (forwardPlan);
    FftWisdom::destroy (backwardPlan);
    forwardPlan = nullptr;
    backwardPlan = nullptr;
}

void RealFft::forward (const float* input, float* spectrum) const noexcept
{
    // The forward plans are made to leave their input as it was.
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (forwardPlan), const_cast<float*> (input),
                           reinterpret_cast<fftwf_complex*> (spectrum));
}

void RealFft::backward (float* spectrum, float* output) const noexcept
{
    fftwf_execute_dft_c2r (static_cast<fftwf_plan> (backwardPlan), reinterpret_cast<fftwf_complex*> (spectrum), output);
}

void RealFft::forwardOrdered (const float* input, float* output, float* work) const noexcept
{
    forward (input, work);
    const float nyquist = work[size];
    output[0] = work[0];
    // Bins 1 … size/2 − 1 keep their place: element 2k and 2k + 1 in both layouts.
    std::memmove (output + 2, work + 2, sizeof (float) * (std::size_t) (size - 2));
    output[1] = nyquist;
}

void RealFft::backwardOrdered (const float* input, float* output, float* work) const noexcept
{
    work[0] = input[0];
    work[1] = 0.0f;
    std::memmove (work + 2, input + 2, sizeof (float) * (std::size_t) (size - 2));
    work[size] = input[1];
    work[size + 1] = 0.0f;
    backward (work, output);
}

// Marked here only: callers reach the builds through the loader's choice.
ORVANE_AVX2_CLONES void RealFft::addScaled (const float* __restrict source, float scale, float* __restrict target,
                                            int numFloats) noexcept
{
    for (int i = 0; i < numFloats; ++i)
        target[i] += scale * source[i];
}

ORVANE_AVX2_CLONES void RealFft::multiply (const float* a, const float* b, float* product, int numFloats, float scale) noexcept
{
    for (int i = 0; i + 1 < numFloats; i += 2)
    {
        const float ar = a[i], ai = a[i + 1];
        const float br = b[i], bi = b[i + 1];
        product[i] = 0.0f + (ar * br - ai * bi) * scale;
        product[i + 1] = 0.0f + (ar * bi + ai * br) * scale;
    }
}
