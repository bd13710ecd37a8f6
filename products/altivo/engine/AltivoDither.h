#pragma once

#include <cstdint>

/** Triangular output dither from two minimal-standard generators (multiplier 48271,
    modulus 2^31 - 1), scaled to about one step of the chosen word length.

    The generators are seeded once and never reseeded; they advance only while
    dither is drawn. setWordLength and next run on the audio thread. */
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

    uint32_t state1 = 1234;
    uint32_t state2 = 2345;
    double multiplier = 0.0;
    double offset = 0.0;
    float previous = 0.0f;
    float feedback = 0.0f;
    float gain = 1.0f;
};
