#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** Writes a WAV file block by block to an open file descriptor, with every write
    checked: 16-bit PCM in the plain format, 24-bit PCM as WAVE_FORMAT_EXTENSIBLE,
    32-bit float as WAVE_FORMAT_IEEE_FLOAT with the fmt extension and fact chunk a
    non-PCM file needs, so every reader takes the file without a warning. The header is rewritten with the
    real sizes by finish(); past 4 GiB of audio it becomes an RF64 header, for which
    room is kept from the start. Errors carry the OS's own text. Main thread. */
class WavWriter
{
public:
    /** Takes the descriptor without owning it; writes the provisional header. */
    WavWriter (int fileDescriptor, double sampleRate, int numChannels, int bitsPerSample);

    /** Appends numSamples frames from startSample of the buffer's first numChannels
        channels, clipping integer formats at full scale (and counting what was clipped,
        see getOverload()). False on a failed write. */
    bool write (const juce::AudioBuffer<float>& audio, int startSample, int numSamples);

    /** The samples an integer file could not hold as they came: how many were clipped
        at full scale, where the first was, and the largest magnitude among them. */
    struct Overload
    {
        std::uint64_t samples = 0;
        std::int64_t firstFrame = -1; // frames from the start of the file; -1: none
        int firstChannel = 0;         // counted from 0
        float largest = 0.0f;         // linear, 1.0 is full scale
    };
    const Overload& getOverload() const noexcept { return overload; }

    /** The value a file of `bitsPerSample` holds for the sample v (read back as a
        float, full scale 1.0): v itself in a float file, else v rounded to the integer
        grid and clipped at full scale. Non-finite samples are written as silence. */
    static float asWritten (float v, int bitsPerSample) noexcept;

    /** Writes the final header and flushes the file to disk. */
    bool finish();

    /** The last error ("" when none). */
    const juce::String& getError() const noexcept { return error; }

private:
    bool writeBytes (const void* data, size_t size);
    bool writeHeader();
    void fail (const juce::String& what);

    int fd;
    double rate;
    int channels, bits;
    std::uint64_t framesWritten = 0;
    Overload overload;
    juce::MemoryBlock scratch;
    juce::String error;
};
