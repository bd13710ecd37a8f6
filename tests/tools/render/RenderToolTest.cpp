// The render tool run as a user runs it, in a scratch folder: every case checks the
// exit status, the message, and that nothing but the intended output changed.
#include "ToolRun.h"
#include "WavFixture.h"
#include "support/PrivateTemporary.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The case table and the fixtures leave their trailing fields at the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace
{
using namespace tooltest;

constexpr double pi = 3.141592653589793;
const std::string tool = ORVANE_RENDER_TOOL;
const std::string vst3 = ALTIVO_VST3_BUNDLE;
const std::string lv2 = ALTIVO_LV2_BUNDLE;
const std::string tonalisVst3 = TONALIS_VST3_BUNDLE;
const std::string tonalisLv2 = TONALIS_LV2_BUNDLE;

// Altivo at unity gain: its make-up gain, adaptive gain and transient emphasis off,
// the ceiling at full scale, so a steady tone below it passes unchanged.
const std::vector<std::string> unity { "--set", "gainactive=Off",
                                       "--set", "adaptivespectrumactive=Off",
                                       "--set", "transientemphasisactive=Off",
                                       "--set", "ceiling2=0" };

/** A steady sine with raised-cosine fades in and out (0.1 s each), so the waveform
    between the samples is the sine itself and its true peak is its amplitude. */
std::function<double (int, int)> fadedSine (double amplitude, double cyclesPerSample, double phase, int frames)
{
    return [=] (int i, int) {
        // 4800 frames are 0.1 s at 48 kHz, the rate the caller uses. Below 9600 frames the two
        // fades would overlap, and the tone might never reach its full amplitude.
        const int fade = 4800;
        // Rises from 0 at frame 0 through 0.5 at frame 2400 to 1 at frame 4800, with no step in
        // level or slope that would spread energy over other frequencies.
        const double in = i < fade ? 0.5 - 0.5 * std::cos (pi * i / fade) : 1.0;
        // The mirror image of the fade in: the last frame has frames - 1 - i = 0, so its gain is
        // exactly 0.
        const double out = i >= frames - fade ? 0.5 - 0.5 * std::cos (pi * (frames - 1 - i) / fade) : 1.0;
        return amplitude * in * out * std::sin (2.0 * pi * cyclesPerSample * i + phase);
    };
}

/** The figures of a line of the tool's table, in order ("true peak  -6.02 dBTP  -6.03 dBTP"). */
std::vector<double> rowFigures (const std::string& out, const std::string& row)
{
    std::smatch line;
    // The row name goes into the pattern as it stands, so it must hold no regex characters.
    // Figures are joined by spaces alone, which keeps the match on one line, and a place where the
    // name appears without figures is passed over. No match gives an empty list.
    if (! std::regex_search (out, line, std::regex (row + R"(( +(-?[0-9.]+|-inf) \w+)+)")))
        return {};
    std::vector<double> values;
    // The name is cut off before the second pattern runs, so that nothing in it can be taken for a
    // figure.
    const std::string text = line.str().substr (row.size());
    const std::regex figure (R"((-?[0-9.]+|-inf) \w+)");
    // Each match is a number and its unit, of which the number is kept: "  -6.02 dBTP  -6.03 dBTP"
    // gives -6.02 and -6.03. stod reads "-inf", the level of silence, as minus infinity.
    for (auto it = std::sregex_iterator (text.begin(), text.end(), figure); it != std::sregex_iterator(); ++it)
        values.push_back (std::stod ((*it)[1]));
    return values;
}

/** The input's and the output's figures of a row. */
std::pair<double, double> figures (const std::string& out, const std::string& row)
{
    const auto values = rowFigures (out, row);
    // A row that is absent or too short gives NaN, and a comparison with NaN fails, so a figure
    // that was not printed cannot pass for a match.
    return values.size() >= 2 ? std::pair<double, double> { values[0], values[1] } : std::pair<double, double> { NAN, NAN };
}

/** The output's two figures of a row when the file is an integer one: the render's
    and the file's as written ("sample peak  -1.00 dBFS  3.52 dBFS  0.00 dBFS"). */
std::pair<double, double> renderedAndWritten (const std::string& out, const std::string& row)
{
    const auto values = rowFigures (out, row);
    // The input's figure comes first and is skipped. Three figures are required, so a row of a
    // float output, with two, gives NaN here.
    return values.size() >= 3 ? std::pair<double, double> { values[1], values[2] } : std::pair<double, double> { NAN, NAN };
}

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return {};
    // The reader takes the stream over, and `true` has it deleted if the file cannot be read as
    // WAV; the result is then null, which callers check before they read.
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
}

// Gives each test a private base folder that holds the tool's working folder and its home, and the
// settings for running the tool there. Tests that need another environment, limit or user change a
// copy of `settings`, so the shared one stays as SetUp left it.
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = PrivateTemporary::makeFolder ("render-tool");
        // The home lies beside the scratch folder and not in it: the tests take snapshots of
        // scratch, and what a plug-in writes to its home must not show there as a change.
        scratch = base.getChildFile ("scratch");
        home = base.getChildFile ("home");
        ASSERT_TRUE (scratch.createDirectory());
        ASSERT_TRUE (home.createDirectory());
        // The tool starts in scratch, so the cases can give bare file names. The update addresses
        // below point at the local machine, so a run does not depend on an outside server.
        settings.workingDirectory = scratch;
        // The hosted plug-ins open an X display even for a render, ":0" when none is
        // named; one that another program on the machine starts and stops would end
        // the tool when it goes away. No server can have this name, so none is used.
        settings.environment = { { "DISPLAY", ORVANE_NO_DISPLAY },
                                 { "HOME", home.getFullPathName().toStdString() },
                                 { "ORVANE_UPDATE_URL", "http://127.0.0.1:9/pluginVersion.php" },
                                 { "ORVANE_UPDATE_FALLBACK_URL", "http://127.0.0.1:9/pluginVersion.php" } };
    }

    // Runs after a failed test too, so folders do not pile up.
    void TearDown() override { base.deleteRecursively(); }

    juce::File base, scratch, home;
    RunSettings settings;
};

// One command line and what it must do. The fields from mayChange on have defaults, so a row can
// stop after errorSays or outputSays; a row that needs a later field has to spell out those before
// it, which is why many repeat -1 and false.
struct ToolCase
{
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> errorSays;      // each must appear in stderr
    std::vector<std::string> outputSays;     // each must appear in stdout
    // The order matters: after a successful run the first path must exist. The others need not, as
    // with a stale temporary file that the run is meant to remove.
    std::vector<std::string> mayChange = {}; // the paths the run may create, replace or remove
    // Handed to the run as its file size limit. The disk-full row sets 64 * 1024 bytes, and one
    // second of 32-bit float stereo needs 48000 * 2 * 4 = 384000, so the write fails partway.
    long long fileSizeLimit = -1;
    bool onTerminal = false;
    // Runs after the snapshots are compared, so it may delete what the row wrote.
    std::function<void (const RunResult&, const juce::File& scratch)> alsoCheck = {};
    // Runs before the first snapshot, so the files it makes count as having been there already.
    std::function<void (const juce::File& scratch)> prepare = {}; // run just before the case
    bool outputOnTerminal = false;                                // stdout on the same terminal as stderr (err holds both)
};

/** The number of a process that has ended (and been reaped). */
pid_t endedProcess()
{
    // The child ends at once and is reaped, so its number belongs to no process when it is
    // returned. _exit skips the exit handlers and stream buffers copied from the test program,
    // which would otherwise run and be flushed a second time.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit (0);
    ::waitpid (child, nullptr, 0);
    return child;
}

// Gives -1 for a file that cannot be opened or is not a WAV, so a comparison with the expected
// length fails with a plain message instead of a crash.
juce::int64 framesOf (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return -1;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    return reader == nullptr ? -1 : reader->lengthInSamples;
}

