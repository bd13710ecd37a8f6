#pragma once

/** The last values of one block of the filter bank's overlap-add convolution, made
    directly: the convolution of a hop of input with a kernel of a hop's taps, of which
    the last r positions need only the input's last r − 1 samples and the kernel's last
    r − 1 taps. Where only a few positions of a block are still to be read, that costs a
    fraction of an inverse transform (about 0.3 r² instructions against 18 n to 21 n for a
    paired transform of n points).

    blockEnd[−positions] … blockEnd[−1] = those values, blockEnd[−1] (where the
    convolution has ended) 0; inputEnd[−1] and kernelEnd[−1] are the last input sample and
    the last tap, and at least positions − 1 of each are readable before them. scratch:
    positions + 16 floats. Built for AVX2 as well, giving the same values. Allocates
    nothing. */
void convolveBlockTail (const float* inputEnd, const float* kernelEnd, int positions, float* blockEnd, float* scratch) noexcept;
