#include "RealFft.h"

#include "AlignedBuffer.h"
#include "CpuTargetClones.h"
#include "FftPlannerLock.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>
#include <new>

// FFTW's planner (fftwf_plan_* and fftwf_destroy_plan) is not thread-safe: it shares
// global tables and wisdom between all plans of the process. Every plan is therefore
// made and destroyed under this one lock. Executing a finished plan needs no lock.
//
// This lock is one per binary, but libfftw3f is loaded once per process: a host with
// two of our plug-ins (or a plug-in and a host that plans too) has two such locks over
// one planner. FFTW's own planner lock, switched on before this binary's first plan,
// serialises them all.
std::mutex& fftPlannerLock()
{
    static std::mutex lock;
    static std::once_flag threadSafePlanner;
    std::call_once (threadSafePlanner, [] { fftwf_make_planner_thread_safe(); });
    return lock;
}

namespace
{
// Plans are made for 64-byte aligned arrays and executed with the new-array calls on
// other 64-byte aligned arrays, so FFTW's alignment assumptions always hold. ESTIMATE
// keeps construction quick and the chosen algorithm the same from run to run.
constexpr unsigned planFlags = FFTW_ESTIMATE | FFTW_DESTROY_INPUT;
} // namespace

RealFft::RealFft (int fftSize) : size (fftSize)
{
    AlignedBuffer real ((std::size_t) size + 2);
    AlignedBuffer complex ((std::size_t) size + 2);
    auto* spectrum = reinterpret_cast<fftwf_complex*> (complex.get());

    {
        const std::lock_guard<std::mutex> lock (fftPlannerLock());
        forwardPlan = fftwf_plan_dft_r2c_1d (size, real.get(), spectrum, planFlags);
        backwardPlan = fftwf_plan_dft_c2r_1d (size, spectrum, real.get(), planFlags);
    }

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
    const std::lock_guard<std::mutex> lock (fftPlannerLock());
    if (forwardPlan != nullptr)
        fftwf_destroy_plan (static_cast<fftwf_plan> (forwardPlan));
    if (backwardPlan != nullptr)
        fftwf_destroy_plan (static_cast<fftwf_plan> (backwardPlan));
    forwardPlan = nullptr;
    backwardPlan = nullptr;
}

void RealFft::forward (const float* input, float* spectrum) const noexcept
{
    // An r2c plan never writes its real input, whatever the planner flags say.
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
