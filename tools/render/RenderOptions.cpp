/*
 * Turns the command line into a filled RenderOptions and holds the text that describes it. One
 * pass from left to right stores each option's value and collects the remaining words as file
 * names. Checks that depend on several arguments together wait until that pass is over, so files
 * and options may come in any order. A problem ends the reading at once and is returned as a
 * message; an empty string means the fields can be used.
 */
#include "RenderOptions.h"

#include "NumberText.h"

// The defaults quoted in this text (512 samples, 32 bits, -120 dBFS) are the member initialisers
// in RenderOptions.h and the block range is tested in parse, so a change to one needs the same
// change here.
const char* RenderOptions::getUsage()
{
    // A raw string keeps line breaks and spacing exactly as typed. A closing parenthesis directly
    // followed by a double quote would end it early, so the text must not contain that pair.
    return R"(usage: orvane-render [options] <input.wav>
       orvane-render [options] --demo <file.wav>
       orvane-render --list [--plugin <bundle>]
       orvane-render --compare <a.wav> <b.wav> [--tolerance-db <dB>]

Renders a WAV or AIFF file through a plug-in and writes the result as a WAV file.

  --plugin <bundle>   the .vst3 or .lv2 bundle (default: Altivo from ~/.vst3,
                      then ~/.lv2, then the build tree)
  --select <name>     in a bundle of several plug-ins, the one whose name or LV2
                      URI ends with <name>
  --out <file.wav>    where to write (default: beside the input, "-rendered"
                      added to its name); never the input itself, never
                      anything but a regular file, never a file you may not
                      write to; "--out <folder>/" (a trailing slash) writes
                      inside that existing folder under the default name;
                      "-" (standard output) is refused: write ./- for a file
                      named "-"
  --set <id>=<value>  sets a parameter by identifier before rendering, as a plain
                      value ("ceiling2=-1"), a choice index or a choice text;
                      may be repeated; --list shows the identifiers
  --sidechain <file>  a WAV or AIFF file at the input's rate, fed to the plug-in's
                      sidechain input alongside the input (silence after its end)
  --list              prints every parameter of the plug-in: identifier, name,
                      range or choices, default and unit
  --demo <file.wav>   without an input: writes a 20 s demo mix there and renders it;
                      an existing file there is replaced only with --force
  --force             lets --demo replace an existing file
  --block <samples>   block size, 1 to 65536 (default 512)
  --bits <16|24|32>   output word length (default 32, floating point)
  --keep-latency      keep the plug-in's latency at the start of the output
                      (by default the output is shifted back into alignment)
  --help              prints this text
  --                  ends the options: what follows is the input file, even
                      if it begins with "-" ("-" alone is refused, as standard
                      input is not read)

Values are the parameter's own, in the unit --list shows; for Orvane plug-ins
they are the same through the VST3 and the LV2 bundle. Relative paths are taken from the current folder. The
plug-ins' update check is turned off: a render makes no network connection.

The true peak is the peak of the ideal band-limited reconstruction of the
samples (silence before and after them), rebuilt by FFT at 8 points per sample
in chunks that each see 8192 samples on either side, the peak between points
refined: within 0.01 dB for tones up to 0.45 of the sample rate (0.02 dB up to
0.49), within 0.1 dB of the ideal on any material (0.02 dB on clipped bright
noise, the worst case).

With --bits 16 or 24 the table has a third column, the figures of the file as
written (rounded, clipped at full scale). Samples that do not fit are counted
and a warning says how many, where the first is, by how much and the way out
(float output, or a lower level); the render is still written and the status
is 0, as sound tools treat clipping. Input samples that are not audio (NaN,
infinities, magnitudes beyond 1024, about +60 dBFS) are rendered as silence and
a note says how many and where the first is.

--compare prints the largest sample difference of two files; it fails above
the tolerance (default -120 dBFS) or when their lengths, channel counts or
sample rates differ.

Exit status: 0 rendered (or listed, compared within the tolerance), with or
without warnings; 1 failed (an input that cannot be read or holds no audio, a
failed write, a plug-in that does not load, or that ends the process itself by
exit(), an abort or a crash, a comparison above the tolerance);
2 refused (a bad option or value, an output that would replace an input,
something not a regular file or a file you may not write to, a link that leads
back to itself, an input the plug-in cannot take).
)";
}

namespace
{
/** Why "-" is not taken: the tool reads and writes only files it can seek in. */
juce::String standardStreamRefusal (const char* what, const char* wouldMean)
{
    // The first piece is made a juce::String because two plain character pointers cannot be joined
    // with +.
    return juce::String (what) + " would " + wouldMean + ", which the tool does not do; a file named \"-\" is ./-";
}
} // namespace

