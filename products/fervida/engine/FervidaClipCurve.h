#pragma once

#include "dsp/filterbank/PolynomialClipTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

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
        effective drive the rest. A call with the same drive and shape as the last changes
        nothing and returns at once. */
    void setCurve (float drive, float shape) noexcept
    {
        if (drive != setDrive || shape != setShape)
            blendCurve (drive, shape);
    }

    /** Linear drive applied to the input magnitude before the curve. */
    double effectiveDrive() const noexcept { return effective; }

    /** g(u) for u ≥ 0. */
    double gain (double u) const noexcept;
    /** ∫₀ᵘ g. */
    double gainIntegral (double u) const noexcept;
    /** ∫₀ᵘ t g(t) dt. */
    double curveIntegral (double u) const noexcept;

    /** For each of the two channels, g averaged over its last two input steps with a
        triangular weight peaking at the previous input, which is therefore the sample the
        result belongs to. Steps shorter than the table's threshold use half of g at the
        step's end. The channels keep separate histories; both are evaluated side by side.
        Defined inline, so that the engine's sample loop builds it in. */
    std::array<double, 2> antiAliasedGains (const std::array<double, 2>& u) noexcept;

    /** As antiAliasedGains (u), with ∫₀ᵘ g and ∫₀ᵘ t g(t) dt of both inputs given (from
        integrals()). */
    std::array<double, 2> antiAliasedGains (const std::array<double, 2>& u, const double* gainIntegrals,
                                            const double* curveIntegrals) noexcept;

    /** Most inputs one integrals() call takes. */
    static constexpr int maximumInputs = 16;

    /** ∫₀ᵘ g and ∫₀ᵘ t g(t) dt of count inputs u (count 2, 4, 8 or 16) under the present curve,
        their Horner sums run side by side, each lane with the same operations as gainIntegral
        and curveIntegral (the same values): the inputs of a whole oversampled sample in the
        time of one. Defined inline, so that the engine's sample loop builds it in. */
    void integrals (const double* u, int count, double* gainIntegrals, double* curveIntegrals) const noexcept;

    /** integrals() of inputs each taken under one of two curves: input i under second's where
        underSecond[i], else under first's; every lane with the operations its own curve's
        integrals() does, all in one pass. */
    static void integralsUnderEither (const FervidaClipCurve& first, const FervidaClipCurve& second, const bool* underSecond,
                                      const double* u, int count, double* gainIntegrals, double* curveIntegrals) noexcept;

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
        // 1 / (step into this input)², kept for the next call's rising half, whose step is
        // the same one; 0 when that step was below the threshold.
        double inverseSquaredStep = 0.0;
    };

    /** setCurve()'s work, for a drive or shape that differs from the last. */
    void blendCurve (float drive, float shape) noexcept;

    /** integralsUnderEither() for 2 × Pairs inputs in one pass; without Either, every input
        under first (underSecond unread). */
    template <int Pairs, bool Either>
    static void integralPairs (const FervidaClipCurve& first, const FervidaClipCurve& second, const bool* underSecond,
                               const double* u, double* gainIntegrals, double* curveIntegrals) noexcept;
    /** integralPairs() for count inputs. */
    template <bool Either>
    static void integralsOf (const FervidaClipCurve& first, const FervidaClipCurve& second, const bool* underSecond,
                             const double* u, int count, double* gainIntegrals, double* curveIntegrals) noexcept;

    PolynomialClipTable table;
    double effective = 1.0;
    // The drive and shape of the last setCurve(); NaN before the first, as no call matches it.
    float setDrive = std::numeric_limits<float>::quiet_NaN();
    float setShape = std::numeric_limits<float>::quiet_NaN();
    // The control the table was last blended for; the blend and the integrals' own
    // coefficients are redone only when it changes, which gives the same numbers.
    float blendedControl = -1.0f;
    unsigned curveNumber = 1;
    double gainIntegralCoefficients[SoftClipShapes::numPowers] {};
    double curveIntegralCoefficients[SoftClipShapes::numPowers] {};
    // Both sets as the four lanes of integrals(): gain, gain, curve, curve.
    alignas (32) double integralLanes[SoftClipShapes::numPowers][4] {};
    double curveIntegralAtOne = 0.0;
    Step history[2][2] {};
};

