/*
 * Compares the band parameters with a snapshot in each block and passes real changes on to the
 * engines. updateFilterBank publishes the new layout, then calls filterBankChanged at once when
 * offline, or else posts a message that actionListenerCallback turns into the same call on the
 * message thread. Redesigns follow from timerCallback, or inside the block when offline. stateLock
 * keeps message-thread hand-overs, timer redesigns and a BandPreparation apart.
 * createBandParameters has to run before addParameters, which gives the parameters away.
 */
#include "core/processor/FilterbankAudioProcessor.h"

#include "core/processor/FastPow2.h"
#include "core/processor/OrvaneIdentifiers.h"
#include "core/processor/OrvaneProcessingEntry.h"

#include <cmath>

FilterbankAudioProcessor::FilterbankAudioProcessor (const ProductInfo& product, const BusesProperties& buses)
    : OrvaneAudioProcessor (product, buses)
{
    initialiseBandState();
}

FilterbankAudioProcessor::~FilterbankAudioProcessor()
{
    // Stopped before the parameters below can go, because a tick reads every centre parameter.
    stopTimer();
    removeActionListener (this);

    // Until addParameters has run, the parameters belong to this object; afterwards a delete here
    // would be a second one. Pointers still null are harmless to delete.
    if (! bandParametersHandedOver)
    {
        delete numFiltersParameter;
        for (int i = maxBands; --i >= 0;)
        {
            delete centreParameters[(size_t) i];
            delete soloParameters[(size_t) i];
        }
    }
}

void FilterbankAudioProcessor::initialiseBandState()
{
    // This layer hears its own broadcasts, and the product's constructor sends one
    // (the default preset's restore): heard from now on, it would be delivered on
    // the message thread into an object the host's thread is still building.
    if (mayCallFromMessageThread())
        addActionListener (this);

    // The user's own centres start on a geometric spread from 0 Hz to 20 kHz.
    const auto denominator = std::pow (1.2f, static_cast<float> (maxBands - 1)) - 1.0f;
    // Band 0 gets 0 Hz, band 1 gets 20000 * 0.2 / 94.4, about 42 Hz, and band 25 the full 20 kHz.
    for (int i = 0; i < maxBands; ++i)
        customCentres[(size_t) i] = maxCentreHz * (std::pow (1.2f, static_cast<float> (i)) - 1.0f) / denominator;
}

void FilterbankAudioProcessor::createBandParameters (int defaultNumBands, const juce::String& countName,
                                                     const juce::String& centreNamePrefix, const juce::String& soloNamePrefix)
{
    juce::StringArray counts;
    for (int n = 1; n <= maxBands; ++n)
        counts.add (juce::String (n) + " Band");

    // The choice index is the count less one: a default of 8 becomes index 7, and 40 is first
    // limited to 26, giving 25.
    numFiltersParameter = new OrvaneParameterChoice ({ OrvaneIds::bandCount, 1 }, countName, counts,
                                                     juce::jlimit (1, maxBands, defaultNumBands) - 1);

    // Identifiers count bands from 0, names from 1. Each centre is chained to the one
    // below it so the list stays ascending.
    OrvaneParameterOrderedListFloat* previous = nullptr;
    for (int i = 0; i < maxBands; ++i)
    {
        const auto index = juce::String (i);
        const auto number = juce::String (i + 1);
        previous = new OrvaneParameterOrderedListFloat ({ OrvaneIds::bandCentrePrefix + index, 1 }, centreNamePrefix + number,
                                                        0.0f, maxCentreHz, getDefaultCentreFrequency (i), "Hz", false, previous);
        centreParameters[(size_t) i] = previous;
        soloParameters[(size_t) i] =
            new OrvaneParameterBool ({ OrvaneIds::bandSoloPrefix + index, 1 }, soloNamePrefix + number, false);
    }
}

void FilterbankAudioProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    jassert (numFiltersParameter != nullptr && ! bandParametersHandedOver);
    bandParametersHandedOver = true;

    layout.add (handOver (numFiltersParameter));
    for (int i = 0; i < maxBands; ++i)
        layout.add (handOver (centreParameters[(size_t) i]), handOver (soloParameters[(size_t) i]));
}

void FilterbankAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processHostBlock (buffer, false);
}

void FilterbankAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processHostBlock (buffer, true);
}

void FilterbankAudioProcessor::runBandEngines (BandEngines& bandEngineSet)
{
    bandEngines = &bandEngineSet;
    engines = &bandEngineSet.getManager();

    // When the timer can't start here, startMessageThreadCallbacks starts it later, going by the
    // bandEngines pointer set above.
    if (mayCallFromMessageThread())
        startTimer (redesignIntervalMs);
}

