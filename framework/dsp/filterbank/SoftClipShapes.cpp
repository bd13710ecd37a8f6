/*
 * Builds the raw terms of every shape above 0 in work, then divides them by their sum so that f
 * (1) = 1.
 */
#include "SoftClipShapes.h"

#include <cmath>

namespace SoftClipShapes
{
void computeShape (int shape, double* coefficients, double* work) noexcept
{
    for (int p = 0; p < numPowers; ++p)
    {
        coefficients[p] = 0.0;
        work[p] = 0.0;
    }

    if (shape <= 0)
    {
        coefficients[0] = 1.0;
        return;
    }

    if (shape <= 13)
    {
        // Shape 13 gives k = 1: 1 and −1/3 over 2/3 make 1.5 and −0.5.
        const int k = 14 - shape;
        work[0] = 1.0;
        work[k] = -1.0 / (double) (2 * k + 1);
        const double sum = work[0] + work[k];
        coefficients[0] = work[0] / sum;
        coefficients[k] = work[k] / sum;
        return;
    }

    // shape must not exceed 25, where n = 14 fills both arrays.
    const int n = shape - 11;
    auto factorial = [] (int m) {
        double product = 1.0;
        for (int i = 2; i <= m; ++i)
            product *= (double) i;
        return product;
    };

    double sum = 0.0;
    for (int p = 0; p < n; ++p)
    {
        // The binomial's (n − 1)! is left out, as dividing by sum cancels it.
        work[p] = std::pow (-1.0, (double) p) / (factorial (n - 1 - p) * factorial (p) * (double) (2 * p + 1));
        sum += work[p];
    }
    for (int p = 0; p < n; ++p)
        coefficients[p] = work[p] / sum;
}
} // namespace SoftClipShapes