template <int Pairs, bool Either>
inline void FervidaClipCurve::integralPairs (const FervidaClipCurve& first, const FervidaClipCurve& second,
                                             const bool* underSecond, const double* u, double* gainIntegrals,
                                             double* curveIntegrals) noexcept
{
    // Lanes of pair p: the gain integrals of inputs 2p and 2p + 1, then their curve integrals.
    typedef double Lanes __attribute__ ((vector_size (4 * sizeof (double))));
    typedef long long Mask __attribute__ ((vector_size (4 * sizeof (long long))));
    double v[2 * Pairs];
    alignas (sizeof (Lanes)) double squareLanes[Pairs][4];
    alignas (sizeof (Mask)) long long maskLanes[Pairs][4] {};
    for (int p = 0; p < Pairs; ++p)
    {
        v[2 * p] = std::min (u[2 * p], 1.0);
        v[2 * p + 1] = std::min (u[2 * p + 1], 1.0);
        // Above 1 the curve integral does not use its sum: its lanes take v there too.
        squareLanes[p][0] = squareLanes[p][2] = v[2 * p] * v[2 * p];
        squareLanes[p][1] = squareLanes[p][3] = v[2 * p + 1] * v[2 * p + 1];
        if constexpr (Either)
        {
            maskLanes[p][0] = maskLanes[p][2] = underSecond[2 * p] ? -1 : 0;
            maskLanes[p][1] = maskLanes[p][3] = underSecond[2 * p + 1] ? -1 : 0;
        }
    }
    Lanes squares[Pairs], sums[Pairs] {};
    Mask masks[Pairs];
    std::memcpy (squares, squareLanes, sizeof (squares));
    std::memcpy (masks, maskLanes, sizeof (masks));
    for (int j = SoftClipShapes::numPowers - 1; j >= 0; --j)
    {
        Lanes firsts, seconds;
        std::memcpy (&firsts, first.integralLanes[j], sizeof (Lanes));
        std::memcpy (&seconds, second.integralLanes[j], sizeof (Lanes));
        for (int p = 0; p < Pairs; ++p)
        {
            if constexpr (Either)
                sums[p] = sums[p] * squares[p] + (masks[p] ? seconds : firsts);
            else
                sums[p] = sums[p] * squares[p] + firsts;
        }
    }
    for (int i = 0; i < 2 * Pairs; ++i)
    {
        const int p = i / 2, lane = i % 2;
        const double atOne = Either && underSecond[i] ? second.curveIntegralAtOne : first.curveIntegralAtOne;
        const double g = sums[p][lane] * v[i];
        gainIntegrals[i] = u[i] == 0.0 ? 0.0 : (u[i] > 1.0 ? g + std::log (u[i]) : g);
        curveIntegrals[i] = u[i] == 0.0 ? 0.0 : (u[i] > 1.0 ? u[i] - (1.0 - atOne) : sums[p][lane + 2] * squares[p][lane + 2]);
    }
}

template <bool Either>
inline void FervidaClipCurve::integralsOf (const FervidaClipCurve& first, const FervidaClipCurve& second, const bool* underSecond,
                                           const double* u, int count, double* gainIntegrals, double* curveIntegrals) noexcept
{
    switch (count)
    {
    case 2:
        integralPairs<1, Either> (first, second, underSecond, u, gainIntegrals, curveIntegrals);
        break;
    case 4:
        integralPairs<2, Either> (first, second, underSecond, u, gainIntegrals, curveIntegrals);
        break;
    default:
        // Four pairs keep the sums in registers; more would spill them.
        for (int i = 0; i + 8 <= count && i + 8 <= maximumInputs; i += 8)
            integralPairs<4, Either> (first, second, Either ? underSecond + i : nullptr, u + i, gainIntegrals + i,
                                      curveIntegrals + i);
        break;
    }
}

inline void FervidaClipCurve::integrals (const double* u, int count, double* gainIntegrals, double* curveIntegrals) const noexcept
{
    integralsOf<false> (*this, *this, nullptr, u, count, gainIntegrals, curveIntegrals);
}

inline void FervidaClipCurve::integralsUnderEither (const FervidaClipCurve& first, const FervidaClipCurve& second,
                                                    const bool* underSecond, const double* u, int count, double* gainIntegrals,
                                                    double* curveIntegrals) noexcept
{
    integralsOf<true> (first, second, underSecond, u, count, gainIntegrals, curveIntegrals);
}

inline std::array<double, 2> FervidaClipCurve::antiAliasedGains (const std::array<double, 2>& u) noexcept
{
    double gainIntegrals[2], curveIntegrals[2];
    integrals (u.data(), 2, gainIntegrals, curveIntegrals);
    return antiAliasedGains (u, gainIntegrals, curveIntegrals);
}

inline std::array<double, 2> FervidaClipCurve::antiAliasedGains (const std::array<double, 2>& u, const double* gainIntegrals,
                                                                 const double* curveIntegrals) noexcept
{
    std::array<double, 2> result;
    for (int c = 0; c < 2; ++c)
    {
        Step& previous = history[c][0];
        Step& beforePrevious = history[c][1];
        for (Step* step : { &previous, &beforePrevious })
        {
            if (step->curve != curveNumber)
            {
                step->gainIntegral = gainIntegral (step->u);
                step->curveIntegral = curveIntegral (step->u);
                step->curve = curveNumber;
            }
        }
        const double uc = u[(size_t) c];
        Step next { uc, gainIntegrals[c], curveIntegrals[c], curveNumber, 0.0 };

        double rising;
        const double risingStep = previous.u - beforePrevious.u;
        if (std::abs (risingStep) >= threshold)
            rising = (previous.curveIntegral - beforePrevious.curveIntegral
                      - beforePrevious.u * (previous.gainIntegral - beforePrevious.gainIntegral))
                     * previous.inverseSquaredStep;
        else
            rising = 0.5 * gain (beforePrevious.u);

        double falling;
        const double fallingStep = uc - previous.u;
        if (std::abs (fallingStep) >= threshold)
        {
            next.inverseSquaredStep = 1.0 / (fallingStep * fallingStep);
            falling = (previous.curveIntegral - next.curveIntegral + uc * (next.gainIntegral - previous.gainIntegral))
                      * next.inverseSquaredStep;
        }
        else
        {
            falling = 0.5 * gain (uc);
        }

        beforePrevious = previous;
        previous = next;
        result[(size_t) c] = rising + falling;
    }
    return result;
}