void FilterbankAudioProcessor::startMessageThreadCallbacks()
{
    addActionListener (this);

    if (bandEngines != nullptr)
        startTimer (redesignIntervalMs);
}

void FilterbankAudioProcessor::timerCallback()
{
    // What hosts show follows the band centres that a host's own change pushed along:
    // the wrapper does not pass on a push made inside its own parameter callback.
    for (auto* centre : centreParameters)
        centre->reportPush();

    // Taken only after the centres have been reported, so the host's and listeners' reactions to a
    // push don't run under stateLock.
    const juce::ScopedLock lock (stateLock);

    if (bandEngines != nullptr && ! isNonRealtime())
        bandEngines->applyPendingRedesigns();
}

// The lock is a member, so stateLock is already held when the body sets the flag and reads the
// parameters.
FilterbankAudioProcessor::BandPreparation::BandPreparation (FilterbankAudioProcessor& processorToPrepare) noexcept
    : processor (processorToPrepare), lock (processorToPrepare.stateLock)
{
    processor.bandsBeingPrepared.store (true, std::memory_order_relaxed);
    processor.takeBandLayoutFromParameters();
}

FilterbankAudioProcessor::BandPreparation::~BandPreparation()
{
    // Runs before the lock member is released, so a hand-over waiting for stateLock finds the flag
    // cleared and may design ahead again.
    processor.bandsBeingPrepared.store (false, std::memory_order_relaxed);
}

void FilterbankAudioProcessor::takeBandLayoutFromParameters() noexcept
{
    // Both counts are set alike so that the next check sees no count change unless the parameter
    // moves again.
    numBands = pendingNumBands = numFiltersParameter->getIndex() + 1;
    numBandsChanged = false;
    snapshotCentreParameters();
    publishBandSnapshot();
}

void FilterbankAudioProcessor::snapshotCentreParameters() noexcept
{
    for (int b = 0; b < maxBands; ++b)
        centreSnapshot[(size_t) b] = centreParameters[(size_t) b]->getPlainValue();
}

void FilterbankAudioProcessor::processHostBlock (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    const auto update = [this] (bool forced, bool isBypassed) {
        updateParameters (forced, isBypassed);

        // Offline the timer stands still: the banks redesign in every block, so a
        // rendered file never waits for the message thread.
        if (bandEngines != nullptr && isNonRealtime())
            bandEngines->applyPendingRedesigns();
    };

    if (engines != nullptr)
    {
        OrvaneProcessingEntry::processBlock (*this, buffer, bypassed, update, *engines);
        return;
    }

    jassertfalse; // the product's constructor should have called runEngines
    const ScopedFlushDenormalsToZero floatingPointMode;
    update (false, bypassed);
}

void FilterbankAudioProcessor::updateParameters (bool forced, bool)
{
    updateFilterBank (forced);
}

int FilterbankAudioProcessor::rateFactorFor (double sampleRate) noexcept
{
    if (sampleRate < 50000.0)
        return 1;
    return sampleRate < 100000.0 ? 2 : 4;
}

void FilterbankAudioProcessor::actionListenerCallback (const juce::String& message)
{
    // A host preparing on its own thread stages band layouts as well.
    if (message == OrvaneIds::filterBankChangeMessage || message == OrvaneIds::numFiltersChangedMessage)
    {
        // The message carries no layout. filterBankChanged works from the published snapshot, so a
        // late message hands over the newest layout, not the one that caused it.
        const juce::ScopedLock lock (stateLock);
        filterBankChanged();
    }
}

float FilterbankAudioProcessor::getDefaultCentreFrequency (int bandIndex)
{
    const auto n = getMaxNumBands();
    float hz;

    // One band is handled first because n - 1 would divide by zero below.
    if (bandIndex == 0 && n == 1)
        hz = 3106.5828f; // the mel midpoint of 0 to 20 kHz
    else if (static_cast<unsigned int> (bandIndex) < static_cast<unsigned int> (n))
        hz = 700.0f * fastPow2 (static_cast<float> (bandIndex) * 4.8861322f / static_cast<float> (n - 1)) - 700.0f;
    else
        hz = maxCentreHz;

    return juce::jlimit (0.0f, maxCentreHz, hz);
}

int FilterbankAudioProcessor::readBandCount() const noexcept
{
    return juce::roundToInt (numFiltersParameter->value.load()) + 1;
}

