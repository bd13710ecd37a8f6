#include "TonalisSharedState.h"

namespace
{
/** Lane meters and the two lowest bands keep a long history for the editor's scrolling
    views; the other bands only need the latest values. */
int ringLengthForBand (int band) noexcept
{
    return band < 2 ? 512 : 32;
}
} // namespace

TonalisSharedState::TonalisSharedState()
{
    for (auto& g : bandGain)
        g = SlewedValue { 1.0f, 1.0f, 0.0f };
    for (auto& w : bandWeights)
        w.store (1.0f / (float) usedBands);
    for (auto& r : matchRatios)
        r.store (1.0f);

    for (auto* channels : { &inputPeakChannel, &inputRmsChannel, &outputPeakChannel, &outputRmsChannel })
        for (auto& c : *channels)
            c = std::make_unique<DisplayChannelDB> (512);

    for (int k = 0; k < usedBands; ++k)
    {
        bandInputChannel[(std::size_t) k] = std::make_unique<DisplayChannelDB> (ringLengthForBand (k));
        bandOutputChannel[(std::size_t) k] = std::make_unique<DisplayChannelDB> (ringLengthForBand (k));
    }
}

void TonalisSharedState::stepParameterRamps() noexcept
{
    stepLevelRamps();
    for (auto& g : bandGain)
        g.advance();
}

void TonalisSharedState::stepLevelRamps() noexcept
{
    inputGain.advance();
    outputGain.advance();
    deltaMix.advance();
    directMix.advance();
}

bool TonalisSharedState::areLevelRampsSettled() const noexcept
{
    // A value on its target stays there (a NaN never equals its target, so it still steps).
    return inputGain.current == inputGain.target && outputGain.current == outputGain.target && deltaMix.current == deltaMix.target
           && directMix.current == directMix.target;
}

void TonalisSharedState::setBandGainStep (float step) noexcept
{
    for (auto& g : bandGain)
        g.step = step;
}
