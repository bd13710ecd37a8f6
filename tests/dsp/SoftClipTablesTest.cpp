/*
 * Pins two readers of one family of odd polynomials that rise to a ceiling of 1 at input 1: one
 * finds a shape through a precomputed position map, the other blends two neighbouring rows. The
 * helpers work from the raw coefficients, so the tables are judged by the curves they describe.
 * Both readers must land on an end shape when the control is out of range.
 */
#include "dsp/filterbank/ClipperShapeTable.h"
#include "dsp/filterbank/PolynomialClipTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
double evaluate (const double* coefficients, double x)
{
    double sum = 0.0;
    for (int p = 0; p < SoftClipShapes::numPowers; ++p)
        sum += coefficients[p] * std::pow (x, 2 * p + 1);
    return sum;
}

double slopeAtOne (const double* coefficients)
{
    double sum = 0.0;
    for (int p = 0; p < SoftClipShapes::numPowers; ++p)
        sum += (2 * p + 1) * coefficients[p];
    return sum;
}
} // namespace

TEST (SoftClipTables, ShapesMeetTheCeilingSmoothlyAndMatchExactFractions)
{
    PolynomialClipTable table;
    for (int s = 0; s < SoftClipShapes::numShapes; ++s)
    {
        SCOPED_TRACE (s);
        EXPECT_NEAR (evaluate (table.rows[s], 1.0), 1.0, 1e-12);
        // Shape 0 is the straight line of the hard clip: its slope at the ceiling is 1, and it has
        // no predecessor to compare with.
        if (s == 0)
            continue;
        EXPECT_NEAR (slopeAtOne (table.rows[s]), 0.0, 1e-9);
        EXPECT_GT (table.breakpoints[s], table.breakpoints[s - 1]);
        if (s < 14)
        {
            EXPECT_NEAR (table.breakpoints[s], (2.0 * (14 - s) + 1) / (2.0 * (14 - s)), 1e-15);
        }
    }

    const double exact[] { 15.0 / 8, 35.0 / 16, 315.0 / 128, 693.0 / 256 };
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (table.breakpoints[14 + i], exact[i], 1e-14);
    // Shape 14 is (15x - 10x^3 + 3x^5) / 8: at x = 1 its value is 8/8 and its slope (15 - 30 + 15)
    // / 8 = 0.
    EXPECT_NEAR (table.rows[14][1], -10.0 / 8, 1e-14);
    EXPECT_NEAR (table.rows[14][2], 3.0 / 8, 1e-14);
    for (int p = 3; p < SoftClipShapes::numPowers; ++p)
        EXPECT_EQ (table.rows[14][p], 0.0);
    EXPECT_NEAR (table.breakpoints[25], 4.184487, 1e-6);
    // Compared exactly: this is the double just below 1.5, so a reordered calculation that rounds
    // differently fails.
    EXPECT_EQ (table.rows[13][0], 1.4999999999999998);
}

TEST (SoftClipTables, TheShapeMapReaderServesTheWholeControlRange)
{
    auto table = std::make_unique<ClipperShapeTable>();
    table->build();

    EXPECT_EQ (table->positionMap[0], 0.0);
    // Entries are evenly spaced in control from 1 to the last breakpoint, about 0.001555 apart.
    // Shape 1 starts at 27/26, so entry 1 sits 0.001555 / 0.03846 = 0.0404 of the way to it.
    EXPECT_NEAR (table->positionMap[1], 0.040428063, 1e-8);
    EXPECT_NEAR (table->positionMap[2], 0.080856127, 1e-8);
    EXPECT_NEAR (table->positionMap[1024], 16.5335618, 1e-6);
    EXPECT_NEAR (table->positionMap[2047], 24.989967, 1e-5);
    EXPECT_EQ (table->positionMap[2048], 25.0);
    for (int p = 0; p < SoftClipShapes::numPowers; ++p)
        EXPECT_EQ (table->coefficients[p][26], 0.0);

    for (double x : { 0.1, 0.5, 1.0, 2.0 })
        EXPECT_NEAR (table->gain (1.0, x), x > 1.0 ? 1.0 / x : 1.0, 1e-12) << "control 1 is a hard clip";

    EXPECT_NEAR (table->shapePosition (1.5), 13.0, 1e-3);
    EXPECT_NEAR (table->gain (1.5, 0.5), 1.375, 2e-3);

    // At and above the largest slope the reader lands on shape 25 without reading past the map.
    for (double control : { table->breakpoints[25], 5.0, 100.0 })
    {
        EXPECT_EQ (table->shapePosition (control), 25.0);
        EXPECT_NEAR (table->gain (control, 0.5) * 0.5, 0.99510, 1e-5);
        EXPECT_NEAR (table->gain (control, 1.0), 1.0, 1e-12);
    }
    EXPECT_EQ (table->shapePosition (0.5), 0.0) << "controls below the first slope read shape 0";
    EXPECT_EQ (table->shapePosition (std::nan ("")), 0.0);
}

TEST (SoftClipTables, TheRowReaderBlendsNeighboursAndKeepsTheCeiling)
{
    PolynomialClipTable table;
    // Value and slope at 1 are linear in the coefficients, so a blend whose weights sum to one
    // keeps both. Control 1.2 lies 0.4 of the way from 7/6 to 5/4.
    for (float control : { 1.2f, 1.7f, 2.5f, 3.9f })
    {
        SCOPED_TRACE (control);
        table.interpolate (control);
        EXPECT_NEAR (table.current[0], control, 1e-6);
        EXPECT_NEAR (evaluate (table.current, 1.0), 1.0, 1e-12);
        EXPECT_NEAR (slopeAtOne (table.current), 0.0, 1e-9);
    }

    table.interpolate (std::nanf (""));
    EXPECT_EQ (table.current[0], 1.0) << "a NaN control reads shape 0";

    table.interpolate (10.0f);
    EXPECT_NEAR (evaluate (table.current, 0.5), 0.99510, 1e-5);
    EXPECT_NEAR (evaluate (table.current, 1.0), 1.0, 1e-6);
}
