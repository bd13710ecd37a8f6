/*
 * Turns a WAV file of loosely followed form into a byte range of audio plus a freshly built RF64
 * header that describes it. One pass over the chunks records the first format chunk and the first
 * data chunk in whichever order they come, and settles how long the audio is. The checks after the
 * pass run from missing chunks to sample form to length, each relying on the ones before it, and
 * the header is built only when all have passed. The samples themselves are never read or
 * converted, only located.
 */
#include "WavLayout.h"

#include <cstring>
#include <optional>

namespace
{
constexpr juce::uint32 unknownSize = 0xffffffff;
constexpr int plainFormatBytes = 16, extensibleFormatBytes = 40;

// Gives 0.000 s for a header with a sample rate of 0, so messages can be built without dividing by
// it. 48000 frames at 44100 give "1.088 s".
juce::String seconds (juce::int64 frames, double rate)
{
    return juce::String (rate > 0.0 ? (double) frames / rate : 0.0, 3) + " s";
}

// Space counts as printable because names such as "fmt " are padded with it. Bytes above 0x7f fail
// whether char is signed (negative, below 0x20) or unsigned (above 0x7e).
bool isChunkId (const char* id)
{
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7e)
            return false;
    return true;
}

/** True when the bytes from `at` to the end are whole chunks with printable names:
    what follows a data chunk that really is empty (a LIST or cue chunk), rather than
    audio that a streaming writer never counted. */
bool restIsChunks (juce::FileInputStream& in, juce::int64 at, juce::int64 fileSize)
{
    while (at + 8 <= fileSize)
    {
        char id[4];
        in.setPosition (at);
        if (in.read (id, 4) != 4 || ! isChunkId (id))
            return false;
        // Going through uint32 keeps lengths of 2 GiB and more from turning negative, which would
        // move the walk backwards.
        const auto length = (juce::int64) (juce::uint32) in.readInt();
        // Chunks start on even offsets, so an odd length has a pad byte after it: 5 bytes advance
        // the walk by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    // One past the end is accepted for a last chunk of odd length whose pad byte is missing. With
    // nothing at all after the data chunk the loop never runs and this is true, so the chunk
    // counts as empty, not as unsized.
    return at == fileSize || at == fileSize + 1;
}

/** The format chunk's fields that decide how samples are stored. */
struct Format
{
    int tag = 0; // 1 integer, 3 float (an extensible chunk's sub-format)
    int channels = 0;
    juce::uint32 sampleRate = 0;
    int bits = 0;
    bool isExtensible = false;
};

// Needs at least 16 bytes, which read() checks before it keeps a chunk. Fields are little-endian
// and put together bytewise, so the host's byte order does not matter.
Format parseFormat (const juce::MemoryBlock& chunk)
{
    const auto* b = static_cast<const juce::uint8*> (chunk.getData());
    const auto u16 = [b] (int at) { return (int) b[at] | ((int) b[at + 1] << 8); };
    Format f;
    f.tag = u16 (0);
    f.channels = u16 (2);
    f.sampleRate = (juce::uint32) u16 (4) | ((juce::uint32) u16 (6) << 16);
    f.bits = u16 (14);
    // An extensible tag on a chunk shorter than 40 bytes stays 0xfffe, which read() then refuses
    // as an unknown format.
    if (f.tag == 0xfffe && chunk.getSize() >= (size_t) extensibleFormatBytes)
    {
        f.isExtensible = true;
        f.tag = u16 (24); // the sub-format GUID begins with the plain format's code
    }
    return f;
}
} // namespace

