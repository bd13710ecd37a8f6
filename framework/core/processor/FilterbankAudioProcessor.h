#pragma once

#include "core/processor/OrvaneAudioProcessor.h"
#include "core/parameters/OrvaneParameterOrderedListFloat.h"

#include <array>
#include <vector>

/** The processor layer of the filter-bank products: the band count, one centre and
    one solo parameter per band, the per-block band snapshot and the hand-over of
    band changes from the audio thread to the message thread.

    The product creates the band parameters (createBandParameters does it the usual
    way) and implements what a band change does to its engines. */
class FilterbankAudioProcessor : public OrvaneAudioProcessor, public juce::ActionListener
{
public:
    static constexpr int maxBands = 26;
    static constexpr float maxCentreHz = 20000.0f;

    FilterbankAudioProcessor (const ProductInfo& product, const BusesProperties& buses);
    ~FilterbankAudioProcessor() override;

    /** Hands a band change posted by updateFilterBank to filterBankChanged.
        Message thread; other messages are ignored. */
    void actionListenerCallback (const juce::String& message) override;

    /** The product takes the pending band count and the centre snapshot into its
        engines. Message thread, or the audio thread while rendering offline or when
        updateFilterBank is forced. */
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

    /** Spaces the first n centres evenly in mel between lowHz and highHz, remembering
        the user's own centres first unless keepCustom is set. Message thread. */
    void setMelSpacedFrequencies (int n, bool keepCustom, float lowHz, float highHz);

    /** Creates the band parameters: "numfilters" (index k means k + 1 bands, shown as
        "k+1 Band"), and per band "bandcenterfreq" and "bandsolo" followed by the band's
        index from 0; their names end in the band's number from 1. */
    void createBandParameters (int defaultNumBands, const juce::String& countName,
                               const juce::String& centreNamePrefix, const juce::String& soloNamePrefix);

    /** One parameter per band that moves with its band on inserts and removals and is
        carried over on remaps (a band's gain, its transient amount, ...), and the value
        a newly opened band starts with. Register each column once, in the order its
        parameters are to be set, before any band edit; the array is read at each edit. */
    void addBandColumn (const std::array<OrvaneParameterFloat*, maxBands>& parameters, float newBandValue);

    OrvaneParameterChoice* numFiltersParameter = nullptr;
    std::array<OrvaneParameterOrderedListFloat*, maxBands> centreParameters{};
    std::array<OrvaneParameterBool*, maxBands> soloParameters{};

    int numBands = 0;
    int pendingNumBands = 0;
    bool numBandsChanged = false;
    std::array<float, maxBands> customCentres{};
    std::array<float, maxBands> centreSnapshot{};
    std::array<bool, maxBands> soloFlags{};
    std::array<float, maxBands> soloGains{};

private:
    struct BandColumn
    {
        const std::array<OrvaneParameterFloat*, maxBands>* parameters;
        float newBandValue;
    };

    void initialiseBandState();
    int readBandCount() const noexcept;

    bool bandParametersHandedOver = false;
    std::vector<BandColumn> bandColumns;
};