// Lets a row be written as plugin + arguments + unity. A braced list cannot be an operand of +, so
// the rows name the vector type in front of theirs.
std::vector<std::string> operator+ (std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// One folder of fixtures serves the whole table, and the rows run in order against it. What one
// row leaves is there for the next, so rows delete their unusual outputs, and the row that expects
// old.wav to survive a failed write stands before the one that replaces it.
TEST_F (RenderTool, RefusesWhatItCannotRenderAndTouchesNothingElse)
{
    const int second = 48000;
    // A steady 997 Hz tone: its loudness is known (a full-scale one in one channel reads -3.01 LUFS).
    const auto tone = [] (int i, int) { return 0.25 * std::sin (2.0 * pi * 997.0 / 48000.0 * i); };
    WavFixture { 48000.0, 2, second, false, -1, -1, tone }.write (scratch.getChildFile ("in.wav"));
    WavFixture { 48000.0, 1, second, false, -1, -1, tone }.write (scratch.getChildFile ("mono.wav"));
    // The header speaks of 144000 frames, but the file is cut at 1000 bytes. At 4 bytes a frame,
    // the 238 frames the tool must report fill 952 bytes, after 48 of headers.
    WavFixture { 48000.0, 2, 3 * second, false, -1, 1000 }.write (scratch.getChildFile ("truncated.wav"));
    // This rate and the one after it lie on either side of what the tool accepts; the headers are
    // otherwise sound, so the refusal has to come from the rate.
    WavFixture { 8.0, 2, 100 }.write (scratch.getChildFile ("rate8.wav"));
    WavFixture { 3000000.0, 2, 100 }.write (scratch.getChildFile ("rate3M.wav"));
    // Claims almost 4 GB of audio in 444 bytes: less 48 of headers, 396 remain, which is 99
    // frames. A tool that believed the claim would size its buffers by it.
    WavFixture { 48000.0, 2, 100, false, 0xfffffff0, 444 }.write (scratch.getChildFile ("claims4GB.wav"));
    WavFixture { 48000.0, 8, 4800 }.write (scratch.getChildFile ("eight.wav"));
    // Text and not audio, so a run that should leave it alone is easy to tell from one that wrote
    // a render over it.
    scratch.getChildFile ("old.wav").replaceWithText ("an earlier render");
    ASSERT_TRUE (scratch.getChildFile ("empty").createDirectory());
    // Opening a FIFO for writing waits until something reads from it, so the tool has to look at
    // the file's type before it opens it; otherwise this case would hang rather than fail.
    ASSERT_EQ (::mkfifo (scratch.getChildFile ("fifo").getFullPathName().toRawUTF8(), 0644), 0);
    // A second name for the same file. Comparing paths, even with links resolved, would not show
    // that it is the input; the file's device and inode do.
    ASSERT_EQ (::link (scratch.getChildFile ("in.wav").getFullPathName().toRawUTF8(),
                       scratch.getChildFile ("hardlink.wav").getFullPathName().toRawUTF8()),
               0);
    // The targets are relative and resolve in the folder that holds the link.
    ASSERT_EQ (::symlink ("in.wav", scratch.getChildFile ("symlink.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("old.wav", scratch.getChildFile ("to-old.wav").getFullPathName().toRawUTF8()), 0);
    // The target does not exist yet when the run starts: the demo mix would create it, and the
    // output would then overwrite that mix. The tool has to see the clash from the names alone.
    ASSERT_EQ (::symlink ("new-demo.wav", scratch.getChildFile ("to-new-demo.wav").getFullPathName().toRawUTF8()), 0);
    // Its target is absent until a run writes through the link, so that run must create the target
    // and leave the link in place.
    ASSERT_EQ (::symlink ("made-through-link.wav", scratch.getChildFile ("dangling.wav").getFullPathName().toRawUTF8()), 0);
    // Two links that point at each other, so following them never reaches a file.
    ASSERT_EQ (::symlink ("loop-b.wav", scratch.getChildFile ("loop-a.wav").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("loop-a.wav", scratch.getChildFile ("loop-b.wav").getFullPathName().toRawUTF8()), 0);

    // RIFF headers that end before the data chunk: whole, cut short, and no data chunk at all.
    WavFixture riffShort { 48000.0, 2, second, false, -1, -1, tone };
    // The RIFF size counts what follows its own 8-byte header, so 4 puts the end at byte 12, the
    // figure the warning must give, before the fmt and data chunks.
    riffShort.declaredRiffBytes = 4;
    riffShort.write (scratch.getChildFile ("riff-short.wav"));
    // The same short RIFF size, now with the audio cut as well. This one must fail: reading past a
    // wrong RIFF size does not excuse data that is not there.
    riffShort.truncateTo = 1000;
    riffShort.write (scratch.getChildFile ("riff-short-cut.wav"));
    WavFixture noData { 48000.0, 2, second };
    noData.withDataChunk = false;
    noData.write (scratch.getChildFile ("no-data.wav"));
    // One infinity, one NaN and one corrupt huge value in a float file of the tone.
    WavFixture {
        48000.0,
        2,
        second,
        true,
        -1,
        -1,
        [&] (int i, int c) {
            // Each bad value sits in one channel of its frame, so the output can show that the
            // other channel's sample was kept. The first one, frame 100, is at 100 / 48000 =
            // 0.002083 s, as the note must say.
            return i == 100 && c == 0   ? std::numeric_limits<double>::infinity()
                   : i == 200 && c == 1 ? std::numeric_limits<double>::quiet_NaN()
                   : i == 300 && c == 0 ? 1.0e30
                                        : tone (i, c);
        }
    }.write (scratch.getChildFile ("bad-samples.wav"));

    // A tone 3.52 dB over full scale in a float file: what a 16-bit file cannot hold is
    // counted here, from the samples as written.
    const auto hotTone = [] (int i, int) { return 1.5 * std::sin (2.0 * pi * 997.0 / 48000.0 * i); };
    // 1.5 is 20 * log10 (1.5) = 3.52 dB over full scale. A float file can hold that, so the
    // clipping happens when the 16-bit output is written and not in the input.
    WavFixture { 48000.0, 2, second, true, -1, -1, hotTone }.write (scratch.getChildFile ("hot.wav"));
    long long hotClipped = 0, hotFirstClipped = -1;
    for (int i = 0; i < second; ++i)
    {
        // Works out the 16-bit word each sample would need, from the value as the float file
        // stores it, hence the cast to float first. Words run from -32768 to 32767, so a sample of
        // exactly -1 fits and one of +1 does not.
        const double word = std::round ((double) (float) hotTone (i, 0) * 32768.0);
        if (word > 32767.0 || word < -32768.0)
        {
            // Both channels carry the same tone, so a frame that clips counts as two samples.
            hotClipped += 2;
            // Keeps the first frame alone. Here it is frame 6: 1.5 * sin (0.783) is about 1.06,
            // while frame 5 reaches about 0.91.
            hotFirstClipped = hotFirstClipped < 0 ? i : hotFirstClipped;
        }
    }

    // Headers as writers that stream, or that misreport, leave them; each holds the
    // tone of in.wav (16-bit), so read as the common readers read it, it renders
    // through a bypassed plug-in to exactly in.wav.
    const auto writeVariant = [&] (const char* name, std::function<void (WavFixture&)> change) {
        WavFixture variant { 48000.0, 2, second, false, -1, -1, tone };
        change (variant);
        variant.write (scratch.getChildFile (name));
    };
    writeVariant ("fmt-after-data.wav", [] (WavFixture& f) { f.formatAfterData = true; });
    writeVariant ("rf64-fmt-after-data.wav", [] (WavFixture& f) {
        f.isRf64 = true;
        f.formatAfterData = true;
    });
    // The size says 0 although the audio follows, as a writer leaves it that never went back to
    // fill it in. The tool has to tell this from the empty files below, which hold no audio at
    // all.
    writeVariant ("data-size-0.wav", [] (WavFixture& f) { f.declaredDataBytes = 0; });
    writeVariant ("data-size-ffffffff.wav", [] (WavFixture& f) { f.declaredDataBytes = 0xffffffff; });
    // The header alone changes: the samples are still stored in 16-bit words, so unpacking them as
    // 12-bit ones would give noise.
    writeVariant ("valid-bits-12.wav", [] (WavFixture& f) { f.declaredBits = 12; });
    writeVariant ("empty-data.wav", [] (WavFixture& f) { f.frames = 0; });
    // After an empty data chunk the LIST chunk must not be taken for audio, as it would be if a
    // size of 0 always meant reading to the end of the file. The literal holds zero bytes, so its
    // length is given: 4 for the name, 4 for the size and 4 for INFO make 12.
    writeVariant ("empty-data-then-list.wav", [] (WavFixture& f) {
        f.frames = 0;
        f.trailingChunks = std::string ("LIST\x04\0\0\0INFO", 12);
    });
    writeVariant ("channels-65535.wav", [] (WavFixture& f) { f.declaredChannels = 65535; });
    writeVariant ("float-64.wav", [] (WavFixture& f) {
        f.isFloat = true;
        f.declaredBits = 64;
    });
    // A temporary file named by adding to the output's name, as for out.wav below, would pass the
    // limit here, so the tool has to name it another way.
    const std::string longName = std::string (251, 'n') + ".wav"; // 255 bytes, the longest name a folder takes
    ASSERT_TRUE (scratch.getChildFile ("outdir").createDirectory());
    // A name that reads as an option unless -- comes before it.
    scratch.getChildFile ("in.wav").copyFileTo (scratch.getChildFile ("-in.wav"));

    const std::vector<std::string> bypassed { "--set", "bypass=On" };
    // The length is checked before the tool's own comparison is run on the two files. The plug-in
    // is bypassed in the rows that use this, so whatever differs comes from how the input was
    // read.
    const auto rendersTheInput = [] (const RunResult&, const juce::File& dir) {
        EXPECT_EQ (framesOf (dir.getChildFile ("out.wav")), 48000);
        const auto same = run (tool, { "--compare", "in.wav", "out.wav" }, RunSettings { dir, {}, -1, false });
        EXPECT_EQ (same.exitCode, 0) << same.out << same.err;
    };

    // A temporary file is stale when no render holds its lock, whatever its process
    // number: the live one here names a process that does not exist in this PID
    // namespace (as a render in a container shows), and this test holds its lock.
    const auto deadTemporary = ".out.wav.orvane-render-" + std::to_string (endedProcess()) + "-a1b2c3";
    const auto liveTemporary = ".out.wav.orvane-render-" + std::to_string (endedProcess()) + "-d4e5f6";
    // Shared by two lambdas of one row: prepare opens and locks the file, alsoCheck closes it. The
    // descriptor must stay open while the tool runs, since closing it gives up the lock.
    int liveLock = -1;

    const std::vector<std::string> plugin { "--plugin", vst3 };
    const auto channelsOf = [] (const juce::File& f) {
        auto r = readWav (f);
        return r == nullptr ? -1 : (int) r->numChannels;
    };

    // In these rows status 2 goes with a request the tool turns down as asked, such as an output
    // that is the input or a value out of range; 1 goes with a file or plug-in it could not read,
    // load or write.
    const ToolCase cases[] = {
        { "output is the input by path",
          plugin + std::vector<std::string> { "in.wav", "--out", "./in.wav" },
          2,
          { "is the input file itself" } },
        { "output is the input by inode",
          plugin + std::vector<std::string> { "in.wav", "--out", "hardlink.wav" },
          2,
          { "is the input file itself" } },
        { "output is a link to the input",
          plugin + std::vector<std::string> { "in.wav", "--out", "symlink.wav" },
          2,
          { "is the input file itself" } },
        { "output is a folder",
          plugin + std::vector<std::string> { "in.wav", "--out", "empty" },
          2,
          { "is a folder, not a regular file" } },
        { "output is a FIFO",
          plugin + std::vector<std::string> { "in.wav", "--out", "fifo" },
          2,
          { "is a FIFO, not a regular file" } },
        { "output folder missing",
          plugin + std::vector<std::string> { "in.wav", "--out", "nowhere/out.wav" },
          1,
          { "No such file or directory" } },
        { "truncated data",
          plugin + std::vector<std::string> { "truncated.wav", "--out", "out.wav" },
          1,
          { "truncated", "144000 frames (3.000 s)", "only 238 frames (0.005 s)" } },
        { "sample rate 8 Hz",
          plugin + std::vector<std::string> { "rate8.wav", "--out", "out.wav" },
          1,
          { "sample rate is 8 Hz" } },
        { "sample rate 3 MHz",
          plugin + std::vector<std::string> { "rate3M.wav", "--out", "out.wav" },
          1,
          { "sample rate is 3000000 Hz" } },
        { "4 GB claimed in 444 bytes",
          plugin + std::vector<std::string> { "claims4GB.wav", "--out", "out.wav" },
          1,
          { "truncated", "only 99 frames" } },
        { "eight channels",
          plugin + std::vector<std::string> { "eight.wav", "--out", "out.wav" },
          2,
          { "cannot take 8 channels (it takes 1 or 2)" } },
        { "set a dot",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--set", "ceiling2=." },
          2,
          { "cannot set ceiling2 to \".\"", "-12.00 to 0.00 dB" } },
        { "set an e",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--set", "ceiling2=e" },
          2,
          { "cannot set ceiling2 to \"e\"" } },
        { "set a range",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--set", "ceiling2=1-2" },
          2,
          { "cannot set ceiling2 to \"1-2\"" } },
        { "set out of range",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--set", "ceiling2=3" },
          2,
          { "Ceiling takes -12.00 to 0.00 dB" } },
        { "sidechain for a plug-in without one",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--sidechain", "mono.wav" },
          2,
          { "has no sidechain input" } },
        { "sidechain missing",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--sidechain", "nowhere.wav" },
          1,
          { "--sidechain", "nowhere.wav" } },
        { "sidechain truncated",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--sidechain", "truncated.wav" },
          1,
          { "--sidechain", "truncated" } },
        { "output is the sidechain",
          plugin + std::vector<std::string> { "in.wav", "--out", "mono.wav", "--sidechain", "mono.wav" },
          2,
          { "is the sidechain file itself" } },
        { "demo mix over the sidechain",
          plugin + std::vector<std::string> { "--demo", "mono.wav", "--force", "--sidechain", "mono.wav" },
          2,
          { "--demo: ", "is the sidechain file itself" } },
        { "output is a link to the demo mix to be",
          plugin + std::vector<std::string> { "--demo", "new-demo.wav", "--out", "to-new-demo.wav" },
          2,
          { "is the demo mix itself" } },
        { "demo mix over an existing file",
          plugin + std::vector<std::string> { "--demo", "old.wav" },
          2,
          { "old.wav exists; --force replaces it" } },
        { "demo mix replaces a file with --force",
          plugin + std::vector<std::string> { "--demo", "demo.wav", "--force", "--out", "out.wav" } + unity,
          0,
          {},
          { "Demo mix written to" },
          { "out.wav", "demo.wav" },
          -1,
          false,
          [] (const RunResult&, const juce::File& dir) {
              // The demo mix is 20 s at 48 kHz, 960000 frames. The prepare step put a text file
              // under this name, for which framesOf gives -1, so the count also shows that --force
              // replaced it.
              EXPECT_EQ (framesOf (dir.getChildFile ("demo.wav")), 20 * 48000);
              EXPECT_EQ (framesOf (dir.getChildFile ("out.wav")), 20 * 48000);
          },
          [] (const juce::File& dir) { dir.getChildFile ("demo.wav").replaceWithText ("a file of the user's"); } },
        { "RIFF size ends before the data chunk",
          plugin + std::vector<std::string> { "riff-short.wav", "--out", "out.wav" } + unity,
          0,
          { "RIFF header says the file ends at byte 12", "the whole data chunk was read" },
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          [&] (const RunResult&, const juce::File& dir) { EXPECT_EQ (framesOf (dir.getChildFile ("out.wav")), second); } },
        { "RIFF size short and data cut",
          plugin + std::vector<std::string> { "riff-short-cut.wav", "--out", "out.wav" },
          1,
          { "truncated", "only 238 frames" } },
        { "no data chunk",
          plugin + std::vector<std::string> { "no-data.wav", "--out", "out.wav" },
          1,
          { "holds no audio data" } },
        { "stale temporary file removed, a live one kept",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav" },
          0,
          { "removed ", deadTemporary, "an interrupted render" },
          {},
          { "out.wav", deadTemporary },
          -1,
          false,
          [&] (const RunResult& r, const juce::File& dir) {
              EXPECT_FALSE (dir.getChildFile (deadTemporary).exists());
              EXPECT_TRUE (dir.getChildFile (liveTemporary).exists());
              // A temporary file another render is using is not worth a word to the user, so the
              // message must not name it either.
              EXPECT_EQ (r.err.find (liveTemporary), std::string::npos) << r.err;
              ::close (liveLock);
              // With its lock gone the file would count as stale, and the next render into the
              // folder would remove it, a change that row does not allow for.
              dir.getChildFile (liveTemporary).deleteFile();
          },
          [&] (const juce::File& dir) {
              dir.getChildFile (deadTemporary).replaceWithText ("left by a killed render");
              dir.getChildFile (liveTemporary).replaceWithText ("being written by a running render");
              // Closed on exec, so that the tool does not inherit the descriptor: the lock is held
              // by this test alone.
              liveLock = ::open (dir.getChildFile (liveTemporary).getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
              // A failed ASSERT in a lambda leaves the lambda and not the test, so the run would
              // still go ahead and fail in the checks after it.
              ASSERT_EQ (::flock (liveLock, LOCK_EX), 0);
          } },
        { "fmt chunk after the data chunk",
          plugin + std::vector<std::string> { "fmt-after-data.wav", "--out", "out.wav" } + bypassed,
          0,
          {},
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "RF64 with the fmt chunk after the data chunk",
          plugin + std::vector<std::string> { "rf64-fmt-after-data.wav", "--out", "out.wav" } + bypassed,
          0,
          {},
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "data size 0 with the audio after it",
          plugin + std::vector<std::string> { "data-size-0.wav", "--out", "out.wav" } + bypassed,
          0,
          { "data chunk gives no size (0,", "48000 frames (1.000 s) up to the end of the file were read" },
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "data size 0xFFFFFFFF",
          plugin + std::vector<std::string> { "data-size-ffffffff.wav", "--out", "out.wav" } + bypassed,
          0,
          { "data chunk gives no size (0xFFFFFFFF", "up to the end of the file were read" },
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "12 valid bits in 16-bit words",
          plugin + std::vector<std::string> { "valid-bits-12.wav", "--out", "out.wav" } + bypassed,
          0,
          { "12 bits per sample", "read as 16-bit words" },
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "empty data chunk",
          plugin + std::vector<std::string> { "empty-data.wav", "--out", "out.wav" },
          1,
          { "data chunk holds no audio (0 bytes", "nothing was rendered" } },
        { "empty data chunk before a LIST chunk",
          plugin + std::vector<std::string> { "empty-data-then-list.wav", "--out", "out.wav" },
          1,
          { "data chunk holds no audio (0 bytes", "nothing was rendered" } },
        { "65535 channels claimed",
          plugin + std::vector<std::string> { "channels-65535.wav", "--out", "out.wav" },
          1,
          { "says it has 65535 channels; the tool reads up to 1024" } },
        { "64-bit float samples",
          plugin + std::vector<std::string> { "float-64.wav", "--out", "out.wav" },
          1,
          { "holds 64-bit float samples, which the tool does not read" } },
        { "output name of 255 bytes",
          plugin + std::vector<std::string> { "in.wav", "--out", longName },
          0,
          {},
          { longName },
          { longName },
          -1,
          false,
          [&] (const RunResult&, const juce::File& dir) {
              EXPECT_EQ (framesOf (dir.getChildFile (longName)), second);
              dir.getChildFile (longName).deleteFile();
          } },
        { "output folder with a trailing slash takes the default name",
          plugin + std::vector<std::string> { "in.wav", "--out", "outdir/" },
          0,
          {},
          { "outdir/in-rendered.wav" },
          { "outdir/in-rendered.wav" },
          -1,
          false,
          [&] (const RunResult&, const juce::File& dir) {
              // The default name is the input's with "-rendered" added, in the folder given.
              EXPECT_EQ (framesOf (dir.getChildFile ("outdir/in-rendered.wav")), second);
              EXPECT_FALSE (dir.getChildFile ("outdir").existsAsFile());
              // Takes the render out again so that the folder is empty for the rows after this
              // one.
              dir.getChildFile ("outdir/in-rendered.wav").deleteFile();
          } },
        { "output folder with a trailing slash that does not exist",
          plugin + std::vector<std::string> { "in.wav", "--out", "newdir/" },
          2,
          { "names a folder", "there is no such folder" } },
        { "output - (standard output)",
          plugin + std::vector<std::string> { "in.wav", "--out", "-" },
          2,
          { "--out - would write to standard output", "./-" } },
        { "input - (standard input)",
          plugin + std::vector<std::string> { "-", "--out", "out.wav" },
          2,
          { "would read standard input", "./-" } },
        { "-- ends the options",
          plugin + bypassed + std::vector<std::string> { "--out", "out.wav", "--", "-in.wav" },
          0,
          {},
          { "-in.wav (1.00 s" },
          { "out.wav" },
          -1,
          false,
          rendersTheInput },
        { "unknown parameter",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--set", "celing2=-1" },
          2,
          { "no parameter \"celing2\"", "--list" } },
        { "block 0", plugin + std::vector<std::string> { "in.wav", "--block", "0" }, 2, { "--block takes a whole number" } },
        { "block -5", plugin + std::vector<std::string> { "in.wav", "--block", "-5" }, 2, { "--block takes a whole number" } },
        { "block abc", plugin + std::vector<std::string> { "in.wav", "--block", "abc" }, 2, { "--block takes a whole number" } },
        { "tolerance abc",
          { "--compare", "in.wav", "mono.wav", "--tolerance-db", "abc" },
          2,
          { "--tolerance-db takes a number" } },
        { "two inputs", plugin + std::vector<std::string> { "in.wav", "mono.wav" }, 2, { "one input file at a time" } },
        { "help", { "--help" }, 0, {}, { "usage: orvane-render", "--list" } },
        { "list",
          plugin + std::vector<std::string> { "--list" },
          0,
          {},
          { "identifier", "ceiling2", "Ceiling", "-0.10 dB", "-12.00 to 0.00 dB", "Off | 24 bit | 20 bit" } },
        { "mono stays mono",
          plugin + std::vector<std::string> { "mono.wav", "--out", "out.wav" } + unity,
          0,
          {},
          { "(1 ch, 32-bit float" },
          { "out.wav" },
          -1,
          false,
          [&] (const RunResult& r, const juce::File& dir) {
              EXPECT_EQ (channelsOf (dir.getChildFile ("out.wav")), 1);
              // Read on the one channel written; the tone passes at unity.
              const auto [in, out] = figures (r.out, "integrated loudness");
              // A level of 0.25 is -12.04 dB, and a tone in a single channel reads 3.01 lower, so
              // about -15.05 LUFS is expected. Counting the mono file as two channels would read 3
              // dB too high and fail.
              EXPECT_NEAR (in, 20.0 * std::log10 (0.25) - 3.01, 0.1);
              EXPECT_NEAR (out, in, 0.1);
          } },
        { "mono upmixed when the plug-in has no mono layout",
          std::vector<std::string> { "--plugin", lv2, "mono.wav", "--out", "out.wav" } + unity,
          0,
          {},
          { "takes no mono layout", "rendered as stereo", "(2 ch" },
          { "out.wav" },
          -1,
          false,
          [&] (const RunResult& r, const juce::File& dir) {
              EXPECT_EQ (channelsOf (dir.getChildFile ("out.wav")), 2);
              const auto [in, out] = figures (r.out, "integrated loudness");
              // The same tone in two channels carries twice the energy, which reads 3.01 dB
              // louder: about -15.05 in and -12.04 out, with the gain itself unchanged.
              EXPECT_NEAR (out, in + 3.01, 0.1);
          } },
        { "float output every reader takes silently",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav" },
          0,
          {},
          { "32-bit float" },
          { "out.wav" },
          -1,
          false,
          [&] (const RunResult&, const juce::File& dir) {
              // A second, independent reader: it complains on stderr about headers it finds odd,
              // so an empty stderr is part of the check. The path is fixed, so the machine needs
              // the program there.
              const auto soxi = run ("/usr/bin/soxi", { "out.wav" }, RunSettings { dir, {}, -1, false });
              EXPECT_EQ (soxi.exitCode, 0);
              EXPECT_EQ (soxi.err, "");
              EXPECT_NE (soxi.out.find ("32-bit Floating Point PCM"), std::string::npos);
          } },
        { "disk full keeps the earlier file",
          plugin + std::vector<std::string> { "in.wav", "--out", "old.wav" },
          1,
          { "cannot write", std::strerror (EFBIG) },
          {},
          {},
          64 * 1024 },
        { "output through a link names the file replaced",
          plugin + std::vector<std::string> { "in.wav", "--out", "to-old.wav" },
          0,
          {},
          { "old.wav (through the link ", "to-old.wav)" },
          { "old.wav" } },
        { "samples that are not audio in the input",
          plugin + std::vector<std::string> { "bad-samples.wav", "--out", "out.wav" } + bypassed,
          0,
          { "note: ", "bad-samples.wav holds 3 samples that are not audio (1 infinite, 1 NaN (not a number), 1 beyond +/-1024",
            "the first at 0.002083 s (frame 100, channel 1)", "rendered as silence (0)" },
          { "(1.00 s, 48000 Hz, 2 ch)" },
          { "out.wav" },
          -1,
          false,
          [&] (const RunResult& r, const juce::File& dir) {
              // The input is read without them: the tone's figures, finite.
              EXPECT_NEAR (figures (r.out, "sample peak").first, 20.0 * std::log10 (0.25), 0.01) << r.out;
              // Both channels hold the tone here, so the loudness equals its level in dB, -12.04;
              // a single infinity or NaN let into the sum would spoil the figure.
              EXPECT_NEAR (figures (r.out, "integrated loudness").first, 20.0 * std::log10 (0.25), 0.1) << r.out;
              auto reader = readWav (dir.getChildFile ("out.wav"));
              ASSERT_NE (reader, nullptr);
              juce::AudioBuffer<float> out (2, second);
              reader->read (&out, 0, second, 0, true, true);
              // The three samples come out as exact zeros, each in the channel it was found in.
              EXPECT_EQ (out.getSample (0, 100), 0.0f);
              EXPECT_EQ (out.getSample (1, 200), 0.0f);
              EXPECT_EQ (out.getSample (0, 300), 0.0f);
              // The other channel of frame 100 is unchanged to the last bit: a bad sample is
              // silenced alone, not its whole frame. Equality can be exact since the plug-in is
              // bypassed and the file is float.
              EXPECT_EQ (out.getSample (1, 100), (float) tone (100, 1));
          } },
        { "16-bit output that clips",
          plugin + std::vector<std::string> { "hot.wav", "--out", "out.wav", "--bits", "16" } + bypassed,
          0,
          { "warning: " + std::to_string (hotClipped) + " samples", "did not fit the 16-bit file", "clipped at full scale",
            "(frame " + std::to_string (hotFirstClipped) + ", channel 1)", "3.52 dB over", "--bits 32", "by at least 3.6 dB" },
          { "file (16-bit)" },
          { "out.wav" },
          -1,
          false,
          [] (const RunResult& r, const juce::File& dir) {
              // Beside the render's peaks, those of the file as written: at full scale.
              const auto [rendered, written] = renderedAndWritten (r.out, "sample peak");
              // The render itself still holds the +3.52 dB peak; the loss is in the file, which
              // reads 0 dB.
              EXPECT_NEAR (rendered, 20.0 * std::log10 (1.5), 0.01) << r.out;
              EXPECT_NEAR (written, 0.0, 0.01) << r.out;
              auto reader = readWav (dir.getChildFile ("out.wav"));
              ASSERT_NE (reader, nullptr);
              EXPECT_EQ (reader->bitsPerSample, 16u);
          } },
        { "16-bit output that fits",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--bits", "16" } + bypassed,
          0,
          {},
          { "file (16-bit)" },
          { "out.wav" },
          -1,
          false,
          [] (const RunResult& r, const juce::File&) {
              EXPECT_EQ (r.err.find ("warning"), std::string::npos) << r.err;
              const auto [rendered, written] = renderedAndWritten (r.out, "sample peak");
              // Rounding to 16 bits moves a sample by at most half a step, 0.5 / 32768, which is
              // about 0.0005 dB at a peak of 0.25, well inside the tolerance.
              EXPECT_NEAR (written, rendered, 0.01) << r.out;
          } },
        { "a selection the bundle does not hold",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav", "--select", "nosuch" },
          1,
          { "cannot load", "is named \"nosuch\"", "it holds \"Altivo\"" } },
        { "output through a dangling link makes the file it names",
          plugin + std::vector<std::string> { "in.wav", "--out", "dangling.wav" },
          0,
          {},
          { "made-through-link.wav (through the link ", "dangling.wav)" },
          { "made-through-link.wav" },
          -1,
          false,
          [&] (const RunResult&, const juce::File& dir) {
              struct stat info
              {
              };
              // lstat looks at the link itself; stat would follow it and describe the file the run
              // has just made, so a replaced link would go unnoticed.
              ASSERT_EQ (::lstat (dir.getChildFile ("dangling.wav").getFullPathName().toRawUTF8(), &info), 0);
              EXPECT_TRUE (S_ISLNK (info.st_mode)) << "the link was replaced";
              EXPECT_EQ (framesOf (dir.getChildFile ("made-through-link.wav")), second);
              // Removed so that the link dangles again.
              dir.getChildFile ("made-through-link.wav").deleteFile();
          } },
        { "output through a link that loops",
          plugin + std::vector<std::string> { "in.wav", "--out", "loop-a.wav" },
          2,
          { "loop-a.wav is a symbolic link that leads back to itself" } },
        { "progress and report on one terminal",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav" },
          0,
          { "rendering ", "100 %", "true peak" },
          {},
          { "out.wav" },
          -1,
          true,
          [] (const RunResult& r, const juce::File&) {
              // What is rendered is said first; every progress line is wiped before
              // anything else is written.
              const auto& screen = r.err;
              // Stdout shares the terminal in this row, so err holds both streams in the order
              // they were written, and comparing positions compares times.
              EXPECT_LT (screen.find ("Input:"), screen.find ("rendering ")) << screen;
              for (auto at = screen.find ("rendering "); at != std::string::npos; at = screen.find ("rendering ", at + 1))
              {
                  // A progress line ends with its percentage. The carriage return has to be the
                  // very next character, or the report would be written onto the end of the
                  // progress line.
                  const auto percent = screen.find ('%', at);
                  ASSERT_NE (percent, std::string::npos);
                  EXPECT_EQ (screen.substr (percent + 1, 1), "\r") << screen.substr (at, 80);
              }
          },
          {},
          true },
        { "progress on a terminal",
          plugin + std::vector<std::string> { "in.wav", "--out", "out.wav" },
          0,
          { "rendering ", "100 %" },
          {},
          { "out.wav" },
          -1,
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rows share this name. Without the deletion, a run that wrote nothing would pass on
        // the file of the row before.
        scratch.getChildFile ("out.wav").deleteFile();
        if (c.prepare)
            c.prepare (scratch);
        // Taken after prepare, and nothing else touches the folder before the tool starts, so a
        // difference later is the tool's doing.
        auto before = snapshot (scratch);

        // A copy for each row, so that a size limit or a terminal does not carry over to the next.
        auto runSettings = settings;
        runSettings.fileSizeLimitBytes = c.fileSizeLimit;
        runSettings.stderrOnTerminal = c.onTerminal;
        runSettings.stdoutOnTerminal = c.outputOnTerminal;
        const auto result = run (tool, c.args, runSettings);
        // A log or a pipe gets whole lines, never a progress display.
        if (! c.onTerminal)
        {
            EXPECT_EQ (result.err.find ('\r'), std::string::npos) << result.err;
        }

        EXPECT_EQ (result.exitCode, c.exitCode) << result.err;
        for (auto& text : c.errorSays)
            EXPECT_NE (result.err.find (text), std::string::npos) << "stderr lacks \"" << text << "\":\n" << result.err;
        for (auto& text : c.outputSays)
            EXPECT_NE (result.out.find (text), std::string::npos) << "stdout lacks \"" << text << "\":\n" << result.out;
        // Holds for the failing rows as a group, so a message in a log can be traced to the tool
        // whatever went wrong.
        if (c.exitCode != 0)
        {
            EXPECT_NE (result.err.find ("orvane-render: "), std::string::npos);
        }

        auto after = snapshot (scratch);
        // An allowed change is not a required one, so without this check a run that reported
        // success and wrote nothing would pass.
        if (c.exitCode == 0 && ! c.mayChange.empty())
        {
            EXPECT_TRUE (after.count (c.mayChange.front())) << c.mayChange.front() << " was not written";
        }
        // Erased from both sides, since a path may have been created (in `after` alone), removed
        // (in `before` alone) or replaced (in both, with another description).
        for (auto& path : c.mayChange)
        {
            before.erase (path);
            after.erase (path);
        }
        // What is left must agree in names and in descriptions, so a forgotten temporary file
        // fails here as much as a changed input does.
        EXPECT_EQ (before, after) << "files outside the intended output changed";

        if (c.alsoCheck)
            c.alsoCheck (result, scratch);
    }
}

// A parameter has one identifier, name, default, range and unit whichever format
// carries it, and a value set through one renders as the same value set through the other.
TEST_F (RenderTool, ListsAndSetsParametersTheSameThroughVst3AndLv2)
{
    struct Product
    {
        const char* name;
        std::string vst3, lv2;
        std::vector<std::string> settings, listSays, setSays;
    };
    // The listed texts include the padding between columns, so a change to the table's widths
    // fails them as well. The setting "manual" must be reported as "Manual": the plug-in's own
    // spelling is printed, not the user's.
    const Product products[] = {
        { "Altivo",
          vst3,
          lv2,
          { "--set", "speed=3", "--set", "ceiling2=-3", "--set", "outcontrolselector=manual", "--set", "outputlevel2=-2" },
          { "ceiling2                      Ceiling", "speed", "0.00 to 10.00 ms", "Off | 24 bit | 20 bit | 16 bit",
            // Altivo's band gains are its own, not views of another parameter.
            "bandgain0                     Band Gain 1                       0.00 dB              -6.00 to 6.00 dB\n" },
          { "Set speed (Speed) to 3.00 ms", "Set ceiling2 (Ceiling) to -3.00 dB",
            "Set outcontrolselector (Output Level Control Select) to Manual", "Set outputlevel2 (Output Level) to -2.00 dB" } },
        { "Tonalis",
          tonalisVst3,
          tonalisLv2,
          { "--set", "scaledbandgain3=50", "--set", "outcontrolselector=Manual", "--set", "outputlevel=-3" },
          { "scaledbandgain3     Band Gain 4                  0.00 %       -100.00 to 100.00 %",
            "bandgain0           Legacy Gain 1                0.00 dB      -12.00 to 12.00 dB (no effect: shows "
            "scaledbandgain0 in dB)\n",
            "outputlevel         Output Level                 0.00 dB      -12.00 to 12.00 dB (only with "
            "outcontrolselector=Manual)" },
          { "Set scaledbandgain3 (Band Gain 4) to 50.00 %", "Set outputlevel (Output Level) to -3.00 dB" } },
    };

    WavFixture {
        48000.0,
        2,
        48000,
        true,
        -1,
        -1,
        [] (int i, int c) {
                    // A different tone in each channel, so that a format that swapped or merged
                    // the channels would fail the comparison.
                    return 0.3 * std::sin (2.0 * pi * (c == 0 ? 440.0 : 3100.0) / 48000.0 * i); }
    }.write (scratch.getChildFile ("in.wav"));

    for (const auto& product : products)
    {
        SCOPED_TRACE (product.name);
        const auto listVst3 = run (tool, { "--list", "--plugin", product.vst3 }, settings);
        const auto listLv2 = run (tool, { "--list", "--plugin", product.lv2 }, settings);
        ASSERT_EQ (listVst3.exitCode, 0) << listVst3.err;
        // The two listings must match to the character, so the texts after this are looked up in
        // one of them.
        EXPECT_EQ (listVst3.out, listLv2.out);
        for (auto& text : product.listSays)
            EXPECT_NE (listVst3.out.find (text), std::string::npos) << "--list lacks \"" << text << "\"";
        // The newline before the name ties it to the start of a line, where identifiers stand, so
        // that a mention elsewhere in the table does not count.
        EXPECT_NE (listVst3.out.find ("\nbypass "), std::string::npos);
        // Every identifier is a word, never a bare number from the host.
        EXPECT_FALSE (std::regex_search (listVst3.out, std::regex ("\n[0-9]+ "))) << listVst3.out;

        // Index 0 is the VST3 render and 1 the LV2 one, in the order of the loop's list.
        std::string outputs[2];
        int format = 0;
        for (const auto& bundle : { product.vst3, product.lv2 })
        {
            outputs[format] = std::string ("out-") + (format == 0 ? "vst3" : "lv2") + ".wav";
            const auto result =
                run (tool, std::vector<std::string> { "--plugin", bundle, "in.wav", "--out", outputs[format] } + product.settings,
                     settings);
            ASSERT_EQ (result.exitCode, 0) << result.err;
            for (auto& text : product.setSays)
                EXPECT_NE (result.out.find (text), std::string::npos) << "stdout lacks \"" << text << "\":\n" << result.out;
            ++format;
        }
        // The hosts may hand a value over with a different last digit, so differences under -100
        // dB pass here; the bypassed run below is compared with no tolerance given.
        const auto same = run (tool, { "--compare", outputs[0], outputs[1], "--tolerance-db", "-100" }, settings);
        EXPECT_EQ (same.exitCode, 0) << same.out << same.err;

        // bypass=On means bypassed in both: the input comes out as it went in.
        for (const auto& bundle : { product.vst3, product.lv2 })
        {
            SCOPED_TRACE (bundle);
            const auto bypassed =
                run (tool, { "--plugin", bundle, "in.wav", "--out", "bypassed.wav", "--set", "bypass=On" }, settings);
            // Looks for the message before the comparison, because a setting that was ignored
            // would be harder to recognise from a difference in the audio.
            EXPECT_NE (bypassed.out.find ("Set bypass (Bypass) to On"), std::string::npos) << bypassed.out << bypassed.err;
            const auto untouched = run (tool, { "--compare", "in.wav", "bypassed.wav" }, settings);
            EXPECT_EQ (untouched.exitCode, 0) << untouched.out;
        }
    }

    // A setting the current mode ignores is pointed out.
    const auto ignored =
        run (tool, { "--plugin", tonalisVst3, "in.wav", "--out", "out.wav", "--set", "outputlevel=-3" }, settings);
    // The run still succeeds: a setting without effect earns a note and not a refusal, and the
    // note names the setting that would make it work.
    EXPECT_EQ (ignored.exitCode, 0) << ignored.err;
    EXPECT_NE (ignored.out.find ("Note: outputlevel (Output Level) was set, but it has no effect while outcontrolselector is "
                                 "Automatic (add --set outcontrolselector=Manual)"),
               std::string::npos)
        << ignored.out;

    // An older band gain only shows the band's gain: setting it is pointed out, through
    // either format, and changes nothing.
    for (const auto& bundle : { tonalisVst3, tonalisLv2 })
    {
        SCOPED_TRACE (bundle);
        const auto view = run (tool, { "--plugin", bundle, "in.wav", "--out", "view.wav", "--set", "bandgain3=6" }, settings);
        EXPECT_EQ (view.exitCode, 0) << view.err;
        // Identifiers count bands from 0 and display names from 1, hence bandgain3 and "Legacy
        // Gain 4" for one parameter.
        EXPECT_NE (view.out.find ("Note: bandgain3 (Legacy Gain 4) was set, but it has no effect: it only shows "
                                  "scaledbandgain3 in dB (set scaledbandgain3 instead)"),
                   std::string::npos)
            << view.out;
        // The reference is a render with no setting at all, from the same bundle, so the two files
        // can differ through bandgain3 alone.
        const auto plain = run (tool, { "--plugin", bundle, "in.wav", "--out", "plain.wav" }, settings);
        ASSERT_EQ (plain.exitCode, 0) << plain.err;
        const auto same = run (tool, { "--compare", "plain.wav", "view.wav" }, settings);
        // Looks for the word for no difference rather than the exit status, which a small
        // difference within the tolerance could also satisfy.
        EXPECT_NE (same.out.find ("none (identical)"), std::string::npos) << same.out;
    }
}

// A render killed outright cannot clean up: the temporary file it leaves is the next
// render's to remove, and nothing else in the folder is touched.
TEST_F (RenderTool, TheNextRenderRemovesWhatAKilledRenderLeftBehind)
{
    // A minute of audio, so that the render is still at work while the test finds its temporary
    // file and runs a second render beside it. If it finished sooner, there would be nothing left
    // to kill.
    WavFixture {
        48000.0, 2, 60 * 48000, false, -1, -1, [] (int i, int) {
                    return 0.25 * std::sin (2.0 * pi * 997.0 / 48000.0 * i); }
    }.write (scratch.getChildFile ("long.wav"));
    scratch.getChildFile ("out.wav").replaceWithText ("an earlier render");
    const auto before = snapshot (scratch);

    // Returns while the tool is still running; from here on the test has to end the process and
    // wait for it on each path out.
    const int pid = start (tool, { "--plugin", vst3, "long.wav", "--out", "out.wav" }, settings);
    // The process number is part of the name, so this finds the file of this render and no other.
    const auto temporaryPrefix = ".out.wav.orvane-render-" + std::to_string (pid) + "-";
    std::string temporary;
    // Polls about every 10 ms, up to 3000 times, for at least 30 s in all. An empty file does not
    // count: the kill should fall while audio is being written.
    for (int i = 0; i < 3000 && temporary.empty(); ++i, ::usleep (10000))
        for (auto& [path, description] : snapshot (scratch))
            if (path.rfind (temporaryPrefix, 0) == 0 && description.find ("size 0 ") == std::string::npos)
                temporary = path;
    // The render is killed and reaped before the test fails, or it would go on writing into a
    // folder that TearDown deletes.
    if (temporary.empty())
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        FAIL() << "the render never started writing";
    }

    // While it runs, another render into the folder leaves its temporary file alone.
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("short.wav"));
    // The running render still holds the lock on its temporary file, so the second one must
    // neither remove it nor speak of it.
    const auto beside = run (tool, { "--plugin", vst3, "short.wav", "--out", "beside.wav" }, settings);
    EXPECT_EQ (beside.exitCode, 0) << beside.err;
    EXPECT_EQ (beside.err.find ("removed "), std::string::npos) << beside.err;
    EXPECT_TRUE (snapshot (scratch).count (temporary));
    // Taken away so that short.wav and the temporary file are the only additions when the
    // snapshots are compared.
    scratch.getChildFile ("beside.wav").deleteFile();

    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);

    // Killed: the temporary file stays, the earlier output is as it was.
    auto left = snapshot (scratch);
    // SIGKILL cannot be caught, so no cleanup of the tool's had a chance to run; the lock goes
    // with the process, and that is what makes the file stale.
    EXPECT_TRUE (left.count (temporary));
    left.erase (temporary);
    left.erase ("short.wav");
    // out.wav still holds its text: the audio goes to the temporary file first, so a render cut
    // off halfway leaves the earlier output whole.
    EXPECT_EQ (before, left);

    const auto result = run (tool, { "--plugin", vst3, "short.wav", "--out", "other.wav" }, settings);
    EXPECT_EQ (result.exitCode, 0) << result.err;
    // This run writes other.wav while the leftover belonged to out.wav, so the clearing covers the
    // output's folder and is not tied to the output's name.
    EXPECT_NE (result.err.find ("removed " + scratch.getChildFile (temporary).getFullPathName().toStdString()), std::string::npos)
        << result.err;
    auto after = snapshot (scratch);
    EXPECT_FALSE (after.count (temporary));
    after.erase ("short.wav");
    after.erase ("other.wav");
    EXPECT_EQ (before, after);
}

// The hosted plug-ins check for updates when they are made: during a render that
// check must not reach the address its setting names, here a listener of the test's.
TEST_F (RenderTool, MakesNoNetworkConnectionWhileRendering)
{
    // Non-blocking, so that accept returns at once with -1 when nobody has connected. That is the
    // expected result after each render, and a blocking socket would wait there for good.
    const int listener = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE (listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // The port is left at 0, which has the system pick a free one; getsockname then reads back
    // which, for the address given to the plug-ins.
    socklen_t length = sizeof (address);
    ASSERT_EQ (::bind (listener, reinterpret_cast<sockaddr*> (&address), length), 0);
    ASSERT_EQ (::listen (listener, 8), 0);
    ASSERT_EQ (::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length), 0);
    const auto url = "http://127.0.0.1:" + std::to_string (ntohs (address.sin_port)) + "/pluginVersion.php";

    // The listener sees a connection that is made (the kernel completes it unaccepted).
    const int probe = ::socket (AF_INET, SOCK_STREAM, 0);
    // A connection of the test's own first: without it, a listener that could not see connections
    // would let the real check pass.
    ASSERT_EQ (::connect (probe, reinterpret_cast<sockaddr*> (&address), length), 0);
    int accepted = -1;
    // The socket does not block, so the test asks again every 10 ms, for about a second at most.
    for (int i = 0; i < 100 && accepted < 0; ++i, ::usleep (10000))
        accepted = ::accept (listener, nullptr, nullptr);
    ASSERT_GE (accepted, 0);
    ::close (accepted);
    ::close (probe);

    WavFixture { 48000.0, 2, 48000 }.write (scratch.getChildFile ("in.wav"));
    auto runSettings = settings;
    // The whole list is written anew, with the display and home entries repeated, because the
    // assignment replaces the one SetUp made.
    runSettings.environment = { { "DISPLAY", ORVANE_NO_DISPLAY },
                                { "HOME", home.getFullPathName().toStdString() },
                                { "ORVANE_UPDATE_URL", url },
                                { "ORVANE_UPDATE_FALLBACK_URL", url } };
    for (const auto& bundle : { vst3, lv2 })
    {
        SCOPED_TRACE (bundle);
        const auto result = run (tool, { "--plugin", bundle, "in.wav", "--out", "out.wav" }, runSettings);
        // A tool that failed early would make no connection either, so the render has to succeed
        // for the next check to mean something.
        EXPECT_EQ (result.exitCode, 0) << result.err;
        // Asked after the tool has ended: a connection made during the run would still be waiting
        // in the listener's queue.
        EXPECT_LT (::accept (listener, nullptr, nullptr), 0) << "the render connected to " << url;
    }
    ::close (listener);
}

// The true peak printed for the input and the output against the waveform's own peak:
// for the input, a tone's amplitude; for the output, the amplitude of the tone fitted
// to the written samples. Both tones put their peaks between samples.
TEST_F (RenderTool, TruePeakReadingsMatchTheWaveformBetweenSamples)
{
    struct Tone
    {
        const char* name;
        double cyclesPerSample, phase;
    };
    // At fs/4 and 45 degrees the samples land on 45, 135, 225 and 315 degrees, all at 0.707. At 20
    // kHz the phase moves 150 degrees a sample, so from 15 degrees the nearest approach to a peak
    // is 75 or 105, where the sine is 0.966, or -0.30 dB. Reading sample peaks alone would miss
    // the 0.1 dB tolerance in both cases.
    const Tone tones[] = {
        { "fs/4 at 45 degrees", 0.25, pi / 4.0 },                 // samples at 0.707 of the peak
        { "20 kHz at 15 degrees", 20000.0 / 48000.0, pi / 12.0 }, // bright content, samples 0.3 dB below
    };

    for (const auto& tone : tones)
    {
        SCOPED_TRACE (tone.name);
        const int frames = 48000;
        const double amplitude = 0.5;
        WavFixture { 48000.0, 2, frames, true, -1, -1, fadedSine (amplitude, tone.cyclesPerSample, tone.phase, frames) }.write (
            scratch.getChildFile ("tone.wav"));

        const auto result =
            run (tool, std::vector<std::string> { "--plugin", vst3, "tone.wav", "--out", "out.wav" } + unity, settings);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        const auto [inputPeak, outputPeak] = figures (result.out, "true peak");
        // The fades keep the ends smooth, so the true peak is the amplitude: 0.5 is -6.02 dB.
        EXPECT_NEAR (inputPeak, 20.0 * std::log10 (amplitude), 0.1);

        // Least-squares fit of the tone over the steady part of the output.
        auto reader = readWav (scratch.getChildFile ("out.wav"));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> out ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&out, 0, out.getNumSamples(), 0, true, true);
        // Keeps the larger of the channels' amplitudes, since the tool prints one peak for the
        // whole file.
        double fitted = 0.0;
        for (int c = 0; c < out.getNumChannels(); ++c)
        {
            double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0, xx = 0;
            // Leaves out 9600 frames at each end, twice the length of a fade, so that a delay in
            // the plug-in does not bring a fade into the fit.
            for (int i = 9600; i < frames - 9600; ++i)
            {
                const double s = std::sin (2.0 * pi * tone.cyclesPerSample * i),
                             k = std::cos (2.0 * pi * tone.cyclesPerSample * i);
                const double x = out.getSample (c, i);
                // Sums for fitting x = a * sin + b * cos: products of the two waves with each
                // other, of each with the signal, and the signal's energy.
                ss += s * s, sc += s * k, cc += k * k, xs += x * s, xc += x * k, xx += x * x;
            }
            const double det = ss * cc - sc * sc;
            // Solves the two normal equations by Cramer's rule. The determinant is far from zero
            // because sine and cosine of these frequencies are nearly orthogonal over so many
            // samples.
            const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
            // The fit must explain the output, or its amplitude is no reference.
            const double residual = xx - (a * xs + b * xc);
            // What the fit leaves over may be a millionth of the energy, 60 dB below the tone.
            // Distortion or a wrong frequency would leave more.
            EXPECT_LT (residual, 1e-6 * xx);
            // The amplitude from both parts does not depend on phase, so a delay through the
            // plug-in does not change it.
            fitted = std::max (fitted, std::sqrt (a * a + b * b));
        }
        EXPECT_NEAR (outputPeak, 20.0 * std::log10 (fitted), 0.1);
    }
}
} // namespace

namespace
{
// Clipped noise has strong content right up to half the sample rate, where a short
// interpolation filter reads peaks low (or, with its passband ripple, high); noise
// made bright (each sample minus the one before) and clipped hard is the worst of
// it. The reference is the ideal reconstruction itself: the sum of every sample's
// sinc, evaluated at 32 points per sample.
TEST_F (RenderTool, TruePeakOfFullBandMaterialIsCloseToTheIdealReconstruction)
{
    struct Material
    {
        const char* name;
        bool bright;
        unsigned seed;
    };
    // The seeds are fixed, so a failure can be repeated with the same samples.
    const Material materials[] = { { "clipped white noise", false, 1 }, { "clipped white noise", false, 4 },
                                   { "clipped white noise", false, 6 }, { "clipped bright noise", true, 1 },
                                   { "clipped bright noise", true, 2 }, { "clipped bright noise", true, 3 } };
    for (const auto& material : materials)
    {
        SCOPED_TRACE (testing::Message() << material.name << ", seed " << material.seed);
        constexpr int frames = 3000;
        std::mt19937 random (material.seed);
        std::normal_distribution<double> noise (0.0, 0.3);
        std::vector<float> samples (frames);
        // Drawn before the loop so that the first difference is made of two draws, like the rest.
        // The white noise takes it too and does not use it.
        double previous = noise (random);
        for (auto& x : samples)
        {
            const double now = noise (random);
            // With a deviation of 0.3 the white noise is clipped at about 1.7 deviations. The
            // difference of two draws has a deviation of 0.42, so the bright noise is clipped at
            // about 1.2, and far more often.
            x = (float) juce::jlimit (-0.5, 0.5, material.bright ? now - previous : now);
            previous = now;
        }
        WavFixture { 48000.0, 1, frames, true, -1, -1, [&] (int i, int) { return (double) samples[(size_t) i]; } }.write (scratch.getChildFile ("noise.wav"));

        // At t = i + p/32, sin (pi (t - n)) is (-1)^(i - n) sin (pi p/32): one sine per point.
        double ideal = 0.0;
        // Runs 64 samples past either end: the file counts as zero there, but the reconstruction
        // still rings and could peak outside the samples.
        for (int i = -64; i < frames + 64; ++i)
        {
            // On a sample the reconstruction is the sample itself. It is taken directly because
            // the sum below would divide by zero there.
            ideal = std::max (ideal, i >= 0 && i < frames ? (double) std::abs (samples[(size_t) i]) : 0.0);
            // Starts at 1, so the fraction lies strictly between 0 and 1 and i - n + fraction is
            // never zero.
            for (int p = 1; p < 32; ++p)
            {
                const double fraction = p / 32.0;
                // Takes in the whole file for each point, with no window, so it has no error of
                // its own to allow for. The price is about 290 million terms for each material,
                // which is why the noise is just 3000 frames long.
                double sum = 0.0;
                for (int n = 0; n < frames; ++n)
                    sum += ((i - n) % 2 == 0 ? 1.0 : -1.0) * samples[(size_t) n] / (i - n + fraction);
                // The sine shared by the terms and the 1 / pi are applied once, outside the sum.
                // Halfway between two samples, at p = 16, the sine is 1 and the neighbours each
                // weigh 2 / pi = 0.637.
                ideal = std::max (ideal, std::abs (std::sin (pi * fraction) / pi * sum));
            }
        }

        const auto result = run (tool, { "--plugin", vst3, "noise.wav", "--out", "out.wav" }, settings);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        // The input's figure alone is checked, so what the plug-in does to the noise at its
        // default settings does not matter.
        EXPECT_NEAR (figures (result.out, "true peak").first, 20.0 * std::log10 (ideal), 0.1);
    }
}
} // namespace

namespace
{
// A plug-in that ends the process while it loads (exit(0), an abort, a crash) leaves
// nothing rendered: the tool fails, with one line that names the plug-in, what
// happened and when, and leaves no temporary file.
TEST_F (RenderTool, APlugInThatEndsTheProcessWhileLoadingFailsTheRunAndSaysSo)
{
    // The folders of a VST3 bundle on 64-bit Linux, with the binary named after the bundle, so
    // that the host finds the module and loads it.
    const auto binary = scratch.getChildFile ("Quitter.vst3/Contents/x86_64-linux/Quitter.so");
    ASSERT_TRUE (binary.getParentDirectory().createDirectory());
    ASSERT_TRUE (juce::File (FAULT_ON_LOAD_MODULE).copyFileTo (binary));
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("in.wav"));
    // Taken once the bundle and the input are in place; each run below has to leave the folder
    // exactly so.
    const auto before = snapshot (scratch);

    struct Fault
    {
        const char* name;
        const char* says;
    };
    // The name goes to the module through the environment and selects the fault; the text is how
    // the tool must describe it. The last text leaves its bracket open, so more may follow
    // SIGSEGV.
    for (const auto& fault : { Fault { "exit", "ended the process (exit() called)" }, Fault { "abort", "aborted (SIGABRT)" },
                               Fault { "crash", "crashed (SIGSEGV" } })
        for (const auto& args : { std::vector<std::string> { "--plugin", "Quitter.vst3", "in.wav", "--out", "out.wav" },
                                  std::vector<std::string> { "--plugin", "Quitter.vst3", "--list" } })
        {
            SCOPED_TRACE (testing::Message() << fault.name << " " << args.back());
            auto faulty = settings;
            faulty.environment.push_back ({ "ORVANE_TEST_LOAD_FAULT", fault.name });
            const auto result = run (tool, args, faulty);
            // Holds for "exit" as well, where the module ends the process with status 0: passing
            // that status on would report a render that never happened.
            EXPECT_EQ (result.exitCode, 1) << result.out << result.err;
            const auto expected = "orvane-render: the plug-in "
                                  + scratch.getChildFile ("Quitter.vst3").getFullPathName().toStdString() + " " + fault.says;
            // rfind from position 0 matches at the start or not at all, so nothing may be printed
            // before the tool's own message.
            EXPECT_EQ (result.err.rfind (expected, 0), 0u) << result.err;
            EXPECT_NE (result.err.find ("while loading it; nothing was rendered"), std::string::npos) << result.err;
            // Counts line ends: exactly one line, so neither the plug-in nor a crash handler adds
            // to the message.
            EXPECT_EQ (std::count (result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            // Neither an output nor a temporary file may be left, even though the process ended in
            // the middle of loading.
            EXPECT_EQ (snapshot (scratch), before);
        }
}

// In a folder everyone may write to (no sticky bit), a rename could replace anyone's
// file; like cp, the tool replaces only a file the user may write to.
TEST_F (RenderTool, ReplacesNoFileTheUserMayNotWriteToEvenWhereTheFolderAllowsIt)
{
    // As root, the render runs as another user, for whom the file is someone else's.
    auto asUser = settings;
    // Root may write to a file whatever its mode, so the refusal could not be seen from a root
    // account. For an ordinary user -1 stays, and the file is that user's own, with the write bit
    // off.
    asUser.userId = ::getuid() == 0 ? 65534 : -1;
    // The fixture's own folder is private to this process (0700): the other user may pass
    // through it to the shared folders, and read nothing else in it.
    ASSERT_EQ (::chmod (base.getFullPathName().toRawUTF8(), 0711), 0);
    // Open to everyone and without the sticky bit, so the folder itself would let the other user
    // rename a file over out.wav.
    ASSERT_EQ (::chmod (scratch.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ (::chmod (home.getFullPathName().toRawUTF8(), 0777), 0);
    // A run that merely lists parameters shows whether the other user can reach the tool and the
    // bundle at all; if not, a failure later would say nothing about file permissions.
    if (asUser.userId >= 0 && run (tool, { "--list", "--plugin", vst3 }, asUser).exitCode != 0)
        GTEST_SKIP() << "user " << asUser.userId << " cannot run the tool and the plug-in from this build folder";
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("in.wav"));
    const auto out = scratch.getChildFile ("out.wav");

    struct Case
    {
        mode_t mode;
        int exitCode;
    };
    // The two modes differ in the write bits alone: 0444 has to be refused and 0666 replaced, so
    // the refusal is shown to come from those bits.
    for (const auto& c : { Case { 0444, 2 }, Case { 0666, 0 } })
    {
        SCOPED_TRACE (c.mode);
        ASSERT_TRUE (out.replaceWithText ("a file of another user's"));
        // Set after the text is written, and explicitly, so the process's umask has no say in the
        // mode.
        ASSERT_EQ (::chmod (out.getFullPathName().toRawUTF8(), c.mode), 0);
        const auto before = snapshot (scratch);

        const auto result = run (tool, { "--plugin", vst3, "in.wav", "--out", "out.wav" }, asUser);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.err;
        if (c.exitCode != 0)
        {
            EXPECT_NE (result.err.find ("you may not write to it"), std::string::npos) << result.err;
            // The earlier text, its mode and the rest of the folder are as before, with no
            // temporary file beside them.
            EXPECT_EQ (snapshot (scratch), before);
        }
        else
            EXPECT_EQ (framesOf (out), 4800);
    }
}

// Naming an LV2 bundle reads that bundle only: a broken one beside it is not parsed,
// so its errors do not appear.
TEST_F (RenderTool, ReadsANamedLv2BundleWithoutItsSiblings)
{
    const auto folder = scratch.getChildFile ("plugins");
    ASSERT_TRUE (folder.getChildFile ("Broken.lv2").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Broken.lv2/manifest.ttl").replaceWithText ("not a turtle file @@@\n"));
    // A link puts the working bundle next to the broken one without copying it.
    ASSERT_TRUE (juce::File (lv2).createSymbolicLink (folder.getChildFile ("Altivo.lv2"), false));

    const auto result = run (tool, { "--list", "--plugin", "plugins/Altivo.lv2" }, settings);
    EXPECT_EQ (result.exitCode, 0) << result.err;
    // The listing has to be there as well: an error-free run that found no plug-in would otherwise
    // look the same.
    EXPECT_NE (result.out.find ("ceiling2"), std::string::npos);
    EXPECT_EQ (result.err.find ("Broken"), std::string::npos) << result.err;
}

// A broken LV2 bundle named on its own: the tool's message comes first, and what the
// LV2 library said about it follows, naming the bundle where it lies, never the private
// folder the tool reads it through.
TEST_F (RenderTool, ABrokenLv2BundleIsReportedInTheToolsOwnWordsFirst)
{
    // Made again here, since each test starts with an empty scratch folder.
    const auto folder = scratch.getChildFile ("plugins");
    ASSERT_TRUE (folder.getChildFile ("Broken.lv2").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Broken.lv2/manifest.ttl").replaceWithText ("not a turtle file @@@\n"));
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("in.wav"));

    for (const auto& args : { std::vector<std::string> { "--plugin", "plugins/Broken.lv2", "--list" },
                              std::vector<std::string> { "--plugin", "plugins/Broken.lv2", "in.wav", "--out", "out.wav" } })
    {
        SCOPED_TRACE (args.back());
        const auto result = run (tool, args, settings);
        EXPECT_EQ (result.exitCode, 1) << result.err;
        const auto bundle = folder.getChildFile ("Broken.lv2").getFullPathName().toStdString();
        // Compares from the first character, with the bundle's full path, so a line the LV2
        // library prints ahead of the tool's message would fail.
        EXPECT_EQ (result.err.rfind ("orvane-render: cannot load " + bundle + ": ", 0), 0u) << result.err;
        EXPECT_EQ (result.err.find ("orvane-lv2-"), std::string::npos) << result.err;
        // Matters for the second set of arguments, which asks for a render; a listing names no
        // output.
        EXPECT_FALSE (scratch.getChildFile ("out.wav").exists());
    }
}

// The main job checks what it is given before it builds anything: a build takes
// minutes, and a mistake found after it is a wasted wait. The build tools here are
// stand-ins that only note that they were called.
TEST_F (RenderTool, TheMainJobChecksItsArgumentsBeforeItBuilds)
{
    const auto stubs = base.getChildFile ("stubs");
    ASSERT_TRUE (stubs.createDirectory());
    const auto called = base.getChildFile ("build-was-run");
    for (const char* name : { "cmake", "apt-get", "sudo", "ninja", "dpkg-query" })
    {
        const auto stub = stubs.getChildFile (name);
        ASSERT_TRUE (stub.replaceWithText ("#!/bin/sh\necho \"$0 $*\" >> '" + called.getFullPathName() + "'\nexit 0\n"));
        // A script needs its execute bit to be found through PATH.
        ASSERT_EQ (::chmod (stub.getFullPathName().toRawUTF8(), 0755), 0);
    }
    ASSERT_TRUE (scratch.getChildFile ("folder.wav").createDirectory());
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("mix.wav"));
    auto withStubs = settings;
    withStubs.environment.push_back ({ "PATH", stubs.getFullPathName().toStdString() + ":/usr/bin:/bin" });

    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> errorSays, outputSays;
    };
    const Case cases[] = {
        { "--help", { "--help" }, 0, {}, { "usage: bash tools/build-and-render.sh", "--product comes first" } },
        { "-h after the product", { "--product", "Tonalis", "-h" }, 0, {}, { "usage: bash tools/build-and-render.sh" } },
        { "a file that does not exist",
          { "nosuch.wav" },
          1,
          { "cannot read nosuch.wav", "no such file", "nothing was built" },
          {} },
        { "a folder", { "folder.wav" }, 1, { "folder.wav is a folder", "nothing was built" }, {} },
        { "--product after the file",
          { "mix.wav", "--product", "Tonalis" },
          2,
          { "--product must come first", "bash tools/build-and-render.sh --product" },
          {} },
        { "an unknown product", { "--product", "Nosuch" }, 2, { "not \"Nosuch\"" }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared for each case, so that a build step reached in one is not blamed on the next.
        called.deleteFile();
        const auto result = run ("/bin/bash", std::vector<std::string> { BUILD_AND_RENDER_SCRIPT } + c.args, withStubs);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.out << result.err;
        for (auto& text : c.errorSays)
            EXPECT_NE (result.err.find (text), std::string::npos) << "stderr lacks \"" << text << "\":\n" << result.err;
        for (auto& text : c.outputSays)
            EXPECT_NE (result.out.find (text), std::string::npos) << "stdout lacks \"" << text << "\":\n" << result.out;
        // On failure the message quotes the marker, which names the commands that were run.
        EXPECT_FALSE (called.exists()) << "a build step ran: " << called.loadFileAsString();
    }
}

// A home folder that does not exist gets the plug-in's preset folders, as the README
// lists them, and nothing else.
TEST_F (RenderTool, AMissingHomeGetsOnlyThePresetFolders)
{
    // SetUp creates the home for the other tests; here it has to be absent, so that the plug-in
    // makes the path from the top.
    ASSERT_TRUE (home.deleteRecursively());
    WavFixture { 48000.0, 2, 4800 }.write (scratch.getChildFile ("in.wav"));
    // The runtime folder is named inside the absent home, so that a program creating it would show
    // up in the list of what was made.
    auto withoutRuntimeFolder = settings;
    withoutRuntimeFolder.environment.push_back (
        { "XDG_RUNTIME_DIR", home.getChildFile ("no-runtime").getFullPathName().toStdString() });

    for (const auto& bundle : { vst3, lv2 })
    {
        SCOPED_TRACE (bundle);
        // The first bundle has filled the home by now, so it is removed again and the second
        // starts from the same point.
        home.deleteRecursively();
        const auto result = run (tool, { "--plugin", bundle, "in.wav", "--out", "out.wav" }, withoutRuntimeFolder);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        std::vector<std::string> created;
        for (auto& [path, description] : snapshot (home))
            created.push_back (path);
        const std::vector<std::string> listed { "Music",
                                                "Music/Orvane Audio",
                                                "Music/Orvane Audio/Altivo",
                                                "Music/Orvane Audio/Altivo/Presets",
                                                "Music/Orvane Audio/Altivo/Presets/.cache",
                                                "Music/Orvane Audio/Altivo/Presets/.favorites" };
        // Compares whole lists in order, so a path too many fails as well as one too few; the
        // expected ones are written in sorted order, parents before what they hold.
        EXPECT_EQ (created, listed);
    }
}
} // namespace
