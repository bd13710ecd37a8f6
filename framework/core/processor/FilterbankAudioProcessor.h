#pragma once

#include "core/algorithm/BandEngines.h"
#include "core/algorithm/BandLayoutExchange.h"
#include "core/algorithm/BandLayoutHandOver.h"
#include "core/processor/OrvaneAudioProcessor.h"
#include "core/parameters/OrvaneParameterOrderedListFloat.h"

#include <array>
#include <atomic>
#include <vector>

class OrvaneAlgorithmManager;

/** The processor layer of the filter-bank products: the band count, one centre and
    one solo parameter per band, the per-block band snapshot and the hand-over of
    band changes from the audio thread to the message thread.

    The product creates the band parameters (createBandParameters does it the usual
    way) and implements what a band change does to its engines. A product whose
    engines form a BandEngineSet hands it over with runBandEngines and gets the rest
    here: the block path (processBlock and processBlockBypassed run its
    updateParameters and then the engines' manager), and the filter banks' redesigns,
    every 50 ms on the message thread or, while the host renders offline, at once in
    each block. A product whose engines need no redesigns hands over just a manager
    with runEngines. */
class FilterbankAudioProcessor : public OrvaneAudioProcessor, public juce::ActionListener, public juce::Timer
{
public:
    static constexpr int maxBands = 26;
    static constexpr float maxCentreHz = 20000.0f;

    FilterbankAudioProcessor (const ProductInfo& product, const BusesProperties& buses);
    ~FilterbankAudioProcessor() override;

    /** Audio thread: one host block. The floating-point mode flushes subnormals for
        the block; updateParameters (not forced, not bypassed) runs, then, while the
        host renders offline, the band engines' pending redesigns, then the engines
        named by runBandEngines or runEngines process the main input bus's channels in
        place (see OrvaneProcessingEntry::processBlock). Before either the block only
        runs the update and passes the audio through. Allocates nothing. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Audio thread: the same path with processing switched off (updateParameters
        is told the block is bypassed): the engines keep running, so a bypassed
        plug-in keeps its latency and switches back without a gap. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using OrvaneAudioProcessor::processBlock;
    using OrvaneAudioProcessor::processBlockBypassed;

    /** Turns the parameters into the engines' per-block snapshot. This layer's own
        part is the band check (updateFilterBank); a product whose engines read more
        overrides it and calls updateFilterBank itself. Audio thread, at the start of
        each block, and forced from the product's prepareToPlay. */
    virtual void updateParameters (bool forced, bool bypassed);

    /** 1 below 50 kHz, 2 below 100 kHz, 4 from there: the oversampling steps the
        engines and meters scale with. */
    static int rateFactorFor (double sampleRate) noexcept;

    /** Hands a band change posted by updateFilterBank to filterBankChanged.
        Message thread; other messages are ignored. */
    void actionListenerCallback (const juce::String& message) override;

    /** Message thread, every 50 ms once runBandEngines has run: reports to the host the
        band centres a neighbour pushed since the last tick, then lets the band engines'
        filter banks redesign changed layouts, under stateLock (a host preparing on its
        own thread redesigns them too). Idle while the host renders offline, where the
        audio thread does it. A product that polls more calls this from its override. */
    void timerCallback() override;

    /** The manager of the engines named by runBandEngines or runEngines. */
    OrvaneAlgorithmManager& getAlgorithmManager() noexcept { return *engines; }
    /** The band engine at index (ascending sizes); null without runBandEngines. */
    OrvaneAlgorithm* getEngine (int index) noexcept { return bandEngines != nullptr ? bandEngines->getEngine (index) : nullptr; }

