#include "TonalisProcessor.h"

#include "LegacyBandGainView.h"
#include "TonalisIds.h"
#include "engine/TonalisGainLaw.h"

#include "core/processor/ProductIdentity.h"
#include "core/units/Decibels.h"

#include <algorithm>
#include <cmath>

TonalisProcessor::TonalisProcessor()
    : FilterbankAudioProcessor (thisProduct(), stereoEffectBuses().withInput ("Sidechain", juce::AudioChannelSet::stereo(), true))
{
    createParameters();
    legacyForwarding = true;
    setLegacyRanges();
    createParameterTree();
    runBandEngines (engines);
}

void TonalisProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const BandPreparation preparing { *this };
    auto& s = sharedState;
    s.active = activeParameter->isOn();

    const auto channelsOf = [this] (bool isInput) {
        const auto* bus = getBus (isInput, 0);
        return bus != nullptr ? bus->getNumberOfChannels() : 0;
    };
    preparedChannels = std::max (channelsOf (true), channelsOf (false));

    lastInputLevel = readLevels().inputDb;
    s.inputGain.target = s.inputGain.current = OrvaneDecibels::toGain (lastInputLevel);

    matchClock.prepare (sampleRate);
    matchTickDue = false;
    // Audio is stopped: the forced update publishes the layout of the parameters and
    // takes it into the engines' block values at once.
    updateParameters (true, false);
    // Audio is stopped: the band gains start on the targets the update gave them, by
    // the one gain law of the per-block update, with nothing to ramp.
    for (auto& gain : s.bandGain)
        gain.current = gain.target;
    s.numChannels = preparedChannels;
    s.maxBlockSize = maximumBlockSize;

    const int samplesPerEntry = 256 * rateFactorFor (sampleRate);
    for (int index = 0; index < numDisplayChannels; ++index)
    {
        auto* channel = static_cast<DisplayChannelDB*> (getDisplayChannel (index));
        channel->reset();
        channel->setSamplesPerEntry (samplesPerEntry);
    }

    // Gains cross their whole range in 2 ms, the delta and wet mixes in 10 ms.
    constexpr float gainRangesPerSecond = 1.0f / 0.002f;
    constexpr float mixRangesPerSecond = 1.0f / 0.01f;
    const float perSample = 1.0f / (float) sampleRate;
    s.inputGain.step = s.outputGain.step = perSample * gainRangesPerSecond;
    s.setBandGainStep (perSample * gainRangesPerSecond);
    s.deltaMix.step = s.directMix.step = perSample * mixRangesPerSecond;

    // The manager's own fade step stays at its construction value: engine switches
    // fade over 480 samples at every rate.
    engines.getManager().prepareAll ((float) sampleRate);

    setLatencySamples (engines.getManager().getLatencySamples());
}

DisplayChannelMutableBase* TonalisProcessor::getDisplayChannel (int index)
{
    using Channel = TonalisDisplayChannel;
    auto& s = sharedState;
    const DisplayChannelRun<Channel, std::unique_ptr<DisplayChannelDB>> runs[] = {
        { Channel::inputPeak, s.inputPeakChannel.data(), TonalisSharedState::numLanes },
        { Channel::outputPeak, s.outputPeakChannel.data(), TonalisSharedState::numLanes },
        { Channel::inputRms, s.inputRmsChannel.data(), TonalisSharedState::numLanes },
        { Channel::outputRms, s.outputRmsChannel.data(), TonalisSharedState::numLanes },
        { Channel::bandInput, s.bandInputChannel.data(), maxBands },
        { Channel::bandOutput, s.bandOutputChannel.data(), maxBands }
    };
    if (auto* owner = findDisplayChannel (runs, index))
        return owner->get();

    // Negative indices too: a page asking beyond the table gets a valid channel.
    return s.bandOutputChannel[0].get();
}

void TonalisProcessor::filterBankChanged()
{
    handOverBandLayout (pendingLayout, engines);
}

void TonalisProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processInTickPieces (buffer, midi, false);
}

void TonalisProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processInTickPieces (buffer, midi, true);
}

