#include "WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace
{
// The header has one fixed size whatever the format, so finish() can rewrite it in
// place: a JUNK chunk keeps room for the ds64 chunk an RF64 file needs.
constexpr size_t headerSize = 12 + (8 + 28) + (8 + 40) + (8 + 4) + 8;

struct HeaderBytes
{
    juce::uint8 bytes[headerSize] {};
    size_t size = 0;

    void add (const void* data, size_t n)
    {
        std::memcpy (bytes + size, data, n);
        size += n;
    }
    void tag (const char* fourCC) { add (fourCC, 4); }
    void u16 (std::uint32_t v)
    {
        const juce::uint8 b[] = { (juce::uint8) v, (juce::uint8) (v >> 8) };
        add (b, 2);
    }
    void u32 (std::uint64_t v)
    {
        const juce::uint8 b[] = { (juce::uint8) v, (juce::uint8) (v >> 8), (juce::uint8) (v >> 16), (juce::uint8) (v >> 24) };
        add (b, 4);
    }
    void u64 (std::uint64_t v)
    {
        u32 (v & 0xffffffffu);
        u32 (v >> 32);
    }
};

double fullScaleOf (int bits)
{
    return bits == 16 ? 32768.0 : 8388608.0;
}

/** The integer word for v: rounded, clipped to the word's range; silence for NaN. */
std::int32_t integerWord (float v, int bits, bool& clipped)
{
    const double scale = fullScaleOf (bits);
    const double rounded = std::round ((double) v * scale);
    clipped = rounded > scale - 1.0 || rounded < -scale;
    return std::isnan (rounded) ? 0 : (std::int32_t) juce::jlimit (-scale, scale - 1.0, rounded);
}

std::uint32_t speakerMask (int channels)
{
    // Mono is front centre, stereo front left and right; other counts name no speakers.
    return channels == 1 ? 0x4u : channels == 2 ? 0x3u : 0u;
}
} // namespace

WavWriter::WavWriter (int fileDescriptor, double sampleRate, int numChannels, int bitsPerSample)
    : fd (fileDescriptor), rate (sampleRate), channels (numChannels), bits (bitsPerSample)
{
    writeHeader();
}

void WavWriter::fail (const juce::String& what)
{
    if (error.isEmpty())
        error = what;
}

bool WavWriter::writeBytes (const void* data, size_t size)
{
    auto* p = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto done = ::write (fd, p, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
        {
            fail (done < 0 ? juce::String (std::strerror (errno)) : juce::String ("nothing was written"));
            return false;
        }
        p += done;
        size -= (size_t) done;
    }
    return true;
}

