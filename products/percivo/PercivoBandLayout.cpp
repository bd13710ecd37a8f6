// Band edits of the filter-bank page and the hand-over of a new band layout to the
// engines. Message thread, except filterBankChanged (see its comment).
#include "PercivoProcessor.h"

#include <cmath>

namespace
{
void setPlain (OrvaneParameterFloat* p, float plainValue) { p->setPlainValueNotifyingHost (plainValue); }

void setSwitch (OrvaneParameterBool* p, bool on) { p->setValueNotifyingHost (on ? 1.0f : 0.0f); }

void setBandCount (OrvaneParameterChoice* p, int index) { p->setValueNotifyingHost (p->convertTo0to1 ((float) index)); }
} // namespace

void PercivoProcessor::filterBankChanged()
{
    // The band check's snapshot is taken whole, never while the audio thread writes it.
    const auto layout = readBandSnapshot();
    if (layout.count < 1)
        return;

    // The engine that will run the new layout designs its kernels now, so that the
    // engine switch that follows never has to design on the audio thread.
    engine4.designAhead (layout.count, layout.centres.data());
    engine8.designAhead (layout.count, layout.centres.data());
    engine12.designAhead (layout.count, layout.centres.data());
    engine16.designAhead (layout.count, layout.centres.data());
    engine20.designAhead (layout.count, layout.centres.data());
    engine24.designAhead (layout.count, layout.centres.data());
    engine28.designAhead (layout.count, layout.centres.data());

    sharedState.publishedLayout.publish (layout.count, layout.centres.data(), maxBands);
}

void PercivoProcessor::insertBand (int index)
{
    const int last = numFiltersParameter->getIndex();
    const int count = last + 1;
    if (count >= maxBands || index < 0 || index > count)
        return;

    std::array<float, maxBands> centres{};
    for (int b = 0; b < maxBands; ++b)
        centres[(size_t) b] = centreParameters[(size_t) b]->getPlainValue();

    for (int k = maxBands - 1; k > index; --k)
    {
        setPlain (centreParameters[(size_t) k], std::trunc (centres[(size_t) k - 1]));
        setPlain (bandTransientParameters[(size_t) k], bandTransientParameters[(size_t) k - 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) k], soloParameters[(size_t) k - 1]->isOn());
    }

    const float below = index > 0 ? centres[(size_t) index - 1] : 0.0f;
    setPlain (centreParameters[(size_t) index], 0.5f * (centres[(size_t) index] + below));
    setPlain (bandTransientParameters[(size_t) index], bandTransientParameters[(size_t) index]->convertFrom0to1 (
                                                           bandTransientParameters[(size_t) index]->getDefaultValue()));
    setSwitch (soloParameters[(size_t) index], false);

    setBandCount (numFiltersParameter, last + 1);
}

void PercivoProcessor::removeBand (int index)
{
    const int last = numFiltersParameter->getIndex();
    if (index < 0 || index > last)
        return;

    for (int i = index; i < last; ++i)
    {
        setPlain (centreParameters[(size_t) i], std::trunc (centreParameters[(size_t) i + 1]->getPlainValue()));
        setPlain (bandTransientParameters[(size_t) i], bandTransientParameters[(size_t) i + 1]->getPlainValue());
        setSwitch (soloParameters[(size_t) i], soloParameters[(size_t) i + 1]->isOn());
    }

    // The old last band keeps its values; one band is the minimum.
    setBandCount (numFiltersParameter, std::max (last - 1, 0));
}

void PercivoProcessor::remapBandParameters (std::vector<float>& oldCentres, std::vector<float>& newCentres)
{
    std::array<float, maxBands> values{};
    const auto valueOf = [this] (size_t band) { return bandTransientParameters[band]->getPlainValue(); };

    const size_t numOld = std::min (oldCentres.size(), (size_t) maxBands);
    const size_t numNew = std::min (newCentres.size(), (size_t) maxBands);

    // Centres pass through single-precision mel arithmetic on their way to the page, so
    // the end bands of a re-spacing can land a hair outside the old range; they still
    // belong to the old end bands.
    const auto tolerance = [] (float hz) { return std::max (0.01f, 1.0e-5f * std::abs (hz)); };

    if (numOld == 1)
    {
        for (size_t k = 0; k < numNew; ++k)
            values[k] = valueOf (0);
    }
    else if (numOld > 1)
    {
        for (size_t k = 0; k < numNew; ++k)
        {
            float c = newCentres[k];
            const float first = oldCentres[0], last = oldCentres[numOld - 1];
            if (c < first && c >= first - tolerance (first))
                c = first;
            if (c > last && c <= last + tolerance (last))
                c = last;

            for (size_t j = 0; j < numOld; ++j)
            {
                const size_t upper = std::min (j + 1, numOld - 1);
                const float lo = oldCentres[j];
                const float hi = oldCentres[upper];
                if (! (lo <= c && c <= hi))
                    continue;

                if (lo < hi)
                {
                    const double t = ((double) hi - (double) c) / ((double) hi - (double) lo + 0.1);
                    values[k] = (float) ((valueOf (j) - valueOf (upper)) * t + valueOf (upper));
                }
                else
                {
                    values[k] = valueOf (j);
                }
            }
        }
    }

    for (size_t k = 0; k < (size_t) maxBands; ++k)
        setPlain (bandTransientParameters[k], values[k]);
}
