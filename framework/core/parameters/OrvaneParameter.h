#pragma once

#include "core/parameters/HostEchoes.h"
#include "core/parameters/HostReports.h"
#include "core/parameters/ParameterValue.h"
#include "core/parameters/RestoreGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Per-parameter data the user interface and MIDI learn keep beside the value. */
struct OrvaneParameterExtender
{
    OrvaneParameterExtender (juce::String nameText, juce::String labelText, bool flag)
        : displayName (std::move (nameText)), displayLabel (std::move (labelText)), creationFlag (flag)
    {
    }

    /** Colour for controls bound to the parameter while the host highlights it. */
    juce::Colour highlightColour { 0x00ffffffu };
    juce::String displayName;
    juce::String displayLabel;
    /** Controller number assigned by MIDI learn, -1 for none. */
    int midiCC = -1;
    bool midiLearnArmed = false;
    /** Kept for the owner; the framework never reads it. */
    bool creationFlag = false;
    bool highlighted = false;
    /** Set by products on some of their parameters; the framework never reads it. */
    bool productMark = false;
};

/** Base of every parameter our processors publish. Values travel as plain
    (denormalised) numbers between our components; the host sees 0..1.

    Values are ParameterValues (lock-free atomic floats, relaxed) read and written
    from any thread; getValue and setValue allocate nothing. */
class OrvaneParameter : public juce::RangedAudioParameter, public OrvaneParameterExtender
{
public:
    OrvaneParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                     juce::NormalisableRange<float> valueRange, const juce::String& unitLabel, bool flag);

    /** Sets the default from a normalised value. */
    virtual void setDefaultValue (float newNormalisedDefault) { juce::ignoreUnused (newNormalisedDefault); }

    /** Sets a normalised value inside one host change gesture (begin, set, notify, end). */
    virtual void setValueWithGesture (float newNormalisedValue);
    /** Sets a plain value inside one host change gesture, as a state restore does. Here
        through its normalised value; a parameter that stores plain values keeps this
        one exactly. */
    virtual void setPlainValueWithGesture (float newPlainValue) { setValueWithGesture (convertTo0to1 (newPlainValue)); }

    /** Tells the host and listeners the current value again, as the report of a change
        already made rather than an edit of its own: while it runs isReporting() is true,
        so a listener that counts edits (the preset-modified mark) can leave it out.
        Message thread, or the audio thread when hostReports is set: then it goes as
        that says. */
    void reportValueToListeners();
    /** True while reportValueToListeners runs. */
    bool isReporting() const noexcept { return reporting.load (std::memory_order_relaxed); }
    /** Called once reportValueToListeners has told the host this normalised value: at
        once, or from the next block where the format makes reports wait (then on the
        audio thread, so it must neither lock nor allocate). */
    virtual void valueReported (float normalisedValue) noexcept { juce::ignoreUnused (normalisedValue); }

    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return displayLabel; }
    bool isMetaParameter() const override { return false; }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    juce::NormalisableRange<float> range;
    /** Range through which normalised values of the older state format are read. */
    juce::NormalisableRange<float> legacyRange;
    /** When set, state restore leaves this parameter out of its identifier lookup. */
    bool skipStateRestore = false;
    /** The owning processor's gate, set once it has the parameter; none before. */
    const RestoreGate* restoreGate = nullptr;
    /** Set by the owning processor in the plug-in formats (see HostReports); none in
        the others, where reports are made at once. */
    HostReports* hostReports = nullptr;

    /** The owning processor's record of what it reported (see HostEchoes); none before
        it has the parameter. */
    HostEchoes* hostEchoes = nullptr;

protected:
    /** False while the owning processor restores on another thread, and for a host's
        echo of a report a restore replaced: setValue then drops the value. Any thread. */
    bool mayTakeValue (float newNormalisedValue) noexcept
    {
        if (restoreGate != nullptr && ! restoreGate->admits())
            return false;
        return hostEchoes == nullptr || ! hostEchoes->isEchoOfAnOlderReport (getParameterIndex(), newNormalisedValue, getValue());
    }

private:
    std::atomic<bool> reporting { false };
};
