#pragma once

#include "AlignedBuffer.h"

#include <cstddef>

/** The real inverse transforms of two spectra in one complex inverse transform of the same
    size (single precision, over FFTW).

    Two real signals a and b are the real and imaginary parts of one complex signal, whose
    spectrum is A + jB. Up to 4096 points one complex transform of size n costs less than
    two real ones of that size, and forming both products in one pass saves another pass;
    at 4096 it is one radix-2 step by hand over two complex transforms of half the size.
    Beyond it FFTW's split complex plans are slower than two real inverse transforms, so
    there the pair is just that: each product and its real transform, bit for bit what
    RealFft::multiply() and RealFft::backward() give.

    Spectra are products of a signal's spectrum and two kernel spectra (or of two signals'
    spectra and one kernel spectrum), all in RealFft's internal layout (size / 2 + 1
    interleaved complex bins), so that the product is formed straight into the complex
    spectrum: combine() or combineSignals(), then backward().

    Plans are made in the constructor (allocates and takes RealFft's planner lock) from the
    built-in measured wisdom (FftWisdom.h), so that the same plan is chosen in every run;
    combine() and backward() are const, lock-free and allocation-free. Every buffer must be 64-byte aligned
    (AlignedBuffer). */
class PairedInverseFft
{
public:
    /** size: a power of two of at least 64. Throws std::bad_alloc when FFTW refuses. */
    explicit PairedInverseFft (int size);
    ~PairedInverseFft();

    PairedInverseFft (const PairedInverseFft&) = delete;
    PairedInverseFft& operator= (const PairedInverseFft&) = delete;

    int getSize() const noexcept { return size; }

    /** The largest size whose transforms run in pairs. */
    static constexpr int largestPairedSize = 4096;

    /** Whether transforms of this size run in pairs; beyond largestPairedSize a pair is just
        two real inverse transforms, which a caller may as well run one at a time. */
    static constexpr bool pairsTransformsOf (int size) noexcept { return size <= largestPairedSize; }
    bool pairs() const noexcept { return paired; }

    /** real, imag (size + 2 floats each) = what backward() turns into the real inverse
        transforms of x × kernelA × scale and x × kernelB × scale: the complex spectrum
        whose inverse transform has them as its real and imaginary parts, or beyond 4096
        points the two products. x, kernelA and kernelB: size + 2 floats, internal
        layout. Every product is what RealFft::multiply() gives for it. */
    void combine (const float* x, const float* kernelA, const float* kernelB, float scale, float* real,
                  float* imag) const noexcept;

    /** As combine(), for two signals and one kernel: xA × kernel × scale and
        xB × kernel × scale. For one band
        of two lanes, whose blocks would otherwise take a real transform each. */
    void combineSignals (const float* xA, const float* xB, const float* kernel, float scale, float* real,
                         float* imag) const noexcept;

    /** outA, outB (size floats each) = the real inverse transforms of the two products
        combine() or combineSignals() wrote into real and imag, unnormalised as RealFft::backward(). real and
        imag are used as scratch. */
    void backward (float* real, float* imag, float* outA, float* outB) const noexcept;

private:
    void destroyPlans() noexcept;
    /** The two products xA × kernelA and xB × kernelB as combine() describes; with
        oneSignal xB is xA. */
    template <bool oneSignal>
    void combineProducts (const float* xA, const float* kernelA, const float* xB, const float* kernelB, float scale, float* real,
                          float* imag) const noexcept;

    int size;
    // One complex transform for both (split arrays), or a real inverse transform for each.
    bool paired;
    // Complex points of each paired plan: size, or size / 2 with the radix-2 step.
    int planSize;
    void* plan = nullptr;
    // e^(2πi t / size) for t < size / 2, split, for the radix-2 step.
    AlignedBuffer twiddleReal;
    AlignedBuffer twiddleImag;
};
