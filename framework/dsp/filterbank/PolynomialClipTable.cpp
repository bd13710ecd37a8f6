/*
 * Computes every clip shape once up front, so that a change of control slope costs only a search
 * and a linear blend of two stored rows.
 */
#include "PolynomialClipTable.h"

#include <algorithm>

PolynomialClipTable::PolynomialClipTable() noexcept
{
    for (int s = 0; s < SoftClipShapes::numShapes; ++s)
    {
        SoftClipShapes::computeShape (s, rows[s], work);
        breakpoints[s] = rows[s][0];
    }
}

void PolynomialClipTable::interpolate (float control) noexcept
{
    const float highest = (float) breakpoints[SoftClipShapes::numShapes - 1];
    const float lowest = (float) breakpoints[0];
    const float a = control >= lowest ? std::min (control, highest) : lowest;

    int j = 0;
    // Stops one short of the last shape so that row j + 1 exists; at the highest breakpoint t
    // becomes 1 and selects that last row.
    for (int s = 1; s < SoftClipShapes::numShapes - 1; ++s)
        if (breakpoints[s] <= (double) a)
            j = s;

    const double t = std::clamp (((double) a - breakpoints[j]) / (breakpoints[j + 1] - breakpoints[j]), 0.0, 1.0);
    for (int p = 0; p < SoftClipShapes::numPowers; ++p)
        current[p] = (1.0 - t) * rows[j][p] + t * rows[j + 1][p];
}
