#pragma once

#include <cstddef>

/** A real-to-complex FFT of one fixed size over FFTW (single precision).

    Two spectrum layouts are offered:
    - the ordered packed layout of size floats: element 0 the DC term, element 1 the real
      Nyquist term, then the real and imaginary parts of bins 1 … size/2 − 1;
    - the internal layout of getInternalSize() floats (size/2 + 1 complex bins, interleaved),
      the layout that multiply() works in. Streaming code keeps its spectra in it
      so no reordering pass is ever made.

    Neither direction normalises: backward (forward (x)) = size × x.

    Every buffer handed to a transform must be 64-byte aligned (AlignedBuffer); the plans
    are made for that alignment. Plans are created in the constructor and destroyed in the
    destructor (both allocate and take a process-wide lock); the transforms themselves are
    const, lock-free and allocation-free, and may run on the audio thread, also from two
    threads at once on different buffers. */
class RealFft
{
public:
    /** size: a power of two of at least 4. Throws std::bad_alloc when FFTW refuses. */
    explicit RealFft (int size);
    ~RealFft();

    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;

    int getSize() const noexcept { return size; }

    /** Floats of a spectrum in the internal layout: size + 2. */
    int getInternalSize() const noexcept { return size + 2; }

    /** Floats of the work buffer that the ordered transforms need: size + 2. */
    int getWorkSize() const noexcept { return size + 2; }

    /** input (size floats) → spectrum (getInternalSize() floats), internal layout. */
    void forward (const float* input, float* spectrum) const noexcept;

    /** spectrum (internal layout) → output (size floats). The spectrum is used as scratch
        and holds no meaningful values afterwards. */
    void backward (float* spectrum, float* output) const noexcept;

    /** input (size floats) → output (size floats) in the ordered packed layout.
        work: getWorkSize() floats; input and output may be the same buffer. */
    void forwardOrdered (const float* input, float* output, float* work) const noexcept;

    /** Ordered packed spectrum (size floats) → output (size floats).
        work: getWorkSize() floats; input and output may be the same buffer. */
    void backwardOrdered (const float* input, float* output, float* work) const noexcept;

    /** product = a × b × scale, bin by bin, for spectra of numFloats floats in the
        internal layout (complex products; DC and Nyquist are complex bins with zero
        imaginary parts, so they multiply as reals). Every value is the sum of +0 and the
        scaled product, so a bin is exactly what adding into a cleared spectrum gives.
        Built for AVX2 as well: eight floats per instruction where the machine has it. */
    static void multiply (const float* a, const float* b, float* product, int numFloats, float scale) noexcept;

    /** target += source × scale, float by float, for numFloats floats (a weighted sum of
        spectra or blocks built one term at a time); source and target do not overlap. The
        same operations in every build, so the sums are the same bits wherever they run. */
    static void addScaled (const float* source, float scale, float* target, int numFloats) noexcept;

private:
    void destroyPlans() noexcept;

    int size;
    void* forwardPlan = nullptr;
    void* backwardPlan = nullptr;
};