    /** The product hands the band check's layout to its engines, through
        handOverBandLayout. Message thread, or the audio thread while rendering offline
        or when updateFilterBank is forced. */
    virtual void filterBankChanged() = 0;
    /** Message thread: opens a band at index (0 ... band count), moving the bands from
        there up by one: centres (whole hertz), solos and every band column. The new
        band sits halfway between its neighbours' centres (from 0 Hz below the first),
        unsoloed, with each column's value for new bands. Ignored with 26 bands or an
        index outside the bands. */
    virtual void insertBand (int bandIndex);
    /** Message thread: removes band `first`, moving the bands above it down by one;
        the old last band keeps its values and one band is the minimum. */
    virtual void removeBand (int first);
    /** Message thread: carries every band column from the old centres (Hz) to the new
        ones: a new centre between two old ones takes their values weighted by
        distance, one outside the old range takes 0, and a single old band hands its
        values to every new band. */
    virtual void remapBandParameters (std::vector<float>& oldCentres, std::vector<float>& newCentres);
    /** The band count in use. */
    virtual int getNumBands() { return numBands; }
    virtual int getMaxNumBands() { return maxBands; }
    /** Band i of getMaxNumBands() defaults, spaced evenly in mel from 0 Hz to 20 kHz. */
    virtual float getDefaultCentreFrequency (int bandIndex);

    /** Moves the band-count parameter, then each band's centre and solo parameter,
        into the layout. Does not call the base; products call both. */
    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;

    /** Takes a snapshot of the band layout and posts a change when it is big enough
        to redesign the filter banks: a centre moved by more than 5 Hz, or the band
        count changed. While rendering offline the change is applied at once.
        Audio thread (forced from prepareToPlay); the message goes through
        postMessageFromAudioThread and never allocates. */
    void updateFilterBank (bool force);

    /** The band count and centres last published by the per-block band check, taken
        whole: filterBankChanged reads these, never the snapshot fields the audio thread
        is writing. Any thread; waits only while a publication is under way. */
    BandLayoutExchange<maxBands>::Layout readBandSnapshot() const noexcept { return publishedSnapshot.read(); }

    /** Spaces the first n centres evenly in mel between lowHz and highHz, remembering
        the user's own centres first unless keepCustom is set. Message thread. */
    void setMelSpacedFrequencies (int n, bool keepCustom, float lowHz, float highHz);

    /** Creates the band parameters: "numfilters" (index k means k + 1 bands, shown as
        "k+1 Band"), and per band "bandcenterfreq" and "bandsolo" followed by the band's
        index from 0; their names end in the band's number from 1. */
    void createBandParameters (int defaultNumBands, const juce::String& countName, const juce::String& centreNamePrefix,
                               const juce::String& soloNamePrefix);

    /** One parameter per band that moves with its band on inserts and removals and is
        carried over on remaps (a band's gain, its transient amount, ...), and the value
        a newly opened band starts with. Register each column once, in the order its
        parameters are to be set, before any band edit; the array is read at each edit. */
    void addBandColumn (const std::array<OrvaneParameterFloat*, maxBands>& parameters, float newBandValue);

    /** The band count the band check took last (1 ... 26; 0 before the first check).
        The thread that runs the check (the audio thread), or any while audio is stopped. */
    int getCheckedBandCount() const noexcept { return numBands; }
    /** The centres (Hz) the band check took last; bands from the count on read 20 kHz. */
    const std::array<float, maxBands>& getCentreSnapshot() const noexcept { return centreSnapshot; }
    /** Per band in use: whether its solo switch is on, as the band check read it. */
    const std::array<bool, maxBands>& getSoloFlags() const noexcept { return soloFlags; }
    /** Per band in use: 1 when it sounds (it is soloed, or no band is), else 0. */
    const std::array<float, maxBands>& getSoloGains() const noexcept { return soloGains; }

    OrvaneParameterChoice* numFiltersParameter = nullptr;
    std::array<OrvaneParameterOrderedListFloat*, maxBands> centreParameters {};
    std::array<OrvaneParameterBool*, maxBands> soloParameters {};

