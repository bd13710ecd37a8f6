#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** An audio file to render (WAV, RF64 or AIFF; 8 to 32-bit integer or 32-bit
    float), read in blocks so that its length never decides an allocation. Opening
    checks what the header claims against what the file holds: an absurd sample
    rate or channel count, no channels, no audio at all, or audio data shorter than
    the header says (the readers would fill the missing part with silence) are
    refused with the real figures. A WAV file is read where its chunks really lie,
    as other readers read it (see WavLayout), and getNote() says what its header
    says wrongly. Main thread. */
class InputFile
{
public:
    /** Sample rates the tool renders at, in Hz. */
    static constexpr double minimumSampleRate = 8000.0;
    static constexpr double maximumSampleRate = 768000.0;

    InputFile();
    ~InputFile();

    /** Opens and checks the file. False with the reason filled in. */
    bool open (const juce::File& file, juce::String& error);

    double getSampleRate() const noexcept;
    int getNumChannels() const noexcept;
    juce::int64 getLengthInSamples() const noexcept;

    /** What the file's header says wrongly and how it was read ("" when nothing). */
    const juce::String& getNote() const noexcept { return note; }

    /** Reads numSamples frames from `start` into the buffer's first channels. False
        when the file turns out shorter than its header said (it changed while being
        read), with the reason filled in. */
    bool read (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples, juce::String& error);

private:
    class WatchedStream;

    juce::File file;
    juce::String note;
    WatchedStream* stream = nullptr; // owned by the reader
    std::unique_ptr<juce::AudioFormatReader> reader;
};
