/*
 * Plans each transform over scratch buffers freed on return, so a plan must be executed through
 * FFTW's new-array calls, on arrays with the same alignment and placement.
 */
#include "FftPlanShapes.h"

#include "AlignedBuffer.h"

#include <fftw3.h>

namespace FftPlanShapes
{
void* realForward (int size, unsigned flags)
{
    AlignedBuffer real ((std::size_t) size + 2);
    // Holds size / 2 + 1 interleaved bins for an even size: 64 points give 33 bins, 66 floats.
    AlignedBuffer complex ((std::size_t) size + 2);
    return fftwf_plan_dft_r2c_1d (size, real.get(), reinterpret_cast<fftwf_complex*> (complex.get()),
                                  flags | FFTW_PRESERVE_INPUT);
}

void* realBackward (int size, unsigned flags)
{
    AlignedBuffer real ((std::size_t) size + 2);
    AlignedBuffer complex ((std::size_t) size + 2);
    return fftwf_plan_dft_c2r_1d (size, reinterpret_cast<fftwf_complex*> (complex.get()), real.get(), flags | FFTW_DESTROY_INPUT);
}

void* splitComplex (int size, unsigned flags)
{
    AlignedBuffer in ((std::size_t) 2 * size);
    AlignedBuffer out ((std::size_t) 2 * size);
    // Stride 1 in and out; the zero batch rank below makes it a single transform, with imaginary
    // parts starting size floats after the real ones.
    fftwf_iodim dimension { size, 1, 1 };
    return fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, in.get(), in.get() + size, out.get(), out.get() + size,
                                      flags | FFTW_DESTROY_INPUT);
}
} // namespace FftPlanShapes
