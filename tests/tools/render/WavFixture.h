#pragma once

// WAV files for the render tool's tests, byte by byte, so a header can say what
// the data does not hold.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tooltest
{
struct WavFixture
{
    double sampleRate = 48000.0;
    int channels = 2;
    int frames = 48000;
    bool isFloat = false;                // 32-bit float, else 16-bit PCM
    std::int64_t declaredDataBytes = -1; // what the data chunk claims; -1: the truth
    std::int64_t truncateTo = -1;        // cut the file to this many bytes
    std::function<double (int frame, int channel)> signal = [] (int, int) { return 0.0; };
    std::int64_t declaredRiffBytes = -1; // what the RIFF header claims; -1: the truth
    bool withDataChunk = true;           // false: the fmt chunk only
    bool formatAfterData = false;        // the fmt chunk after the data chunk
    int declaredBits = -1;               // what the fmt chunk gives as bits per sample; -1: the truth
    int declaredChannels = -1;           // what the fmt chunk gives as channels; -1: the truth
    std::string trailingChunks;          // bytes after the data chunk
    bool isRf64 = false;                 // RF64: the sizes in a ds64 chunk, 0xFFFFFFFF in the RIFF and data headers

    void write (const juce::File& file) const
    {
        juce::MemoryOutputStream data;
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
            {
                const double v = signal (i, c);
                if (isFloat)
                    data.writeFloat ((float) v);
                else
                    data.writeShort ((short) juce::jlimit (-32768.0, 32767.0, std::round (v * 32768.0)));
            }

        const int bytesPerFrame = channels * (isFloat ? 4 : 2);
        const auto dataBytes = declaredDataBytes >= 0 ? (std::uint64_t) declaredDataBytes : (std::uint64_t) data.getDataSize();
        juce::MemoryOutputStream fmt;
        fmt.write ("fmt ", 4);
        fmt.writeInt (18);
        fmt.writeShort (isFloat ? 3 : 1);
        fmt.writeShort ((short) (declaredChannels >= 0 ? declaredChannels : channels));
        fmt.writeInt ((int) sampleRate);
        fmt.writeInt ((int) sampleRate * bytesPerFrame);
        fmt.writeShort ((short) bytesPerFrame);
        fmt.writeShort ((short) (declaredBits >= 0 ? declaredBits : (isFloat ? 32 : 16)));
        fmt.writeShort (0);

        juce::MemoryOutputStream chunks;
        if (! formatAfterData)
            chunks << fmt.getMemoryBlock();
        if (withDataChunk)
        {
            chunks.write ("data", 4);
            chunks.writeInt (isRf64 ? -1 : (int) (std::uint32_t) dataBytes);
            chunks << data.getMemoryBlock();
        }
        if (formatAfterData)
            chunks << fmt.getMemoryBlock();
        chunks.write (trailingChunks.data(), trailingChunks.size());

        juce::MemoryOutputStream wav;
        if (isRf64)
        {
            wav.write ("RF64", 4);
            wav.writeInt (-1);
            wav.write ("WAVE", 4);
            wav.write ("ds64", 4);
            wav.writeInt (28);
            wav.writeInt64 ((juce::int64) (4 + 36 + chunks.getDataSize()));
            wav.writeInt64 ((juce::int64) dataBytes);
            wav.writeInt64 (frames);
            wav.writeInt (0);
            wav << chunks.getMemoryBlock();
            auto bytes = wav.getMemoryBlock();
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return;
        }
        wav.write ("RIFF", 4);
        const auto riffBytes = declaredRiffBytes >= 0
                                   ? (std::uint64_t) declaredRiffBytes
                                   : std::min<std::uint64_t> (4 + (std::uint64_t) chunks.getDataSize(), 0xffffffffu);
        wav.writeInt ((int) (std::uint32_t) riffBytes);
        wav.write ("WAVE", 4);
        wav << chunks.getMemoryBlock();

        auto bytes = wav.getMemoryBlock();
        if (truncateTo >= 0)
            bytes.setSize ((size_t) truncateTo);
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }
};
} // namespace tooltest