void FilterbankAudioProcessor::updateFilterBank (bool force)
{
    if (numFiltersParameter == nullptr)
        return;

    // A forced call hands the layout over even if nothing moved, publishing first because
    // filterBankChanged reads the publication. The ordinary check still follows and picks up
    // centres that differ from the snapshot.
    if (force)
    {
        numBands = pendingNumBands = readBandCount();
        numBandsChanged = false;
        publishBandSnapshot();
        filterBankChanged();
    }

    const auto count = readBandCount();
    if (count != pendingNumBands)
    {
        pendingNumBands = count;
        numBandsChanged = true;
    }

    // This is still the old count: bands added by a rise are compared from the next block on, once
    // numBands has followed.
    const auto bandsInUse = juce::jlimit (0, maxBands, numBands);
    auto taken = false;

    for (int i = 0; i < bandsInUse; ++i)
    {
        const auto centre = centreParameters[(size_t) i]->value.load();
        auto& snapshot = centreSnapshot[(size_t) i];

        // Small moves are ignored so that automation jitter doesn't redesign the banks;
        // once one band is taken every band above it is taken too.
        if (taken || numBandsChanged || std::abs (centre - snapshot) > 5.0f)
        {
            snapshot = juce::jlimit (0.0f, maxCentreHz, centre);
            taken = true;
        }
    }

    if (taken || numBandsChanged)
    {
        const auto renderingOffline = isNonRealtime();
        // Published before any hand-over or message, so whoever reacts finds this layout or a
        // newer one. It carries pendingNumBands, as numBands has yet to follow.
        publishBandSnapshot();

        if (! numBandsChanged)
        {
            if (renderingOffline)
                filterBankChanged();
            else
                postMessageFromAudioThread (OrvaneIds::filterBankChangeMessage);
        }
        else
        {
            if (renderingOffline)
                filterBankChanged();
            else
                postMessageFromAudioThread (OrvaneIds::numFiltersChangedMessage);

            numBandsChanged = false;
            numBands = juce::jlimit (1, maxBands, pendingNumBands);

            // Bands beyond the new count are parked at the top: after a drop from 26 to 10,
            // indices 10 to 25 read 20 kHz. The second publication makes that visible to readers.
            for (int i = numBands; i < maxBands; ++i)
                centreSnapshot[(size_t) i] = maxCentreHz;
            publishBandSnapshot();
        }
    }

    // Read again because the count may just have changed; the solos then cover the new number of
    // bands in this same block.
    const auto soloBands = juce::jlimit (0, maxBands, numBands);
    auto anySolo = false;

    for (int i = 0; i < soloBands; ++i)
    {
        soloFlags[(size_t) i] = soloParameters[(size_t) i]->value >= 0.5f;
        soloGains[(size_t) i] = soloFlags[(size_t) i] ? 1.0f : 0.0f;
        anySolo = anySolo || soloFlags[(size_t) i];
    }

    // With no solo on, the loop above has left every gain at 0, which would silence all bands. The
    // flags stay false, so only the gains say what sounds.
    if (! anySolo)
        for (int i = 0; i < soloBands; ++i)
            soloGains[(size_t) i] = 1.0f;
}

void FilterbankAudioProcessor::publishBandSnapshot() noexcept
{
    // One writer at a time (the thread running the band check), so this never spins.
    publishedSnapshot.publish (pendingNumBands, centreSnapshot.data(), maxBands);
}

void FilterbankAudioProcessor::setMelSpacedFrequencies (int n, bool keepCustom, float lowHz, float highHz)
{
    n = juce::jlimit (1, maxBands, n);

    // Has to come before the loops below, which overwrite the centres being remembered.
    if (! keepCustom)
        for (int i = 0; i < n; ++i)
            customCentres[(size_t) i] = centreParameters[(size_t) i]->value;

    const auto melLow = 1127.0f * std::log (1.0f + lowHz / 700.0f);
    const auto melRange = 1127.0f * std::log (1.0f + highHz / 700.0f) - melLow;

    for (int j = 0; j < n; ++j)
    {
        // A single band takes the middle of the range, avoiding a division by zero. Three bands
        // from 0 Hz to 20 kHz get mel 0, about 1908 and 3817, or roughly 0, 3107 and 20000 Hz.
        const auto mel =
            n == 1 ? melLow + melRange / 2.0f : melLow + static_cast<float> (j) * melRange / static_cast<float> (n - 1);
        // The factor is 1 / (1127 * ln 2), which turns the natural exponential of the mel formula
        // into a power of two.
        const auto hz = std::min (700.0f * fastPow2 (mel * 0.0012801199f) - 700.0f, maxCentreHz);
        // Going upwards matters, since a centre moved past a neighbour pushes it along: higher
        // bands pushed by this call are set again on their own turn.
        centreParameters[(size_t) j]->setPlainValueNotifyingHost (hz);
    }

    // Unused bands rest at the upper edge, which keeps the list ascending. Their remembered
    // centres are replaced too, even with keepCustom set.
    for (int i = n; i < maxBands; ++i)
    {
        centreParameters[(size_t) i]->setPlainValueNotifyingHost (highHz);
        customCentres[(size_t) i] = highHz;
    }
}
