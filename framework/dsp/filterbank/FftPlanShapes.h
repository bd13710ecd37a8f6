#pragma once

/** The FFTW problems this library plans, each made in one place: the transforms plan them
    for their own use, and the wisdom maker measures exactly these problems, so that what
    it measured is what the transforms find. Every buffer the problems are planned over is
    64-byte aligned (AlignedBuffer), out of place, as the transforms execute them.

    `flags` is the planning rigour (FFTW_ESTIMATE, FFTW_MEASURE, …). Each function returns an
    fftwf_plan (null where FFTW refuses, as with FFTW_WISDOM_ONLY
    and no wisdom for the problem). Call them under fftPlannerLock(). */
namespace FftPlanShapes
{
/** Real to complex (interleaved, size / 2 + 1 bins) of `size` points; leaves its input as
    it was (callers hand over signals they read again). */
void* realForward (int size, unsigned flags);

/** Complex (interleaved) to real of `size` points; may overwrite its input. */
void* realBackward (int size, unsigned flags);

/** Complex to complex of `size` points over split real and imaginary arrays; may overwrite
    its input. */
void* splitComplex (int size, unsigned flags);
} // namespace FftPlanShapes