bool WavWriter::writeHeader()
{
    const auto bytesPerFrame = (std::uint64_t) (channels * bits / 8);
    const auto dataBytes = framesWritten * bytesPerFrame;
    const bool isRF64 = dataBytes + headerSize > 0xffffffffu;
    const bool isFloat = bits == 32;
    const bool isExtensible = bits == 24;
    const std::uint64_t riffSize = headerSize - 8 + dataBytes + (dataBytes & 1);

    HeaderBytes h;
    h.tag (isRF64 ? "RF64" : "RIFF");
    h.u32 (isRF64 ? 0xffffffffu : riffSize);
    h.tag ("WAVE");

    h.tag (isRF64 ? "ds64" : "JUNK");
    h.u32 (28);
    h.u64 (isRF64 ? riffSize : 0);
    h.u64 (isRF64 ? dataBytes : 0);
    h.u64 (isRF64 ? framesWritten : 0);
    h.u32 (0); // no table

    // 16-bit PCM takes the plain 16-byte fmt chunk; float the 18-byte one with its
    // (empty) extension, which readers expect of every non-PCM format; 24-bit PCM the
    // 40-byte extensible one. A JUNK chunk pads the difference, so the header size
    // stays fixed.
    const std::uint32_t fmtSize = isFloat ? 18 : isExtensible ? 40 : 16;
    h.tag ("fmt ");
    h.u32 (fmtSize);
    h.u16 (isFloat ? 3 : isExtensible ? 0xfffe : 1);
    h.u16 ((std::uint32_t) channels);
    h.u32 ((std::uint32_t) rate);
    h.u32 ((std::uint32_t) rate * (std::uint32_t) bytesPerFrame);
    h.u16 ((std::uint32_t) bytesPerFrame);
    h.u16 ((std::uint32_t) bits);
    if (isFloat)
        h.u16 (0);
    if (isExtensible)
    {
        h.u16 (22);
        h.u16 ((std::uint32_t) bits);
        h.u32 (speakerMask (channels));
        // The PCM sub-format GUID, 00000001-0000-0010-8000-00aa00389b71.
        static const juce::uint8 pcmGuid[] = { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                               0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
        h.add (pcmGuid, sizeof (pcmGuid));
    }
    else
    {
        h.tag ("JUNK");
        h.u32 (40 - fmtSize - 8);
        for (std::uint32_t i = 0; i < 40 - fmtSize - 8; ++i)
            h.add ("", 1);
    }

    // A file in a non-PCM format carries its length in frames in a fact chunk.
    h.tag (isFloat ? "fact" : "JUNK");
    h.u32 (4);
    h.u32 (isFloat ? std::min<std::uint64_t> (framesWritten, 0xffffffffu) : 0);

    h.tag ("data");
    h.u32 (isRF64 ? 0xffffffffu : dataBytes);
    jassert (h.size == headerSize);

    if (::lseek (fd, 0, SEEK_SET) != 0)
    {
        fail (std::strerror (errno));
        return false;
    }
    return writeBytes (h.bytes, h.size);
}

bool WavWriter::write (const juce::AudioBuffer<float>& audio, int startSample, int numSamples)
{
    if (error.isNotEmpty())
        return false;

    const int bytesPerSample = bits / 8;
    scratch.ensureSize ((size_t) (numSamples * channels * bytesPerSample), false);
    auto* out = static_cast<juce::uint8*> (scratch.getData());

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            const float v = audio.getSample (c, startSample + i);
            if (bits == 32)
            {
                std::uint32_t word;
                std::memcpy (&word, &v, 4);
                for (int b = 0; b < 4; ++b)
                    *out++ = (juce::uint8) (word >> (8 * b));
                continue;
            }
            bool clipped = false;
            const auto word = integerWord (v, bits, clipped);
            if (clipped)
            {
                if (overload.samples++ == 0)
                {
                    overload.firstFrame = (std::int64_t) framesWritten + i;
                    overload.firstChannel = c;
                }
                overload.largest = std::max (overload.largest, std::abs (v));
            }
            for (int b = 0; b < bytesPerSample; ++b)
                *out++ = (juce::uint8) ((std::uint32_t) word >> (8 * b));
        }
    }

    if (! writeBytes (scratch.getData(), (size_t) (numSamples * channels * bytesPerSample)))
        return false;
    framesWritten += (std::uint64_t) numSamples;
    return true;
}

float WavWriter::asWritten (float v, int bitsPerSample) noexcept
{
    if (bitsPerSample == 32)
        return v;
    bool clipped = false;
    return (float) ((double) integerWord (v, bitsPerSample, clipped) / fullScaleOf (bitsPerSample));
}

bool WavWriter::finish()
{
    if (error.isNotEmpty())
        return false;
    // An odd-sized data chunk is padded to an even length.
    if ((framesWritten * (std::uint64_t) (channels * bits / 8)) % 2 != 0)
    {
        const char pad = 0;
        if (! writeBytes (&pad, 1))
            return false;
    }
    if (! writeHeader())
        return false;
    if (::fsync (fd) != 0)
    {
        fail (std::strerror (errno));
        return false;
    }
    return true;
}
