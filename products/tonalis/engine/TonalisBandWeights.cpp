/*
 * Turns band centres into weights that sum to 1, because the midpoints shared by neighbouring
 * bands cancel and the end branches cover the rest.
 */
#include "TonalisBandWeights.h"

#include <cmath>

void computeTonalisBandWeights (const float* centres, int numBands, float* weights, int numWritten) noexcept
{
    constexpr float halfInverseM = 0.14763162f;
    constexpr float inverseM = 0.29526323f;
    const auto mel = [centres] (int k) { return std::log (1.0f + centres[k] * 0.0014285714f); };

    for (int k = 0; k < numWritten; ++k)
    {
        // Testing this first keeps centres from being read past numBands, and the single-band case
        // below avoids mel (1).
        if (k >= numBands)
            weights[k] = 0.0f;
        else if (numBands == 1)
            weights[k] = 1.0f;
        else if (k == 0)
            weights[k] = (mel (1) - mel (0)) * halfInverseM + mel (0) * inverseM;
        else if (k < numBands - 1)
            weights[k] = (mel (k + 1) - mel (k - 1)) * halfInverseM;
        else
            weights[k] = (mel (k) - mel (k - 1)) * halfInverseM + 1.0f - mel (k) * inverseM;
    }
}
