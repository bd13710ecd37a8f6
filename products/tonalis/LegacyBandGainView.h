#pragma once

#include "core/parameters/OrvaneParameterFloat.h"

#include <atomic>

/** One of the older dB band gains, kept at its place in the host's parameter list for
    the hosts and sessions that address it there. It is a read-only view of the band's
    gain: it reads the band's percentage of the range in dB (limited to −12 … 12), takes
    no value from a host, automation or state, and tells hosts it is read-only. Older
    interfaces that set it by index move the band through the processor instead.

    getValue reads two parameters' atomics and setValue sets one: any thread.
    publishIfChanged: message thread. */
class LegacyBandGainView : public OrvaneParameterFloat
{
public:
    /** bandGain: the band's percentage (−100 … 100); rangeInDecibels: the range it is a
        share of. Both must outlive the view. */
    LegacyBandGainView (const juce::ParameterID& parameterID, const juce::String& parameterName,
                        const OrvaneParameterFloat& bandGain, const OrvaneParameterFloat& rangeInDecibels);

    /** The band's gain in dB, normalised over −12 … 12. */
    float getValue() const override;
    /** Read only: values from outside are ignored, and the next publishIfChanged tells
        the host the view's own value again, since the host now holds the one it set. */
    void setValue (float newNormalisedValue) override;
    bool isAutomatable() const override { return false; }
    /** A meter's category, which VST3 hosts are told as read-only. */
    Category getCategory() const override { return otherMeter; }

    /** Tells the host and listeners the view's value when it differs from the one the
        host was last told or a host set another one, so that what a host shows follows
        the band. Message thread. */
    void publishIfChanged();

private:
    /** A report can wait for the next block (LV2), and the band can move before then:
        what the host holds is the value that block reports, not the one this tick saw. */
    void valueReported (float normalisedValue) noexcept override { told.store (normalisedValue, std::memory_order_relaxed); }

    const OrvaneParameterFloat& band;
    const OrvaneParameterFloat& range;
    std::atomic<float> told;
    std::atomic<bool> overwrittenByHost { false };
};
