#pragma once

#include <juce_core/juce_core.h>

/** Where a WAV file's format and audio lie, found by walking its chunks by their own
    sizes up to the end of the file, the way the common readers (libsndfile, ffmpeg)
    find them, and what a strict reader would stumble on:
    - the "fmt " chunk may come after the "data" chunk;
    - a data size of 0 with audio after it, or of 0xFFFFFFFF (both left by writers
      that stream and never come back to the header), means "up to the end of the
      file"; a data chunk with nothing in it is refused;
    - a RIFF size that ends before the data chunk does is ignored;
    - integer samples are as wide as the whole bytes their bit count needs (12 bits
      lie in a 16-bit word), whatever the header says besides.
    The result presents the file as a plain RF64 file (one format chunk, then the
    audio), which is what the tool hands to its sample reader. Main thread. */
struct WavLayout
{
    /** The most channels a file may have; libsndfile reads no more either. */
    static constexpr int maximumChannels = 1024;

    bool isWav = false; // a RIFF, RF64 or BW64 WAVE file; otherwise nothing else here applies
    juce::String error; // why the file cannot be read ("" when it can)
    juce::String note;  // what the header says wrongly and how it was read ("" when nothing)

    juce::MemoryBlock header;                 // the plain header that the audio follows
    juce::int64 dataStart = 0, dataBytes = 0; // where the audio lies in the file: whole frames only

    /** Walks `file` (its path as messages name it). */
    static WavLayout read (const juce::File& file);
};
