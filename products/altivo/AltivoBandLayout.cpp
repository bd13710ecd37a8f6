// Band edits of the filter-bank page and the hand-over of a new band layout to the
// engines. Message thread, except filterBankChanged (see its comment).
#include "AltivoProcessor.h"

#include <cmath>

namespace
{
void setPlain (OrvaneParameterFloat* p, float plainValue) { p->setPlainValueNotifyingHost (plainValue); }

void setSwitch (OrvaneParameterBool* p, bool on) { p->setValueNotifyingHost (on ? 1.0f : 0.0f); }

void setBandCount (OrvaneParameterChoice* p, int index)
{
    p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
}
} // namespace

void AltivoProcessor::filterBankChanged()
{
    // Runs on the message thread, or on the audio thread while rendering offline or
    // preparing; the shared state's staging never blocks the audio thread.
    const auto layout = readBandSnapshot();
    sharedState.stageBandLayout (layout.count, layout.centres.data(), maxBands);
}

void AltivoProcessor::insertBand (int index)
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
        setPlain (bandGainParameters[(size_t) k], bandGainParameters[(size_t) k - 1]->getPlainValue());
        setPlain (bandTransientParameters[(size_t) k], bandTransientParameters[(size_t) k - 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) k], soloParameters[(size_t) k - 1]->isOn());
    }

    const float below = index > 0 ? centres[(size_t) index - 1] : 0.0f;
    setPlain (centreParameters[(size_t) index], 0.5f * (centres[(size_t) index] + below));
    setPlain (bandGainParameters[(size_t) index], 0.0f);
    setPlain (bandTransientParameters[(size_t) index], 100.0f);
    setSwitch (soloParameters[(size_t) index], false);

    setBandCount (numFiltersParameter, last + 1);
}

void AltivoProcessor::removeBand (int first)
{
    const int last = numFiltersParameter->getIndex();
    if (first < 0 || first > last)
        return;

    for (int i = first; i < last; ++i)
    {
        setPlain (centreParameters[(size_t) i], std::trunc (centreParameters[(size_t) i + 1]->getPlainValue()));
        setPlain (bandGainParameters[(size_t) i], bandGainParameters[(size_t) i + 1]->getPlainValue());
        setPlain (bandTransientParameters[(size_t) i], bandTransientParameters[(size_t) i + 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) i], soloParameters[(size_t) i + 1]->isOn());
    }

    // The old last band keeps its values; one band is the minimum.
    setBandCount (numFiltersParameter, std::max (last - 1, 0));
}

void AltivoProcessor::remapBandParameters (std::vector<float>& oldCentres, std::vector<float>& newCentres)
{
    std::array<float, maxBands> gains {};
    std::array<float, maxBands> transients {};

    const auto gainOf = [this] (size_t band) { return bandGainParameters[band]->getPlainValue(); };
    const auto transientOf = [this] (size_t band) { return bandTransientParameters[band]->getPlainValue(); };

    const size_t numOld = std::min (oldCentres.size(), (size_t) maxBands);
    const size_t numNew = std::min (newCentres.size(), (size_t) maxBands);

    if (numOld == 1)
    {
        for (size_t k = 0; k < numNew; ++k)
        {
            gains[k] = gainOf (0);
            transients[k] = transientOf (0);
        }
    }
    else if (numOld > 1)
    {
        // Each new centre takes the values of the old pair around it, weighted by
        // distance; a centre outside the old range gets 0.
        for (size_t k = 0; k < numNew; ++k)
        {
            const float c = newCentres[k];
            for (size_t i = 0; i < numOld; ++i)
            {
                const size_t upper = std::min (i + 1, numOld - 1);
                const float lo = oldCentres[i];
                const float hi = oldCentres[upper];
                if (! (lo <= c && c <= hi))
                    continue;

                if (lo < hi)
                {
                    const double w = ((double) hi - (double) c) / ((double) hi - (double) lo + 0.1);
                    gains[k] = (float) (w * gainOf (i) + (1.0 - w) * gainOf (upper));
                    transients[k] = (float) (w * transientOf (i) + (1.0 - w) * transientOf (upper));
                }
                else
                {
                    gains[k] = gainOf (i);
                    transients[k] = transientOf (i);
                }
            }
        }
    }

    for (size_t k = 0; k < (size_t) maxBands; ++k)
    {
        setPlain (bandGainParameters[k], gains[k]);
        setPlain (bandTransientParameters[k], transients[k]);
    }
}
