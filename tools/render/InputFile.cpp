#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

/** A file stream that notes where the last seek went and whether a read came back
    short: JUCE's WAV and AIFF readers fill a short read with silence, so this is
    where the tool learns that the audio data stopped before the header's end. It
    can also present a corrected RIFF size, for a file whose header ends before its
    data chunk (JUCE's reader would stop there and find no audio). */
class InputFile::WatchedStream final : public juce::FileInputStream
{
public:
    using juce::FileInputStream::FileInputStream;

    int read (void* destBuffer, int maxBytesToRead) override
    {
        const auto from = getPosition();
        const int got = juce::FileInputStream::read (destBuffer, maxBytesToRead);
        if (got < maxBytesToRead)
            wasShort = true;
        if (riffSize >= 0)
            for (juce::int64 i = juce::jmax (from, (juce::int64) 4); i < juce::jmin (from + got, (juce::int64) 8); ++i)
                static_cast<juce::uint8*> (destBuffer)[i - from] = (juce::uint8) (riffSize >> (8 * (i - 4)));
        return got;
    }

    bool setPosition (juce::int64 position) override
    {
        lastSeek = position;
        return juce::FileInputStream::setPosition (position);
    }

    bool wasShort = false;
    juce::int64 lastSeek = 0;
    juce::int64 riffSize = -1; // the size shown in bytes 4 to 7; -1: the file's own
};

namespace
{
/** Where a WAV file's chunks lie, walked by their own sizes up to the file's end
    rather than the RIFF header's. */
struct RiffLayout
{
    bool isPlainRiff = false; // "RIFF" and "WAVE"; RF64 files carry their sizes elsewhere
    juce::int64 riffEnd = 0;  // where the RIFF header says the file ends
    juce::int64 dataHeader = -1, dataEnd = -1;
};

RiffLayout readRiffLayout (const juce::File& file)
{
    RiffLayout layout;
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return layout;
    char tag[4] = {};
    if (in.read (tag, 4) != 4 || std::memcmp (tag, "RIFF", 4) != 0)
        return layout;
    layout.riffEnd = 8 + (juce::int64) (juce::uint32) in.readInt();
    if (in.read (tag, 4) != 4 || std::memcmp (tag, "WAVE", 4) != 0)
        return layout;
    layout.isPlainRiff = true;

    const auto size = in.getTotalLength();
    for (juce::int64 at = 12; at + 8 <= size;)
    {
        in.setPosition (at);
        in.read (tag, 4);
        const auto length = (juce::int64) (juce::uint32) in.readInt();
        if (std::memcmp (tag, "data", 4) == 0)
        {
            layout.dataHeader = at;
            layout.dataEnd = at + 8 + length;
            break;
        }
        at += 8 + length + (length & 1);
    }
    return layout;
}
} // namespace

InputFile::InputFile() = default;
InputFile::~InputFile() = default;

double InputFile::getSampleRate() const noexcept
{
    return reader->sampleRate;
}
int InputFile::getNumChannels() const noexcept
{
    return (int) reader->numChannels;
}
juce::int64 InputFile::getLengthInSamples() const noexcept
{
    return reader->lengthInSamples;
}

bool InputFile::open (const juce::File& f, juce::String& error)
{
    file = f;
    const auto name = file.getFullPathName();

    struct stat info
    {
    };
    if (::stat (name.toRawUTF8(), &info) != 0)
    {
        error = "cannot read " + name + ": " + juce::String (std::strerror (errno));
        return false;
    }
    if (! S_ISREG (info.st_mode))
    {
        error = name + " is not a regular file";
        return false;
    }

    // JUCE's reader walks the chunks only as far as the RIFF header reaches.
    const auto layout = readRiffLayout (file);
    note = {};
    if (layout.isPlainRiff && layout.dataHeader < 0)
    {
        error = name + " holds no audio data (no \"data\" chunk in its " + juce::String (file.getSize())
                + " bytes); nothing was rendered";
        return false;
    }
    const bool dataPastRiffEnd = layout.isPlainRiff && layout.dataEnd > layout.riffEnd;
    if (dataPastRiffEnd && layout.dataEnd <= file.getSize())
        note = name + "'s RIFF header says the file ends at byte " + juce::String (layout.riffEnd)
               + ", before its data chunk ends (byte " + juce::String (layout.dataEnd)
               + "); the whole data chunk was read, as other readers read it";

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    for (juce::AudioFormat* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&aiff) })
    {
        auto watched = std::make_unique<WatchedStream> (file);
        if (watched->failedToOpen())
        {
            error = "cannot read " + name + ": " + watched->getStatus().getErrorMessage();
            return false;
        }
        // Past the RIFF end JUCE's reader sees no data chunk at all: show it a size
        // that reaches the chunk (whole or not: a cut one is then refused below).
        if (layout.isPlainRiff && layout.dataHeader >= layout.riffEnd && format == &wav)
            watched->riffSize = juce::jmin (layout.dataEnd - 8, (juce::int64) 0xffffffff);
        stream = watched.get();
        reader.reset (format->createReaderFor (watched.release(), true));
        if (reader != nullptr)
            break;
        stream = nullptr;
    }
    if (reader == nullptr)
    {
        error = "cannot read " + name
                + ": not a WAV or AIFF file in a format the tool reads "
                  "(8 to 32-bit integer or 32-bit float)";
        return false;
    }

    const double rate = reader->sampleRate;
    if (! (rate >= minimumSampleRate && rate <= maximumSampleRate))
    {
        error = name + " says its sample rate is " + juce::String ((juce::int64) rate) + " Hz; the tool renders from "
                + juce::String (minimumSampleRate, 0) + " to " + juce::String (maximumSampleRate, 0) + " Hz";
        return false;
    }
    if (reader->numChannels == 0 || reader->bitsPerSample == 0)
    {
        error = name + " holds no audio channels";
        return false;
    }

    // Read the last frame the header promises: a short read means the data stops
    // early. Frames are stored one after another from the data's start, so the seek
    // that reader made tells where that start is, and so how much the file holds.
    const auto length = reader->lengthInSamples;
    if (length > 0)
    {
        juce::AudioBuffer<float> probe ((int) reader->numChannels, 1);
        stream->wasShort = false;
        reader->read (&probe, 0, 1, length - 1, true, true);
        if (stream->wasShort)
        {
            const auto bytesPerFrame = (juce::int64) reader->numChannels * reader->bitsPerSample / 8;
            const auto dataStart = stream->lastSeek - (length - 1) * bytesPerFrame;
            const auto held = juce::jmax ((juce::int64) 0, (file.getSize() - dataStart) / bytesPerFrame);
            error = name + " is truncated: its header says " + juce::String (length) + " frames ("
                    + juce::String ((double) length / rate, 3) + " s) but the file holds only " + juce::String (held)
                    + " frames (" + juce::String ((double) held / rate, 3) + " s) of audio; nothing was rendered";
            return false;
        }
    }
    return true;
}

bool InputFile::read (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples, juce::String& error)
{
    stream->wasShort = false;
    reader->read (&buffer, 0, numSamples, start, true, true);
    if (stream->wasShort)
    {
        error = file.getFullPathName() + " became shorter while it was read (at frame " + juce::String (start) + ")";
        return false;
    }
    return true;
}
