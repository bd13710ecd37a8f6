#include "core/algorithm/OrvaneAlgorithmManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

OrvaneAlgorithmManager::OrvaneAlgorithmManager (std::vector<OrvaneAlgorithm*> engines, OrvaneAlgorithm* initial)
    : algorithms (std::move (engines))
{
    assert (! algorithms.empty());
    assert (std::find (algorithms.begin(), algorithms.end(), nullptr) == algorithms.end());

    current = initial != nullptr ? initial : algorithms.front();
}

void OrvaneAlgorithmManager::setAlgorithm (OrvaneAlgorithm* engine, bool immediate) noexcept
{
    if (engine == nullptr)
        return;

    if (immediate)
    {
        current = engine;
        fadingOut = false;
        fadingIn = false;
        waitingForReady = false;
        return;
    }

    if (engine == current && waitingForReady)
    {
        // Asked back before the fade began: nothing to switch.
        waitingForReady = false;
        pending = nullptr;
    }

    if (engine == current || engine == pending)
        return;

    // The incoming engine designs what it needs off the audio thread; the current
    // one plays on meanwhile, and the fade starts once the new one is ready.
    pending = engine;
    pending->prepareToSwapIn();
    waitingForReady = true;
    waitedSamples = 0;
    startFadeOutWhenReady (0);
}

void OrvaneAlgorithmManager::startFadeOutWhenReady (int numSamples) noexcept
{
    if (! waitingForReady || pending == nullptr)
        return;

    if (! pending->isReadyToSwapIn() && waitedSamples < maxReadyWaitSamples)
    {
        waitedSamples += numSamples;
        return;
    }

    waitingForReady = false;
    fadingOut = true;
    fadingIn = false;
    targetGain = fadeOutTarget;
}

void OrvaneAlgorithmManager::prepare (float sampleRate) noexcept
{
    if (sampleRate > 0.0f)
        step = 100.0f / sampleRate;
}

void OrvaneAlgorithmManager::prepareAll (float sampleRate)
{
    for (auto* engine : algorithms)
        engine->prepareToPlay (sampleRate);
}

int OrvaneAlgorithmManager::getLatencySamples() const
{
    return current->getLatencySamples();
}

void OrvaneAlgorithmManager::process (float** channels, int startSample, int numSamples, int numChannels, float** sidechain,
                                      int numSidechainChannels) noexcept
{
    startFadeOutWhenReady (numSamples);
    current->process (channels, startSample, numSamples, numChannels, sidechain, numSidechainChannels);

    if ((fadingOut || fadingIn) && numSamples > 0)
    {
        for (int s = startSample; s < startSample + numSamples; ++s)
        {
            // Moves toward the target by at most one step and lands exactly on it.
            gain = gain - step > targetGain ? gain - step : std::min (gain + step, targetGain);

            const auto applied = std::max (gain, 0.0f);

            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][s] *= applied;
        }
    }

    if (fadingOut && gain < 0.0f)
    {
        // The output is silent now: the new engine starts from a clean state
        // with the next block, and the gain rises again from below zero.
        if (pending != nullptr)
        {
            current = pending;
            current->reset();
        }

        targetGain = 1.0f;
        pending = nullptr;
        fadingOut = false;
        fadingIn = true;
    }
    else if (fadingIn && gain == targetGain && gain >= 0.9999f)
    {
        fadingOut = false;
        fadingIn = false;
    }
}

bool OrvaneAlgorithmManager::isSwitching() const noexcept
{
    return fadingOut;
}

OrvaneAlgorithm* OrvaneAlgorithmManager::getAlgorithmForBandCount (int numBands) const noexcept
{
    const auto lastIndex = static_cast<int> (algorithms.size()) - 1;
    const auto index = std::clamp ((numBands - 1) / 4, 0, lastIndex);
    return algorithms[static_cast<std::size_t> (index)];
}