// Fields are written as their options are met and are not reset first, so call this on a fresh
// object and ignore its contents when a message comes back. When a single-valued option is
// repeated, the last one counts; --set adds up instead.
juce::String RenderOptions::parse (int argc, const char* const* argv)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::StringArray positional;
    bool optionsEnded = false;

    for (int i = 1; i < argc; ++i)
    {
        // Arguments are decoded as UTF-8 explicitly, so that file names with accents or other
        // non-ASCII characters survive.
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));
        if (optionsEnded)
        {
            positional.add (arg);
            continue;
        }
        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        juce::String value;
        // Advances the loop's own index, so the word taken as a value is not read again as an
        // option or a file. It is taken as it stands even if it begins with "-", which is what
        // lets "--tolerance-db -90" work.
        const auto takeValue = [&] {
            if (i + 1 >= argc)
                return false;
            value = juce::String (juce::CharPointer_UTF8 (argv[++i]));
            return true;
        };
        // An option with a value must be named here as well as in the chain below. Left out here,
        // its branch would see an empty value and the word after it would be read separately.
        const bool takesValue = arg == "--plugin" || arg == "--select" || arg == "--out" || arg == "--demo" || arg == "--block"
                                || arg == "--bits" || arg == "--set" || arg == "--tolerance-db" || arg == "--sidechain";
        if (takesValue && ! takeValue())
            return arg + " needs a value";

        // Help ends the reading here: "--help --block 0" shows the help, while "--block 0 --help"
        // reports the block size, because that error is met first.
        if (arg == "--help" || arg == "-h")
        {
            mode = Mode::help;
            return {};
        }
        if (arg == "--plugin")
            plugin = cwd.getChildFile (value);
        else if (arg == "--select")
            selection = value;
        else if (arg == "--out")
        {
            if (value == "-")
                return standardStreamRefusal ("--out -", "write to standard output (the report goes there)");
            // A trailing slash names a folder, as it does for cp and rsync: the output
            // goes inside it under its default name.
            outputIsFolder = value.endsWithChar ('/');
            // An absolute path replaces the current folder here. The slash had to be tested on the
            // text above, since juce::File drops a trailing one.
            output = cwd.getChildFile (value);
        }
        else if (arg == "--sidechain")
            sidechain = cwd.getChildFile (value);
        else if (arg == "--demo")
        {
            if (value.endsWithChar ('/'))
                return "--demo takes the file to write the demo mix to, not a folder (\"" + value + "\")";
            demo = cwd.getChildFile (value);
        }
        else if (arg == "--block")
        {
            // The result must be tested for holding a number before it is read. Both ends of the
            // range are accepted: 1 and 65536 pass, 0 and 65537 are refused.
            const auto n = NumberText::parseInteger (value);
            if (! n || *n < 1 || *n > 65536)
                return "--block takes a whole number of samples from 1 to 65536, not \"" + value + "\"";
            blockSize = *n;
        }
        else if (arg == "--bits")
        {
            const auto n = NumberText::parseInteger (value);
            if (! n || (*n != 16 && *n != 24 && *n != 32))
                return "--bits takes 16, 24 or 32, not \"" + value + "\"";
            bits = *n;
        }
        else if (arg == "--tolerance-db")
        {
            const auto db = NumberText::parseReal (value);
            if (! db)
                return "--tolerance-db takes a number of dB (e.g. -120), not \"" + value + "\"";
            toleranceDb = *db;
        }
        else if (arg == "--set")
        {
            if (! value.containsChar ('='))
                return "--set takes <id>=<value>, not \"" + value + "\"";
            // Splits at the first "=", so "name=a=b" gives the identifier "name" and the value
            // "a=b". Spaces around either part are dropped, and entries keep the order of the
            // command line, repeats included.
            settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                   value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--keep-latency")
            keepLatency = true;
        else if (arg == "--force")
            force = true;
        else if (arg == "--list")
            mode = Mode::list;
        else if (arg == "--compare")
            mode = Mode::compare;
        else if (arg.startsWith ("-") && arg.length() > 1)
            return "unknown option " + arg;
        else
            positional.add (arg);
    }

    // Of --list and --compare, the later one on the command line has set the mode.
    if (mode == Mode::compare)
    {
        if (positional.size() != 2)
            return "--compare takes exactly two files";
        compareA = cwd.getChildFile (positional[0]);
        compareB = cwd.getChildFile (positional[1]);
        return {};
    }

    if (mode == Mode::list)
        return positional.isEmpty() ? juce::String() : "--list takes no input file";

    if (positional.size() > 1)
        return "one input file at a time, not " + juce::String (positional.size()) + " (\"" + positional.joinIntoString ("\", \"")
               + "\")";
    // Matches the whole word only, so "./-" passes. A "-" gets this far because the unknown-option
    // test lets a single dash through, and so does anything after "--".
    if (positional.contains ("-"))
        return standardStreamRefusal ("the input -", "read standard input");
    // An empty juce::File stands for "not given". From here on exactly one source must be named:
    // input and demo together are refused, and so is neither.
    if (positional.size() == 1)
    {
        if (demo != juce::File())
            return "name an input file or --demo, not both";
        input = cwd.getChildFile (positional[0]);
    }
    else if (demo == juce::File())
        return "name an input file, or --demo <file.wav> for a demo mix";

    return {};
}