// Until isWav is set, a failure returns with an empty error, so callers must look at isWav first.
// From then on every early return sets error.
WavLayout WavLayout::read (const juce::File& file)
{
    WavLayout layout;
    const auto name = file.getFullPathName();
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return layout;
    const auto fileSize = in.getTotalLength();

    char tag[4] = {};
    if (in.read (tag, 4) != 4)
        return layout;
    const bool isRf64 = std::memcmp (tag, "RF64", 4) == 0 || std::memcmp (tag, "BW64", 4) == 0;
    if (! isRf64 && std::memcmp (tag, "RIFF", 4) != 0)
        return layout;
    // The RIFF size counts from byte 8, so a field of 1036 means the file ends at byte 1044.
    const auto riffEnd = 8 + (juce::int64) (juce::uint32) in.readInt();
    if (in.read (tag, 4) != 4 || std::memcmp (tag, "WAVE", 4) != 0)
        return layout;
    layout.isWav = true;

    std::optional<juce::MemoryBlock> formatChunk;
    std::optional<juce::int64> ds64DataBytes;
    juce::int64 dataHeader = -1, declaredDataBytes = 0;
    juce::uint32 dataSizeField = 0;
    bool sizeUnknown = false;

    for (juce::int64 at = 12; at + 8 <= fileSize;)
    {
        // Each round seeks afresh, because the branches below leave the stream at different
        // places.
        in.setPosition (at);
        in.read (tag, 4);
        const auto length = (juce::int64) (juce::uint32) in.readInt();
        const auto body = at + 8;
        auto bodyBytes = length; // an RF64 data chunk's size is in ds64

        if (std::memcmp (tag, "ds64", 4) == 0 && isRf64 && length >= 16)
        {
            in.readInt64(); // the RIFF size, which no reader needs
            // A negative size is dropped, which leaves the data chunk to be treated as having no
            // known size.
            if (const auto bytes = in.readInt64(); bytes >= 0)
                ds64DataBytes = bytes;
        }
        else if (std::memcmp (tag, "fmt ", 4) == 0 && ! formatChunk)
        {
            if (length < plainFormatBytes || body + length > fileSize)
            {
                layout.error = name + "'s \"fmt \" chunk is " + juce::String (length) + " bytes long"
                               + (length < plainFormatBytes ? juce::String (", too short to describe its samples")
                                                            : ", past the end of the file")
                               + "; nothing was rendered";
                return layout;
            }
            juce::MemoryBlock chunk;
            // Only the first 40 bytes are kept, but the walk still steps over the full length.
            in.readIntoMemoryBlock (chunk, (ssize_t) juce::jmin (length, (juce::int64) extensibleFormatBytes));
            formatChunk = chunk;
        }
        else if (std::memcmp (tag, "data", 4) == 0 && dataHeader < 0)
        {
            dataHeader = at;
            layout.dataStart = body;
            dataSizeField = (juce::uint32) length;
            // ds64 is consulted only when the 32-bit field is 0xFFFFFFFF, and must have come
            // before the data chunk. Any other value in the field is taken as it stands.
            declaredDataBytes = isRf64 && dataSizeField == unknownSize && ds64DataBytes ? *ds64DataBytes : length;

            // Writers that stream leave 0 or 0xFFFFFFFF here (RF64: also in ds64) and
            // the audio running to the end of the file, which is where readers take it.
            const bool zeroWithAudioAfter = declaredDataBytes == 0 && ! restIsChunks (in, body, fileSize);
            sizeUnknown = zeroWithAudioAfter || (declaredDataBytes == unknownSize && ! isRf64)
                          || (isRf64 && dataSizeField == unknownSize && ! ds64DataBytes);
            // Without a size the next chunk cannot be found, so a format chunk that follows such
            // data is not seen and the file is refused below.
            if (sizeUnknown)
                break;
            bodyBytes = declaredDataBytes;
        }
        if (dataHeader >= 0 && formatChunk)
            break;
        at = body + bodyBytes + (bodyBytes & 1);
    }

    if (dataHeader < 0)
    {
        layout.error =
            name + " holds no audio data (no \"data\" chunk in its " + juce::String (fileSize) + " bytes); nothing was rendered";
        return layout;
    }
    if (! formatChunk)
    {
        layout.error = name + " has no \"fmt \" chunk"
                       + (sizeUnknown ? juce::String (" before its data chunk, whose size is not given") : juce::String())
                       + ", so the form of its samples is unknown; nothing was rendered";
        return layout;
    }

    const auto format = parseFormat (*formatChunk);
    if (format.channels == 0 || format.bits == 0)
    {
        layout.error = name + " holds no audio channels";
        return layout;
    }
    if (format.channels > maximumChannels)
    {
        layout.error = name + " says it has " + juce::String (format.channels) + " channels; the tool reads up to "
                       + juce::String (maximumChannels) + "; nothing was rendered";
        return layout;
    }
    // Integer samples fill whole bytes: the header's bit count may say only how many
    // of them are significant (12 bits in 16-bit words), as libsndfile reads it.
    const int bytesPerSample = format.tag == 1 ? (format.bits + 7) / 8 : format.bits / 8;
    // Passing this also guarantees a nonzero bytesPerSample, and so a nonzero divisor for the
    // frame counts below.
    const bool isReadable =
        (format.tag == 1 && bytesPerSample >= 1 && bytesPerSample <= 4) || (format.tag == 3 && format.bits == 32);
    if (! isReadable)
    {
        const auto kind = format.tag == 1   ? juce::String (format.bits) + "-bit integer"
                          : format.tag == 3 ? juce::String (format.bits) + "-bit float"
                                            : "format 0x" + juce::String::toHexString (format.tag).paddedLeft ('0', 4);
        layout.error = name + " holds " + kind
                       + " samples, which the tool does not read (8 to 32-bit integer or 32-bit float); nothing was rendered";
        return layout;
    }
    const auto bytesPerFrame = (juce::int64) format.channels * bytesPerSample;
    const auto rate = (double) format.sampleRate;

    const auto available = fileSize - layout.dataStart;
    if (! sizeUnknown && declaredDataBytes > available)
    {
        const auto claimed = declaredDataBytes / bytesPerFrame, held = juce::jmax ((juce::int64) 0, available / bytesPerFrame);
        layout.error = name + " is truncated: its header says " + juce::String (claimed) + " frames (" + seconds (claimed, rate)
                       + ") but the file holds only " + juce::String (held) + " frames (" + seconds (held, rate)
                       + ") of audio; nothing was rendered";
        return layout;
    }
    // The division drops a partial last frame: 10 bytes of 4-byte frames give 2 frames, and
    // dataBytes becomes 8.
    const auto frames = (sizeUnknown ? available : declaredDataBytes) / bytesPerFrame;
    if (frames == 0)
    {
        layout.error = name + "'s data chunk holds no audio (" + juce::String (sizeUnknown ? available : declaredDataBytes)
                       + " bytes, less than one frame); nothing was rendered";
        return layout;
    }
    layout.dataBytes = frames * bytesPerFrame;

    if (sizeUnknown)
        layout.note = name + "'s data chunk gives no size (" + (dataSizeField == 0 ? "0" : "0xFFFFFFFF")
                      + ", as a writer that streams leaves it): the " + juce::String (frames) + " frames ("
                      + seconds (frames, rate) + ") up to the end of the file were read, as other readers read them";
    else if (! isRf64 && layout.dataStart + declaredDataBytes > riffEnd)
        layout.note = name + "'s RIFF header says the file ends at byte " + juce::String (riffEnd)
                      + ", before its data chunk ends (byte " + juce::String (layout.dataStart + declaredDataBytes)
                      + "); the whole data chunk was read, as other readers read it";
    if (format.tag == 1 && format.bits % 8 != 0)
        layout.note << (layout.note.isEmpty() ? name + "'s" : juce::String ("; its")) << " header gives " << format.bits
                    << " bits per sample: they were read as " << bytesPerSample * 8 << "-bit words, of which the " << format.bits
                    << " leading bits are significant";

    // The plain form: RF64 (sizes in ds64, so any length fits), the format chunk
    // with the stored word size, then the audio.
    auto fmt = *formatChunk;
    // Bytes 14 and 15 hold the bits per sample. The word size is at most 32, so it fits the low
    // byte and the high one is cleared.
    static_cast<juce::uint8*> (fmt.getData())[14] = (juce::uint8) (bytesPerSample * 8);
    static_cast<juce::uint8*> (fmt.getData())[15] = 0;
    // The pad goes into the block before its size is taken, so the length written below is already
    // even.
    if (fmt.getSize() & 1)
        fmt.append ("", 1);

    juce::MemoryOutputStream out (layout.header, false);
    // RIFF and WAVE take 12 bytes, ds64 8 + 28, the format chunk 8 plus its size, the data chunk's
    // own header 8: 80 in all for a 16-byte format. With 4000 bytes of audio the RIFF size is then
    // 80 + 4000 - 8 = 4072.
    const auto headerBytes = (juce::int64) (12 + 36 + 8 + fmt.getSize() + 8);
    out.write ("RF64", 4);
    out.writeInt ((int) unknownSize);
    out.write ("WAVE", 4);
    out.write ("ds64", 4);
    out.writeInt (28);
    out.writeInt64 (headerBytes + layout.dataBytes - 8);
    out.writeInt64 (layout.dataBytes);
    out.writeInt64 (frames);
    out.writeInt (0);
    out.write ("fmt ", 4);
    out.writeInt ((int) fmt.getSize());
    out << fmt;
    out.write ("data", 4);
    out.writeInt ((int) unknownSize);
    out.flush();
    return layout;
}