void TonalisProcessor::processInTickPieces (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const auto run = [&] (juce::AudioBuffer<float>& piece) {
        if (bypassed)
            FilterbankAudioProcessor::processBlockBypassed (piece, midi);
        else
            FilterbankAudioProcessor::processBlock (piece, midi);
    };

    const int numSamples = buffer.getNumSamples();
    if (! isNonRealtime() || numSamples == 0)
    {
        run (buffer);
        matchClock.advance (numSamples);
        samplesSinceMatchSwitch += numSamples;
        return;
    }

    // A piece that starts at a tick has its update write the match result, so the band
    // gains change at the same sample whatever blocks the host cuts the audio into. The
    // pieces refer to the host's channels (no copy; up to 32 channels take no allocation).
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (numSamples - start, matchClock.samplesToNextTick());
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        matchTickDue = matchClock.isAtTick();
        run (piece);
        matchTickDue = false;
        matchClock.advance (length);
        samplesSinceMatchSwitch += length;
        start += length;
    }
}

void TonalisProcessor::timerCallback()
{
    // Offline the audio thread writes the match result at its own ticks; a write from
    // here would land at whatever point of the render the clock happened to reach.
    if (! isNonRealtime())
    {
        publishBandGainsMovedOffline();

        // The switch itself decides, under the lock a restore or a preset load holds
        // while it sets the band gains: the block update's copy of it lags until the
        // next block, and a tick between a restore and that block would write the match
        // result over the gains just restored.
        const juce::ScopedLock lock (stateLock);
        if (isMatchWriting())
            writeMatchResult (false);
    }

    // What hosts show follows what moved without them: the older gains' views.
    for (auto* view : legacyBandGainViews)
        view->publishIfChanged();

    FilterbankAudioProcessor::timerCallback();
}

void TonalisProcessor::writeMatchResult (bool onAudioThread)
{
    // The correction fades in over the first 100 ticks (5 s) after the switch: ticks of
    // the timer in realtime, whole ticks of audio offline.
    const int ticks = onAudioThread ? (int) std::min<int64_t> (samplesSinceMatchSwitch / matchClock.getTickLength(), 1000)
                                    : matchTicks.load (std::memory_order_relaxed);
    const float fade = std::min ((float) ticks * 0.01f, 1.0f);
    const float amount = matchAmount.load (std::memory_order_relaxed);
    const int bands = juce::jlimit (0, maxBands, getCheckedBandCount());

    for (int b = 0; b < bands; ++b)
    {
        // Offline this runs on the audio thread, beside a restore on the host's: one
        // that has switched the match off meanwhile owns the remaining bands.
        if (onAudioThread && ! matchActiveParameter->isOn())
            return;
        const float ratio = sharedState.matchRatios[(size_t) b].load (std::memory_order_relaxed);
        const float percentage = TonalisGainLaw::matchPercentage (ratio, gainRangeParameter->getPlainValue(), amount, fade);
        if (onAudioThread)
            setBandGainFromAudioThread (b, percentage);
        else
            setBandGainNotifyingHost (b, percentage);
    }

    if (onAudioThread)
    {
        matchTicks.store (ticks + 1, std::memory_order_relaxed);
        return;
    }

    // A switch on the audio thread in the meantime restarts the count there; keep it.
    auto expected = ticks;
    matchTicks.compare_exchange_strong (expected, ticks + 1, std::memory_order_relaxed);
}

bool TonalisProcessor::isMatchWriting() const noexcept
{
    return matchEnabled.load (std::memory_order_relaxed) && matchActiveParameter->isOn();
}

void TonalisProcessor::parametersAboutToBeReplaced()
{
    // The gains about to be set are the gains: the match would rewrite them at its next
    // tick. The switch is excluded from preset loads, so a load would not reach it.
    if (matchActiveParameter->getValue() != 0.0f)
        matchActiveParameter->setValueWithGesture (0.0f);
}

void TonalisProcessor::setBandGainNotifyingHost (int band, float percentage)
{
    bandGainParameters[(size_t) band]->setPlainValueNotifyingHost (percentage);
}

void TonalisProcessor::setBandGainFromAudioThread (int band, float percentage) noexcept
{
    // Telling the host from here would take the parameter's listener lock, and through
    // a VST3 host it would come back into the render later as a stale value.
    auto& parameter = *bandGainParameters[(size_t) band];
    if (percentage == parameter.getPlainValue())
        return;
    parameter.setValue (parameter.plainToNormalised (percentage));
    bandGainsMovedOffline[(size_t) band].store (true, std::memory_order_release);
}

void TonalisProcessor::publishBandGainsMovedOffline()
{
    for (int b = 0; b < maxBands; ++b)
        if (bandGainsMovedOffline[(size_t) b].exchange (false, std::memory_order_acquire))
        {
            auto& parameter = *bandGainParameters[(size_t) b];
            parameter.sendValueChangedMessageToListeners (parameter.getValue());
        }
}
