#include "FftWisdom.h"

#include "FftPlannerLock.h"

#include <fftw3.h>

#include <mutex>

extern const char* const fftBuiltInWisdom;

namespace
{
// Called under fftPlannerLock(); wisdom is global to the planner, so it is taken once per
// binary. A second binary of ours in the process takes its own copy, equal to this one
// when both were built from one tree.
bool takeBuiltInWisdom()
{
    static const bool taken = fftwf_import_wisdom_from_string (fftBuiltInWisdom) != 0;
    return taken;
}

void* planUnderLock (void* (*shape) (int, unsigned), int size, bool estimateWithoutWisdom)
{
    takeBuiltInWisdom();
    if (void* measured = shape (size, FFTW_MEASURE | FFTW_WISDOM_ONLY))
        return measured;
    return estimateWithoutWisdom ? shape (size, FFTW_ESTIMATE) : nullptr;
}
} // namespace

namespace FftWisdom
{
void* plan (void* (*shape) (int, unsigned), int size)
{
    const std::lock_guard<std::mutex> lock (fftPlannerLock());
    return planUnderLock (shape, size, true);
}

void* planFromWisdomOnly (void* (*shape) (int, unsigned), int size)
{
    const std::lock_guard<std::mutex> lock (fftPlannerLock());
    return planUnderLock (shape, size, false);
}

void destroy (void* plan)
{
    if (plan == nullptr)
        return;
    const std::lock_guard<std::mutex> lock (fftPlannerLock());
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
}

bool builtInWisdomTaken()
{
    const std::lock_guard<std::mutex> lock (fftPlannerLock());
    return takeBuiltInWisdom();
}
} // namespace FftWisdom
