#pragma once

/** A complex value of the crossover design: single-precision pair, real part first. */
struct CrossoverComplex
{
    float re = 0.0f;
    float im = 0.0f;
};

/** (ac − bd, ad + bc) in single precision. */
inline CrossoverComplex operator* (CrossoverComplex a, CrossoverComplex b) noexcept
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

/** Quotient n / d with the divisor scaled by a power of two first, so its squared modulus
    stays in single-precision range however large or small the stage coefficients get. */
CrossoverComplex divideScaled (CrossoverComplex n, CrossoverComplex d) noexcept;

/** One two-way Butterworth crossover of order 1 to 4, carried to the digital domain by the
    bilinear transform with pre-warping, as used by the crossover band design. Lives for one
    design pass; keeps no filter state. */
struct CrossoverSection
{
    /** order: 2 (one second-order stage, q 0.7071), 3 (first-order stage then a second-order
        stage with q 1), 4 (stages with q1 0.5412 then q2 1.3065); anything else is order 1. */
    explicit CrossoverSection (int order) noexcept;

    void setSampleRate (float newSampleRate) noexcept;
    void setFrequency (float newFrequency) noexcept;

    /** Response at z = (cos ω, sin ω): type 0 the squared low-pass, 1 the squared high-pass,
        2 the all-pass (not squared). */
    CrossoverComplex evaluate (int type, CrossoverComplex z) const noexcept;

    /** First-order form for crossover index k: out[0] = squared high-pass, out[1] = squared
        low-pass, out[2 … k + 1] = the all-pass value (1 to rounding); k + 2 values. */
    static void evaluateFirstOrder (CrossoverComplex* out, int k, float sampleRate, float coefficient,
                                    float frequencyHz) noexcept;

    /** b = K / (K + 1) with K = tan (π f / fs), K rounded to single precision. */
    static float firstOrderCoefficientFor (float frequencyHz, float sampleRate) noexcept;

    int order = 1;
    float sampleRate = 48000.0f;
    float frequency = 8000.0f;
    float q = 0.7071f;
    float q1 = 0.5412f;
    float q2 = 1.3065f;
    float firstOrderCoefficient = 0.0f;
};
