#pragma once

#include "AlignedBuffer.h"
#include "BandKernelSet.h"
#include "RealFft.h"

#include <memory>

/** Turns a band layout into the kernels of a filter bank of one frame length: each band's
    zero-phase response (the crossover's or the band weights'), centred on sample 0, becomes
    a causal kernel of n / 2 taps centred on n / 4, followed by n / 2 zeros so that block
    convolution does not wrap; its spectrum and first taps go into a BandKernelSet.

    Holds the design scratch and the half-length plan, which stay a bank's own: a bank that
    is not running is still designed for. prepare() and release() belong to the bank's
    prepare; design() allocates nothing and runs wherever the bank designs. */
class BandKernelDesigner
{
public:
    /** Scratch and plan for frame length n (a power of two of at least 64). Allocates. */
    void prepare (int n);

    /** Frees the scratch and the plan; the frame length stays what it was. */
    void release() noexcept;

    int frameLength() const noexcept { return length; }

    /** Designs the first `designed` bands of centres (non-decreasing; the crossover reads
        all `bands`) into set, every band's spectrum and head written and the bands above
        `designed` zero. crossoverMode 1 selects the crossover design in its response family
        crossoverType, anything else the band weights. forward is the bank's plan of the
        frame length, whose internal spectrum layout the streaming multiplies in. */
    void design (BandKernelSet& set, int bands, const float* centres, int designed, int crossoverMode, int crossoverType,
                 double sampleRate, const RealFft& forward) noexcept;

private:
    int length = 0;
    std::unique_ptr<RealFft> halfPlan;
    AlignedBuffer time;
    AlignedBuffer block;
    AlignedBuffer work;
};
