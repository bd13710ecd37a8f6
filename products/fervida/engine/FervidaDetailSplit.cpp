#include "FervidaDetailSplit.h"

#include <algorithm>
#include <cmath>

void FervidaDetailSplit::prepare (int fftSize, float sampleRate)
{
    module.prepare (fftSize, sampleRate);
    module.numBands.store (numBands);
    module.previousNumBands.store (numBands);
    for (size_t k = 0; k < centres.size(); ++k)
    {
        module.bandCentres[k].current.store (centres[k]);
        module.bandCentres[k].previous.store (centres[k]);
    }
    module.fadingOut.store (false);
    module.fadingIn.store (false);
    module.updateFilters();
}

void FervidaDetailSplit::setNumChannels (int numChannels) noexcept
{
    module.numLanes = module.numLanesInUse = std::clamp (numChannels, 1, 2);
}

void FervidaDetailSplit::clear() noexcept
{
    if (! module.prepared.load())
        return;
    module.clearState();
    module.changeRequested.store (true);
}

std::array<float, 2> FervidaDetailSplit::detailGain (const std::array<float, 2>& deviation, float drive, float knee) noexcept
{
    module.processSample (deviation.data(), bandOutputs.data());

    std::array<float, 2> result {};
    for (int c = 0; c < 2; ++c)
    {
        float sum = drive;
        for (int b = 0; b < numBands; ++b)
            sum += smoothMinimum (std::min (bandOutputs[(size_t) (b * 2 + c)], 0.0f), knee);
        result[(size_t) c] = std::isfinite (sum) ? std::max (sum, 0.0f) : 0.0f;
    }
    return result;
}
