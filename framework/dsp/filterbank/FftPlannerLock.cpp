#include "FftPlannerLock.h"

#include <fftw3.h>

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
