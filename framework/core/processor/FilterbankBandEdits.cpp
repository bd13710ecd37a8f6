// The band edits every filter-bank product offers: inserting and removing a band
// and carrying the per-band values over to a new set of centres. Message thread.
#include "core/processor/FilterbankAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
void setPlain (OrvaneParameterFloat* p, float plainValue)
{
    p->setPlainValueNotifyingHost (plainValue);
}

void setSwitch (OrvaneParameterBool* p, bool on)
{
    p->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

/** How far (Hz) a remapped end centre may lie outside the old range and still count
    as the end band: well above single-precision rounding of a mel round trip. */
float edgeToleranceHz (float centreHz)
{
    return std::max (0.01f, 1.0e-5f * std::abs (centreHz));
}

void setBandCount (OrvaneParameterChoice* p, int index)
{
    p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
}
} // namespace

void FilterbankAudioProcessor::addBandColumn (const std::array<OrvaneParameterFloat*, maxBands>& parameters, float newBandValue)
{
    bandColumns.push_back ({ &parameters, newBandValue });
}

void FilterbankAudioProcessor::insertBand (int index)
{
    const int last = numFiltersParameter->getIndex();
    const int count = last + 1;

    // A new band can open at any position up to one past the last band; anything
    // beyond would leave a gap of bands nobody placed.
    if (count >= maxBands || index < 0 || index > count)
        return;

    std::array<float, maxBands> centres {};
    for (int b = 0; b < maxBands; ++b)
        centres[(size_t) b] = centreParameters[(size_t) b]->getPlainValue();

    for (int k = maxBands - 1; k > index; --k)
    {
        setPlain (centreParameters[(size_t) k], std::trunc (centres[(size_t) k - 1]));
        for (const auto& column : bandColumns)
            setPlain ((*column.parameters)[(size_t) k], (*column.parameters)[(size_t) k - 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) k], soloParameters[(size_t) k - 1]->isOn());
    }

    const float below = index > 0 ? centres[(size_t) index - 1] : 0.0f;
    setPlain (centreParameters[(size_t) index], 0.5f * (centres[(size_t) index] + below));
    for (const auto& column : bandColumns)
        setPlain ((*column.parameters)[(size_t) index], column.newBandValue);
    setSwitch (soloParameters[(size_t) index], false);

    setBandCount (numFiltersParameter, last + 1);
}

void FilterbankAudioProcessor::removeBand (int first)
{
    const int last = numFiltersParameter->getIndex();
    if (first < 0 || first > last)
        return;

    for (int i = first; i < last; ++i)
    {
        setPlain (centreParameters[(size_t) i], std::trunc (centreParameters[(size_t) i + 1]->getPlainValue()));
        for (const auto& column : bandColumns)
            setPlain ((*column.parameters)[(size_t) i], (*column.parameters)[(size_t) i + 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) i], soloParameters[(size_t) i + 1]->isOn());
    }

    setBandCount (numFiltersParameter, std::max (last - 1, 0));
}

void FilterbankAudioProcessor::remapBandParameters (std::vector<float>& oldCentres, std::vector<float>& newCentres)
{
    const size_t numOld = std::min (oldCentres.size(), (size_t) maxBands);
    const size_t numNew = std::min (newCentres.size(), (size_t) maxBands);

    // Every new value is worked out from the old ones before any parameter changes.
    std::vector<std::array<float, maxBands>> remapped (bandColumns.size());

    for (size_t c = 0; c < bandColumns.size(); ++c)
    {
        const auto& column = *bandColumns[c].parameters;
        auto& values = remapped[c];
        values.fill (0.0f);
        const auto valueOf = [&column] (size_t band) { return column[band]->getPlainValue(); };

        if (numOld == 1)
        {
            for (size_t k = 0; k < numNew; ++k)
                values[k] = valueOf (0);
            continue;
        }

        if (numOld == 0)
            continue;

        // Each new centre takes the values of the old pair around it, weighted by
        // distance; a centre outside the old range gets 0. Centres pass through
        // single-precision mel arithmetic on their way from the pages, so the end bands
        // of a re-spacing can land a hair outside the old range: they still belong to
        // the old end bands.
        const float first = oldCentres[0], last = oldCentres[numOld - 1];
        for (size_t k = 0; k < numNew; ++k)
        {
            float centre = newCentres[k];
            if (centre < first && centre >= first - edgeToleranceHz (first))
                centre = first;
            if (centre > last && centre <= last + edgeToleranceHz (last))
                centre = last;
            for (size_t i = 0; i < numOld; ++i)
            {
                const size_t upper = std::min (i + 1, numOld - 1);
                const float lo = oldCentres[i];
                const float hi = oldCentres[upper];
                if (! (lo <= centre && centre <= hi))
                    continue;

                if (lo < hi)
                {
                    const double w = ((double) hi - (double) centre) / ((double) hi - (double) lo + 0.1);
                    values[k] = (float) (w * valueOf (i) + (1.0 - w) * valueOf (upper));
                }
                else
                {
                    values[k] = valueOf (i);
                }
            }
        }
    }

    for (size_t k = 0; k < (size_t) maxBands; ++k)
        for (size_t c = 0; c < bandColumns.size(); ++c)
            setPlain ((*bandColumns[c].parameters)[k], remapped[c][k]);
}
