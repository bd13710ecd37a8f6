#include "InputFile.h"

#include "WavLayout.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

/** The file as the sample reader sees it: an optional header of the tool's own, then
    the file's bytes from `offset` (a WAV file's audio, behind the plain header that
    WavLayout made for it; or the whole file, with no header). It notes where the
    last seek went and whether a read came back short: JUCE's WAV and AIFF readers
    fill a short read with silence, so this is where the tool learns that the audio
    data stopped before its header's end. */
class InputFile::WatchedStream final : public juce::InputStream
{
public:
    WatchedStream (const juce::File& f, juce::MemoryBlock headerToShow, juce::int64 offsetInFile, juce::int64 bytesFromFile)
        : file (f), header (std::move (headerToShow)), offset (offsetInFile),
          total ((juce::int64) header.getSize() + bytesFromFile)
    {
    }

    bool failedToOpen() const { return file.failedToOpen(); }
    juce::Result getStatus() const { return file.getStatus(); }

    juce::int64 getTotalLength() override { return total; }
    juce::int64 getPosition() override { return position; }
    bool isExhausted() override { return position >= total; }

    bool setPosition (juce::int64 newPosition) override
    {
        lastSeek = newPosition;
        position = juce::jlimit ((juce::int64) 0, total, newPosition);
        return true;
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        auto* dest = static_cast<char*> (destBuffer);
        int done = 0;
        const auto headerSize = (juce::int64) header.getSize();
        if (position < headerSize && maxBytesToRead > 0)
        {
            const int n = (int) juce::jmin ((juce::int64) maxBytesToRead, headerSize - position);
            std::memcpy (dest, static_cast<const char*> (header.getData()) + position, (size_t) n);
            position += n;
            done = n;
        }
        const int wanted = (int) juce::jmin ((juce::int64) (maxBytesToRead - done), total - position);
        if (wanted > 0 && file.setPosition (offset + position - headerSize))
        {
            const int got = juce::jmax (0, file.read (dest + done, wanted));
            position += got;
            done += got;
        }
        if (done < maxBytesToRead)
            wasShort = true;
        return done;
    }

    bool wasShort = false;
    juce::int64 lastSeek = 0;

private:
    juce::FileInputStream file;
    const juce::MemoryBlock header;
    const juce::int64 offset, total;
    juce::int64 position = 0;
};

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

    // WAV files are walked here, where their chunks really lie, and shown to JUCE's
    // reader in a plain form; anything else (AIFF) is JUCE's to read as it stands.
    const auto layout = WavLayout::read (file);
    if (layout.error.isNotEmpty())
    {
        error = layout.error;
        return false;
    }
    note = layout.note;

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    auto watched = layout.isWav ? std::make_unique<WatchedStream> (file, layout.header, layout.dataStart, layout.dataBytes)
                                : std::make_unique<WatchedStream> (file, juce::MemoryBlock(), 0, file.getSize());
    if (watched->failedToOpen())
    {
        error = "cannot read " + name + ": " + watched->getStatus().getErrorMessage();
        return false;
    }
    stream = watched.get();
    juce::AudioFormat& format = layout.isWav ? static_cast<juce::AudioFormat&> (wav) : aiff;
    reader.reset (format.createReaderFor (watched.release(), true));
    if (reader == nullptr)
    {
        stream = nullptr;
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
    if (reader->numChannels > (unsigned int) WavLayout::maximumChannels)
    {
        error = name + " says it has " + juce::String (reader->numChannels) + " channels; the tool reads up to "
                + juce::String (WavLayout::maximumChannels) + "; nothing was rendered";
        return false;
    }
    if (reader->lengthInSamples <= 0)
    {
        error = name + " holds no audio (0 frames); nothing was rendered";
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
            const auto held = juce::jmax ((juce::int64) 0, (stream->getTotalLength() - dataStart) / bytesPerFrame);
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
