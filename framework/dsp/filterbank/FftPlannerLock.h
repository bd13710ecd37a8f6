#pragma once

#include <mutex>

/** The lock every FFTW plan of this binary is made and destroyed under (FFTW's planner
    shares global tables between all plans); executing a finished plan needs none. */
std::mutex& fftPlannerLock();
