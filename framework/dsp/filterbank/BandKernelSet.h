#pragma once

#include "AlignedBuffer.h"
#include "EngineSignalPool.h"

#include <cstddef>

/** The kernels of one band layout: per band its kernel spectrum (spectrumFloats floats, the
    FFT's internal layout), the first headLength taps of its causal kernel and the last
    headLength taps of it (its tail), each band's spectrum on a 64-byte boundary. Written
    once by whoever designs it, then only read: a designed set may be read by many banks on
    many audio threads at once.

    allocate() belongs to preparation or design (it allocates); the reads are for any
    thread. */
class BandKernelSet
{
public:
    BandKernelSet() noexcept = default;

    /** Replaces the storage by zeroed storage for bands bands. Not for the audio thread. */
    void allocate (int bands, std::size_t spectrumLength, std::size_t headTaps)
    {
        numBands = bands;
        spectrumFloats = spectrumLength;
        spectrumStride = EngineSignalPool::alignedLength (spectrumLength);
        headLength = headTaps;
        spectra.allocate ((std::size_t) bands * spectrumStride);
        heads.allocate ((std::size_t) bands * 2 * headTaps);
    }

    /** Frees the storage. Not for the audio thread. */
    void release() noexcept
    {
        spectra.release();
        heads.release();
        numBands = 0;
        spectrumFloats = spectrumStride = headLength = 0;
    }

    int bands() const noexcept { return numBands; }
    std::size_t spectrumSize() const noexcept { return spectrumFloats; }
    std::size_t headSize() const noexcept { return headLength; }

    /** Floats between the spectra of neighbouring bands. */
    std::size_t stride() const noexcept { return spectrumStride; }

    const float* spectrum (int band) const noexcept { return spectra.get() + (std::size_t) band * spectrumStride; }
    float* spectrum (int band) noexcept { return spectra.get() + (std::size_t) band * spectrumStride; }
    const float* head (int band) const noexcept { return heads.get() + (std::size_t) band * 2 * headLength; }
    float* head (int band) noexcept { return heads.get() + (std::size_t) band * 2 * headLength; }

    /** Taps n / 2 − headSize() … n / 2 − 1 of the band's causal kernel of n / 2 taps. */
    const float* tail (int band) const noexcept { return head (band) + headLength; }
    float* tail (int band) noexcept { return head (band) + headLength; }

    /** Bytes of kernel storage the set holds. */
    std::size_t bytes() const noexcept { return (spectra.getSize() + heads.getSize()) * sizeof (float); }

private:
    int numBands = 0;
    std::size_t spectrumFloats = 0;
    std::size_t spectrumStride = 0;
    std::size_t headLength = 0;
    AlignedBuffer spectra;
    AlignedBuffer heads;
};
