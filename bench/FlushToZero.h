#pragma once

#include <xmmintrin.h>

/** Blocks run with flush-to-zero and denormals-are-zero, as the processor runs them
    (ScopedFlushDenormalsToZero). The engine benchmarks link only the engine layer, which
    has no JUCE and so not the processor's own guard. Restores the mode on the way out. */
struct FlushToZero
{
    unsigned int saved = _mm_getcsr();
    FlushToZero() { _mm_setcsr (saved | 0x8040); }
    ~FlushToZero() { _mm_setcsr (saved); }
};
