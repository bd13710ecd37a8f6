#pragma once

#include <cstdint>

/** Triangular output dither from two minimal-standard generators (multiplier 48271,
    modulus 2^31 - 1), scaled to about one step of the chosen word length.

    The generators start from their seeds when made and when restarted (the engine does
    that on every preparation), and otherwise advance only while dither is drawn: a
    reset or a pause of the dither continues the sequence. setWordLength and next run
    on the audio thread. */
struct AltivoDither
{
    /** Scales the noise for a word length of bits (each uniform value then lies
        within +-2^-bits). Word lengths beyond 62 bits are treated as 62. */
    void setWordLength (unsigned bits) noexcept
    {
        if (bits > 62)
            bits = 62;
        const double d = 1.0 / (double) ((uint64_t) 2 << bits);
        multiplier = d * 4.0 / 2147483645.0;
        offset = d * 2.0;
    }

    /** Back to the first value of the sequence. Allocates nothing. */
    void restart() noexcept
    {
        state1 = firstSeed;
        state2 = secondSeed;
        previous = 0.0f;
    }

    /** One noise value, the same for every channel of a sample. */
    float next() noexcept
    {
        const float u1 = (float) ((double) step (state1) * multiplier - offset);
        const float u2 = (float) ((double) step (state2) * multiplier - offset);
        const float d = previous * feedback + u1 + u2 * gain;
        previous = u1;
        return d;
    }

    /** One step of the minimal-standard generator, by Schrage's method so the
        product never overflows 32 bits. */
    static uint32_t step (uint32_t& s) noexcept
    {
        const int64_t q = 44488, r = 3399;
        int64_t next = 48271 * ((int64_t) s % q) - r * ((int64_t) s / q);
        if (next < 0)
            next += 2147483647;
        s = (uint32_t) next;
        return s;
    }

    static constexpr uint32_t firstSeed = 1234, secondSeed = 2345;

    uint32_t state1 = firstSeed;
    uint32_t state2 = secondSeed;
    double multiplier = 0.0;
    double offset = 0.0;
    float previous = 0.0f;
    float feedback = 0.0f;
    float gain = 1.0f;
};
