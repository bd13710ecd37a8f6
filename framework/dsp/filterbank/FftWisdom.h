#pragma once

/** Plans made from the measured wisdom built into this library.

    FFTW's planner chooses far quicker plans when it measures (about twice as quick at
    4096 points and beyond on the machines we build on) but measuring takes a good part of
    a second per size, too long for a plug-in to spend when a host loads it, and it may
    choose differently from run to run. So the plans are measured once, by
    tools/make-fft-wisdom.sh, and the wisdom it wrote (FftBuiltInWisdomText.cpp) is taken
    into FFTW before the first plan: every run then plans at once and chooses the same.
    A problem that wisdom does not hold (a size it was not measured for, or a processor
    without the instructions it chose) is planned without measurements, as before.

    Each function takes fftPlannerLock() itself. */
namespace FftWisdom
{
/** A plan of FftPlanShapes' `shape` for `size` points: from the built-in wisdom when it
    holds the problem, else estimated. Null only where FFTW refuses both. */
void* plan (void* (*shape) (int size, unsigned flags), int size);

/** As plan(), but from the built-in wisdom alone: null where it lacks the problem. */
void* planFromWisdomOnly (void* (*shape) (int size, unsigned flags), int size);

/** Destroys a plan made here; null does nothing. */
void destroy (void* plan);

/** Whether FFTW took the built-in wisdom (read it without error). */
bool builtInWisdomTaken();
} // namespace FftWisdom
