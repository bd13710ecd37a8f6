/*
 * Keeps track of how many bands a page shows and, after the user's own pick, spreads the bands
 * over the new count. update checks the count, notes the old outer centres and takes the count
 * over; respace then moves the centres, carries the band values across and refills the custom
 * series. The user's mark is used up by the first change of count that is taken over.
 */
#include "BandCountFollower.h"

#include <core/processor/FilterbankAudioProcessor.h>

#include <cmath>

bool BandCountFollower::update (int n)
{
    if (n < 1 || n > processor.getMaxNumBands() || n > FilterbankAudioProcessor::maxBands)
        return false;
    // A repeated count is accepted but leaves the user's mark set for the next real change.
    if (n == shownBandCount)
        return true;

    auto lowHz = 0.0f, highHz = 20000.0f;
    if (shownBandCount >= 2)
    {
        // Read before respace runs, since that overwrites the centres this range comes from.
        lowHz = processor.centreParameters[0]->getPlainValue();
        highHz = processor.centreParameters[(size_t) shownBandCount - 1]->getPlainValue();
    }
    const auto previousCount = shownBandCount;
    shownBandCount = n;
    if (chosenByUser)
    {
        respace (previousCount, n, lowHz, highHz);
        chosenByUser = false;
    }
    return true;
}

void BandCountFollower::respace (int previousCount, int n, float lowHz, float highHz)
{
    // The old centres are copied before the new spacing replaces them; remapBandParameters needs
    // both lists.
    std::vector<float> oldCentres, newCentres;
    for (int i = 0; i < previousCount; ++i)
        oldCentres.push_back (processor.centreParameters[(size_t) i]->getPlainValue());
    processor.setMelSpacedFrequencies (n, true, lowHz, highHz);
    for (int i = 0; i < n; ++i)
        newCentres.push_back (processor.centreParameters[(size_t) i]->getPlainValue());
    // Nothing to carry over before the page has shown any band.
    if (! oldCentres.empty())
        processor.remapBandParameters (oldCentres, newCentres);

    const auto series = customCentreSeries (n);
    for (size_t i = 0; i < series.size(); ++i)
        processor.customCentres[i] = series[i];
}

std::vector<float> BandCountFollower::customCentreSeries (int n)
{
    if (n < 1)
        return {};
    std::vector<float> centres ((size_t) n, 0.0f);
    // For one band the divisor below would be 1.3^0 - 1 = 0, so the single centre stays at 0 Hz.
    if (n == 1)
        return centres;
    const auto ratio = static_cast<double> (1.3f);
    // For three bands this is 1.69 - 1 = 0.69, giving centres of 0, about 8696 and 20000 Hz.
    const auto last = std::pow (ratio, n - 1) - 1.0;
    for (int i = 0; i < n; ++i)
        centres[(size_t) i] = static_cast<float> (20000.0 * (std::pow (ratio, i) - 1.0) / last);
    return centres;
}