    /** The user's own centres, kept by the filter-bank page across mel re-spacings. */
    std::array<float, maxBands> customCentres {};

protected:
    /** Names the manager of the product's engines for the block path. The product
        calls it once, in its constructor; the manager must outlive the processor's
        last block. Message thread. */
    void runEngines (OrvaneAlgorithmManager& manager) noexcept { engines = &manager; }

    /** Names the product's band engines for the block path and the redesigns, and
        starts the redesign timer (in a processor a wrapper builds, once the wrapper has
        finished). Once, at the end of the product's constructor; the engines must
        outlive the processor's last block. Message thread. */
    void runBandEngines (BandEngines& bandEngineSet);

    /** Starts listening to this processor's own messages, and the redesign timer when
        runBandEngines has named the engines, once a wrapper has built the whole object. */
    void startMessageThreadCallbacks() override;

    /** The band part of every product's prepareToPlay, held for its whole length, with
        audio stopped (the host's thread). It holds stateLock, under which the message
        thread hands layouts over and redesigns too; it takes the band layout from the
        parameters (takeBandLayoutFromParameters); and until it ends, handOverBandLayout
        publishes without design ahead: each engine's prepare designs the layout it
        takes, at the new rate, so a design ahead here would be a second design, the
        first one at the old rate. The product's forced update then hands the layout
        over and takes it into the engines' block values, as in any block. */
    class BandPreparation
    {
    public:
        explicit BandPreparation (FilterbankAudioProcessor& processorToPrepare) noexcept;
        ~BandPreparation();

    private:
        FilterbankAudioProcessor& processor;
        const juce::ScopedLock lock;

        JUCE_DECLARE_NON_COPYABLE (BandPreparation)
    };

    /** The one way a product's filterBankChanged hands the band check's layout to its
        audio thread: the published snapshot (readBandSnapshot), taken whole, goes to
        handOver (a BandLayoutHandOver), whose engines design ahead as its policy says,
        except during a BandPreparation; the per-block update takes it from there.
        The threads of filterBankChanged. */
    template <typename HandOver, typename Engines> void handOverBandLayout (HandOver& handOver, Engines& engineSet) noexcept
    {
        handOver.handOver (readBandSnapshot(), engineSet, ! bandsBeingPrepared.load (std::memory_order_relaxed));
    }

    /** Takes the band count and every centre from the parameters as they are and
        publishes them (readBandSnapshot), so the engines are prepared for the layout
        the parameters hold rather than for the one the last block saw. With audio
        stopped; BandPreparation does it for the products. */
    void takeBandLayoutFromParameters() noexcept;

    /** Sets the centre snapshot to the centre parameters as they are, without a
        hand-over: what a product does once its band parameters exist, so that the
        first band check compares against them. */
    void snapshotCentreParameters() noexcept;

private:
    static constexpr int redesignIntervalMs = 50;

    struct BandColumn
    {
        const std::array<OrvaneParameterFloat*, maxBands>* parameters;
        float newBandValue;
    };

    void initialiseBandState();
    int readBandCount() const noexcept;
    /** Publishes pendingNumBands and centreSnapshot for filterBankChanged. The thread
        that runs the band check; never blocks it. */
    void publishBandSnapshot() noexcept;

    void processHostBlock (juce::AudioBuffer<float>& buffer, bool bypassed);

    // The band check's state: written by the thread that runs it.
    int numBands = 0;
    int pendingNumBands = 0;
    bool numBandsChanged = false;
    std::array<float, maxBands> centreSnapshot {};
    std::array<bool, maxBands> soloFlags {};
    std::array<float, maxBands> soloGains {};

    OrvaneAlgorithmManager* engines = nullptr;
    BandEngines* bandEngines = nullptr;
    bool bandParametersHandedOver = false;
    /** Set by a BandPreparation under way; read by handOverBandLayout on whichever
        thread hands over. */
    std::atomic<bool> bandsBeingPrepared { false };
    BandLayoutExchange<maxBands> publishedSnapshot;
    std::vector<BandColumn> bandColumns;
};
