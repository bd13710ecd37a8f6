#include <gtest/gtest.h>

#include "FervidaClipCurve.h"

#include <array>
#include <cmath>
#include <functional>

namespace
{
/** Composite Simpson rule over [a, b] with an even number of steps. */
double integrate (const std::function<double (double)>& f, double a, double b, int steps = 2000)
{
    const double h = (b - a) / steps;
    double sum = f (a) + f (b);
    for (int i = 1; i < steps; ++i)
        sum += f (a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

/** The curve u × g(u) of a clip family member given by its derivative on [0, 1], normalised
    so the curve reaches 1 at u = 1, and held at 1 above. */
double closedFormCurve (const std::function<double (double)>& derivative, double u)
{
    if (u >= 1.0)
        return 1.0;
    return integrate (derivative, 0.0, u) / integrate (derivative, 0.0, 1.0);
}
} // namespace

TEST (FervidaClipCurve, HardestSettingIsAPlainClipAtOne)
{
    FervidaClipCurve curve;
    curve.setCurve (4.0f, 1.0f);
    EXPECT_NEAR (curve.effectiveDrive(), 4.0, 1e-6);
    for (double u : { 0.0, 0.1, 0.5, 0.999, 1.0, 1.5, 10.0 })
        EXPECT_NEAR (u * curve.gain (u), std::min (u, 1.0), 1e-12) << u;
}

TEST (FervidaClipCurve, SoftCurvesMatchTheirClosedForms)
{
    // A drive equal to a member's small-signal gain at shape 0 selects exactly that member:
    // the curve carries all the drive and the effective drive is 1.
    struct Case
    {
        const char* name;
        double smallSignalGain;
        std::function<double (double)> derivative;
    };
    const Case cases[] = {
        { "1 - u^2", 1.5, [] (double t) { return 1.0 - t * t; } },
        { "1 - u^10", 11.0 / 10.0, [] (double t) { return 1.0 - std::pow (t, 10.0); } },
        { "1 - u^26", 27.0 / 26.0, [] (double t) { return 1.0 - std::pow (t, 26.0); } },
        { "(1 - u^2)^2", 15.0 / 8.0, [] (double t) { return std::pow (1.0 - t * t, 2.0); } },
    };

    for (const auto& c : cases)
    {
        FervidaClipCurve curve;
        curve.setCurve ((float) c.smallSignalGain, 0.0f);
        EXPECT_NEAR (curve.effectiveDrive(), 1.0, 1e-6) << c.name;
        for (double u = 0.0; u <= 1.6; u += 0.05)
            EXPECT_NEAR (u * curve.gain (u), closedFormCurve (c.derivative, u), 2e-6) << c.name << " at " << u;
    }
}

TEST (FervidaClipCurve, SoftestCurveIsTheSteepestMemberAndNeverExceedsOne)
{
    FervidaClipCurve curve;
    curve.setCurve (100.0f, 0.0f);                   // more drive than the curve can carry
    EXPECT_NEAR (curve.effectiveDrive(), 1.0, 1e-6); // the excess is not applied
    const auto derivative = [] (double t) { return std::pow (1.0 - t * t, 13.0); };
    for (double u = 0.0; u <= 2.0; u += 0.1)
    {
        EXPECT_NEAR (u * curve.gain (u), closedFormCurve (derivative, u), 1e-5) << u;
        EXPECT_LE (u * curve.gain (u), 1.0 + 1e-12);
    }
}

TEST (FervidaClipCurve, IntegralsMatchNumericIntegration)
{
    for (float shape : { 0.0f, 0.3f, 1.0f })
    {
        FervidaClipCurve curve;
        curve.setCurve (3.0f, shape);
        for (double u : { 0.2, 0.7, 1.0, 1.3, 3.0 })
        {
            const double g = integrate ([&] (double t) { return curve.gain (t); }, 0.0, u, 4000);
            const double f = integrate ([&] (double t) { return t * curve.gain (t); }, 0.0, u, 4000);
            EXPECT_NEAR (curve.gainIntegral (u), g, 1e-6) << shape << " " << u;
            EXPECT_NEAR (curve.curveIntegral (u), f, 1e-6) << shape << " " << u;
        }
    }
}

TEST (FervidaClipCurve, IntegralsOfManyInputsAreEachInputsOwnUnderItsCurve)
{
    // The anti-aliased gain divides differences of integrals by the squared step, which
    // magnifies their last bits: evaluated many at a time, each must be the very value the
    // one-input form gives, under whichever of two curves the input takes.
    FervidaClipCurve soft, hard;
    soft.setCurve (3.0f, 0.1f);
    hard.setCurve (2.0f, 0.8f);
    const double inputs[] = { 0.0, 1e-7, 0.31, 0.999, 1.0, 1.7, 12.0, 0.5, 0.02, 2.0, 0.75, 1e-3, 3.3, 0.66, 0.9, 0.125 };
    for (int count : { 2, 4, 8, 16 })
    {
        SCOPED_TRACE (count);
        bool underHard[16];
        for (int i = 0; i < count; ++i)
            underHard[i] = i % 3 == 1;
        double gainIntegrals[16], curveIntegrals[16], eitherGain[16], eitherCurve[16];
        soft.integrals (inputs, count, gainIntegrals, curveIntegrals);
        FervidaClipCurve::integralsUnderEither (soft, hard, underHard, inputs, count, eitherGain, eitherCurve);
        for (int i = 0; i < count; ++i)
        {
            const auto& curve = underHard[i] ? hard : soft;
            EXPECT_EQ (gainIntegrals[i], soft.gainIntegral (inputs[i])) << inputs[i];
            EXPECT_EQ (curveIntegrals[i], soft.curveIntegral (inputs[i])) << inputs[i];
            EXPECT_EQ (eitherGain[i], curve.gainIntegral (inputs[i])) << inputs[i];
            EXPECT_EQ (eitherCurve[i], curve.curveIntegral (inputs[i])) << inputs[i];
        }
    }
}

TEST (FervidaClipCurve, AntiAliasedGainIsTheTriangularAverageOfTheLastTwoSteps)
{
    FervidaClipCurve curve;
    curve.setCurve (3.0f, 0.2f);

    // Constant input on the first channel: both steps are shorter than the threshold, each
    // half gives g / 2. Moving input on the second: the weight rises linearly from u[n-2] to
    // u[n-1] and falls to u[n]. The channels keep separate histories.
    const double u[] = { 0.3, 0.9, 1.6 };
    std::array<double, 2> result {};
    for (double second : u)
        result = curve.antiAliasedGains ({ 1.7, second });
    EXPECT_NEAR (result[0], curve.gain (1.7), 1e-12);
    const double rising =
        integrate ([&] (double t) { return curve.gain (t) * (t - u[0]); }, u[0], u[1], 4000) / ((u[1] - u[0]) * (u[1] - u[0]));
    const double falling =
        integrate ([&] (double t) { return curve.gain (t) * (u[2] - t); }, u[1], u[2], 4000) / ((u[2] - u[1]) * (u[2] - u[1]));
    EXPECT_NEAR (result[1], rising + falling, 1e-6);

    // A step from zero into the polynomial and one across the top of it (the integrals'
    // other branches), on the channel that was constant.
    for (double first : { 0.0, 0.5, 2.5 })
        result = curve.antiAliasedGains ({ first, 1.6 });
    const double acrossRising = integrate ([&] (double t) { return curve.gain (t) * t; }, 0.0, 0.5, 4000) / (0.5 * 0.5);
    const double acrossFalling = integrate ([&] (double t) { return curve.gain (t) * (2.5 - t); }, 0.5, 2.5, 4000) / (2.0 * 2.0);
    EXPECT_NEAR (result[0], acrossRising + acrossFalling, 1e-6);
}
