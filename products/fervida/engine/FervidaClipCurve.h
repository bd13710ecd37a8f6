#pragma once

#include "dsp/filterbank/PolynomialClipTable.h"

/** The saturator's view of one polynomial clip table: the curve blended for a drive and a
    hardness, the drive left over for the input (effective drive), the curve's clip gain
    g(u) (u × g(u) is the odd polynomial below 1 and exactly 1 above it), its two
    integrals and the anti-aliased gain that averages g over the last two input steps.

    setCurve may be called every sample; everything runs on the audio thread after
    construction and allocates nothing. */
class FervidaClipCurve
{
public:
    /** The steepest row's small-signal gain: the most drive the curve itself can carry. */
    double maximumDrive() const noexcept;

    /** Blends the curve for drive (linear, clamped to [1, maximumDrive]) and hardness
        shape (0 softest … 1 hard): the curve takes 1 + (d − 1)(1 − shape) of the drive, the
        effective drive the rest. */
    void setCurve (float drive, float shape) noexcept;

    /** Linear drive applied to the input magnitude before the curve. */
    double effectiveDrive() const noexcept { return effective; }

    /** g(u) for u ≥ 0. */
    double gain (double u) const noexcept;
    /** ∫₀ᵘ g. */
    double gainIntegral (double u) const noexcept;
    /** ∫₀ᵘ t g(t) dt. */
    double curveIntegral (double u) const noexcept;

    /** g averaged over the last two input steps of one channel (0 or 1) with a triangular
        weight peaking at the previous input, which is therefore the sample the result
        belongs to. Steps shorter than the table's threshold use half of g at the step's
        end. */
    double antiAliasedGain (int channel, double u) noexcept;

    /** Forgets the previous inputs of both channels. */
    void clearHistory() noexcept;

    /** Steps below this count as constant input in the anti-aliased gain. */
    double threshold = 1e-6;

private:
    /** The previous inputs of one channel with the integrals of the curve they were taken
        under, so each input's integrals are evaluated once while the curve holds. */
    struct Step
    {
        double u = 0.0;
        double gainIntegral = 0.0;
        double curveIntegral = 0.0;
        unsigned curve = 0; // the curve number the integrals belong to
    };

    PolynomialClipTable table;
    double effective = 1.0;
    // The control the table was last blended for; the blend and the integrals' own
    // coefficients are redone only when it changes, which gives the same numbers.
    float blendedControl = -1.0f;
    unsigned curveNumber = 1;
    double gainIntegralCoefficients[SoftClipShapes::numPowers] {};
    double curveIntegralCoefficients[SoftClipShapes::numPowers] {};
    double curveIntegralAtOne = 0.0;
    Step history[2][2] {};
};
