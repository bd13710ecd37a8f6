/*
 * Fills the bank with one settled five-band layout, designs its filters, and later silences it or
 * changes its lane count.
 */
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
        // Current and previous centres match and both fades are off before updateFilters() runs,
        // so the design starts without a transition.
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
