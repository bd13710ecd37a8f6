/*
 * Evaluates the low-pass, high-pass or all-pass response of a crossover at one point of the unit
 * circle, without filtering samples. The crossover frequency is prewarped to K, each stage yields
 * a numerator and a denominator, and the stage quotients are multiplied together. Low-pass and
 * high-pass results are then squared, which turns Butterworth responses into Linkwitz–Riley ones.
 * Order 1 also has a static path that gives all three responses in one call from a coefficient
 * computed beforehand.
 */
#include "CrossoverSection.h"

#include <algorithm>
#include <cmath>

CrossoverComplex divideScaled (CrossoverComplex n, CrossoverComplex d) noexcept
{
    // For a finite, nonzero divisor the larger component is brought to a magnitude from 1 up to 2,
    // and the same exponent is applied to the quotient at the end. For 6 / 8, e is 3, the divisor
    // becomes 1, the quotient 6, and 6 × 2⁻³ = 0.75.
    const int e = std::ilogb (std::max (std::fabs (d.re), std::fabs (d.im)));
    const CrossoverComplex scaled { (float) std::ldexp ((double) d.re, -e), (float) std::ldexp ((double) d.im, -e) };
    const float r = 1.0f / (scaled.re * scaled.re + scaled.im * scaled.im);
    const float re = (n.re * scaled.re + n.im * scaled.im) * r;
    const float im = (n.im * scaled.re - n.re * scaled.im) * r;
    return { (float) std::ldexp ((double) re, -e), (float) std::ldexp ((double) im, -e) };
}

namespace
{
float prewarp (float frequency, float sampleRate) noexcept
{
    return (float) std::tan (3.141592653589793 * (double) frequency / (double) sampleRate);
}

CrossoverComplex square (CrossoverComplex h) noexcept
{
    return { h.re * h.re - h.im * h.im, 2.0f * h.re * h.im };
}

struct Fraction
{
    CrossoverComplex numerator, denominator;
};

// (b0 + b1 z⁻¹ + b2 z⁻²) / (a0 + a1 z⁻¹ + a2 z⁻²) of one second-order stage.
Fraction secondOrderStage (float K, float Q, int type, CrossoverComplex z) noexcept
{
    const float K2 = K * K;
    const float a0 = 1.0f + K2 + K / Q;
    const float a1 = 2.0f * K2 - 2.0f;
    const float a2 = 1.0f + K2 - K / Q;

    float b0 = K2, b1 = 2.0f * K2, b2 = K2;
    if (type == 1)
    {
        b0 = 1.0f;
        b1 = -2.0f;
        b2 = 1.0f;
    }
    else if (type == 2)
    {
        // The numerator is the denominator with its coefficients reversed, which on the unit
        // circle gives magnitude 1 and changes only the phase.
        b0 = a2;
        b1 = a1;
        b2 = a0;
    }

    // The conjugate equals z⁻¹ only where |z| = 1, so z must lie on the unit circle.
    const CrossoverComplex z1 { z.re, -z.im };
    const CrossoverComplex z2 = z1 * z1;
    return { { b0 + b1 * z1.re + b2 * z2.re, b1 * z1.im + b2 * z2.im },
             { a0 + a1 * z1.re + a2 * z2.re, a1 * z1.im + a2 * z2.im } };
}

// Numerator over z + p of the first-order stage with coefficient b.
Fraction firstOrderStage (float b, int type, CrossoverComplex z) noexcept
{
    // A crossover at a quarter of the sample rate has K = 1, hence b = 0.5 and p = 0; the low-pass
    // is then (z + 1) / (2z), which is 1 at 0 Hz and 0 at Nyquist.
    const float p = (float) (2.0 * (double) b - 1.0);
    const CrossoverComplex denominator { z.re + p, z.im };
    if (type == 0)
        return { { b * (z.re + 1.0f), b * z.im }, denominator };
    if (type == 1)
        return { { (1.0f - b) * (z.re - 1.0f), (1.0f - b) * z.im }, denominator };
    // Numerator and denominator are equal, so this stage contributes 1 to an all-pass; in order 3
    // the phase comes from the second-order stage.
    return { denominator, denominator };
}
} // namespace

CrossoverSection::CrossoverSection (int sectionOrder) noexcept : order (sectionOrder >= 2 && sectionOrder <= 4 ? sectionOrder : 1)
{
    q = order == 3 ? 1.0f : 0.7071f;
    firstOrderCoefficient = firstOrderCoefficientFor (frequency, sampleRate);
}

// Both setters refresh the stored coefficient, so they can be called in either order. Assigning
// the fields directly would leave order 3 with a stale coefficient.
void CrossoverSection::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    firstOrderCoefficient = firstOrderCoefficientFor (frequency, sampleRate);
}

void CrossoverSection::setFrequency (float newFrequency) noexcept
{
    frequency = newFrequency;
    firstOrderCoefficient = firstOrderCoefficientFor (frequency, sampleRate);
}

float CrossoverSection::firstOrderCoefficientFor (float frequencyHz, float rate) noexcept
{
    const float K = prewarp (frequencyHz, rate);
    const float sum = K + 1.0f;
    return K / sum;
}

CrossoverComplex CrossoverSection::evaluate (int type, CrossoverComplex z) const noexcept
{
    const float K = prewarp (frequency, sampleRate);

    Fraction stages[2];
    int numStages = 1;
    switch (order)
    {
    case 2:
        stages[0] = secondOrderStage (K, q, type, z);
        break;
    case 3:
        stages[0] = firstOrderStage (firstOrderCoefficient, type, z);
        stages[1] = secondOrderStage (K, q, type, z);
        numStages = 2;
        break;
    case 4:
        stages[0] = secondOrderStage (K, q1, type, z);
        stages[1] = secondOrderStage (K, q2, type, z);
        numStages = 2;
        break;
    default:
        stages[0] = firstOrderStage (firstOrderCoefficientFor (frequency, sampleRate), type, z);
        break;
    }

    CrossoverComplex value = divideScaled (stages[0].numerator, stages[0].denominator);
    for (int s = 1; s < numStages; ++s)
        value = divideScaled (value * stages[s].numerator, stages[s].denominator);

    // At the crossover frequency an order 2 path has magnitude of about 0.7071 before squaring and
    // 0.5 after.
    return type == 2 ? value : square (value);
}

// The high-pass comes first in out, the reverse of the type numbers evaluate takes. b must have
// been computed for the same rate, and for k = 0 no all-pass value is written.
void CrossoverSection::evaluateFirstOrder (CrossoverComplex* out, int k, float rate, float b, float frequencyHz) noexcept
{
    const double omega = 6.283185307179586 * (double) frequencyHz / (double) rate;
    const float c = (float) std::cos (omega);
    const float s = (float) std::sin (omega);
    const float p = (float) (2.0 * (double) b - 1.0);
    const CrossoverComplex d { p + c, s };

    const CrossoverComplex low = divideScaled ({ b * c + b, b * s }, d);
    const CrossoverComplex high = divideScaled ({ (1.0f - b) * c - (1.0f - b), (1.0f - b) * s }, d);
    const CrossoverComplex all = divideScaled (d, d);

    out[0] = square (high);
    out[1] = square (low);
    for (int i = 0; i < k; ++i)
        out[2 + i] = all;
}
