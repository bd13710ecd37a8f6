// Offline render: hosts a built plug-in (VST3 or LV2) as a DAW would, renders a
// WAV file through it and prints what a mastering engineer checks.
#include "DemoMix.h"
#include "LoudnessMeter.h"

#include "hosting/PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iomanip>
#include <limits>
#include <iostream>
#include <map>

namespace
{
const char* usage = R"(usage: orvane-render [options] [input.wav]

Renders input.wav through a plug-in and writes the result as a WAV file.

  --plugin <bundle>   the .vst3 or .lv2 bundle (default: Altivo from ~/.vst3)
  --select <name>     in a bundle of several plug-ins, the one whose name or LV2
                      URI ends with <name>
  --out <file.wav>    where to write (default: beside the input, "-rendered" added)
  --set <id>=<value>  sets a parameter by identifier before rendering, as a plain
                      value ("ceiling2=-1"), a choice index or a choice text;
                      may be repeated
  --demo <file.wav>   without an input: writes a 20 s demo mix there and renders it
  --block <samples>   block size (default 512)
  --bits <16|24|32>   output word length (default 32, floating point)
  --keep-latency      keep the plug-in's latency at the start of the output
                      (by default the output is shifted back into alignment)

       orvane-render --compare <a.wav> <b.wav> [--tolerance-db <dB>]

Prints the largest sample difference of two files; fails above the tolerance
(default -120 dBFS) or when their lengths or channel counts differ.
)";

struct Options
{
    juce::File plugin, input, output, demo;
    juce::String selection;
    std::vector<std::pair<juce::String, juce::String>> settings;
    int blockSize = 512;
    int bits = 32;
    bool keepLatency = false;
};

bool parse (int argc, char** argv, Options& o, juce::String& error)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        const auto next = [&]() -> juce::String
        {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return {};
            }
            return juce::String (argv[++i]);
        };

        if (arg == "--plugin")
            o.plugin = cwd.getChildFile (next());
        else if (arg == "--select")
            o.selection = next();
        else if (arg == "--out")
            o.output = cwd.getChildFile (next());
        else if (arg == "--demo")
            o.demo = cwd.getChildFile (next());
        else if (arg == "--block")
            o.blockSize = juce::jlimit (1, 65536, next().getIntValue());
        else if (arg == "--bits")
            o.bits = next().getIntValue();
        else if (arg == "--keep-latency")
            o.keepLatency = true;
        else if (arg == "--set")
        {
            const auto setting = next();
            if (! setting.containsChar ('='))
            {
                error = "--set expects <id>=<value>, not " + setting;
                return false;
            }
            o.settings.emplace_back (setting.upToFirstOccurrenceOf ("=", false, false).trim(),
                                     setting.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--help" || arg == "-h")
        {
            error = "";
            return false;
        }
        else if (arg.startsWith ("--"))
        {
            error = "unknown option " + arg;
            return false;
        }
        else
            o.input = cwd.getChildFile (arg);

        if (error.isNotEmpty())
            return false;
    }

    if (o.bits != 16 && o.bits != 24 && o.bits != 32)
    {
        error = "--bits must be 16, 24 or 32";
        return false;
    }
    return true;
}

juce::File defaultPlugin()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    for (auto bundle : { home.getChildFile (".vst3/Altivo.vst3"), home.getChildFile (".lv2/Altivo.lv2") })
        if (bundle.exists())
            return bundle;
#ifdef ORVANE_BUILT_ALTIVO_BINARY
    // The build tree's bundle: <bundle>/Contents/x86_64-linux/<binary>.
    return juce::File (ORVANE_BUILT_ALTIVO_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
#else
    return {};
#endif
}

/** The hosted parameter a plug-in parameter identifier names, in either format:
    VST3 hosts see JUCE's hash of the identifier, LV2 hosts a URI ending in it. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto vst3Id = juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    const auto vst3IdUnmasked = juce::String ((juce::uint32) id.hashCode());

    for (auto* param : plugin.getParameters())
    {
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
        {
            const auto hostId = hosted->getParameterID();
            if (hostId == id || hostId == vst3Id || hostId == vst3IdUnmasked || hostId.endsWith (":" + id)
                || hostId.endsWith ("#" + id) || hostId.endsWith ("/" + id))
                return param;
        }
    }

    for (auto* param : plugin.getParameters())
        if (param->getName (256).equalsIgnoreCase (id))
            return param;

    return nullptr;
}

/** The texts of a discrete parameter in the order of their values, read from the
    host's texts over the whole range. getAllValueStrings is no help here: JUCE's LV2
    host spaces the choices evenly over a range its plug-ins' choice points do not
    use, so it lists most choices as the last one. */
juce::StringArray choiceTexts (juce::AudioProcessorParameter& param)
{
    juce::StringArray texts;
    if (! param.isDiscrete() || param.isBoolean())
        return texts;

    constexpr int probes = 8192;
    for (int k = 0; k <= probes; ++k)
    {
        const auto text = param.getText ((float) k / (float) probes, 256);
        if (texts.isEmpty() || texts[texts.size() - 1] != text)
            texts.add (text);
    }
    return texts;
}

/** Normalised value for a text: a choice text, a plain number, or a choice index. */
bool normalisedFor (juce::AudioProcessorParameter& param, const juce::String& text, float& normalised)
{
    const auto choices = choiceTexts (param);
    if (choices.contains (text))
    {
        normalised = param.getValueForText (text);
        return true;
    }

    if (param.isBoolean())
    {
        const auto word = text.toLowerCase();
        if (word == "1" || word == "on" || word == "true" || word == "yes")
            normalised = 1.0f;
        else if (word == "0" || word == "off" || word == "false" || word == "no")
            normalised = 0.0f;
        else
            return false;
        return true;
    }

    const bool isNumber = text.containsOnly ("+-0123456789.eE") && text.isNotEmpty();
    if (! isNumber)
    {
        // A choice text the host does not list: ask the plug-in to read it.
        normalised = param.getValueForText (text);
        return normalised >= 0.0f && normalised <= 1.0f && param.getText (normalised, 256) == text;
    }

    const int steps = param.getNumSteps();
    if (param.isDiscrete() && steps > 1 && text.containsOnly ("0123456789"))
    {
        normalised = juce::jlimit (0.0f, 1.0f, (float) text.getIntValue() / (float) (steps - 1));
        return true;
    }

    normalised = param.getValueForText (text);
    return normalised >= 0.0f && normalised <= 1.0f;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits, juce::String& error)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned) audio.getNumChannels(), bits, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a WAV file with these settings";
        return false;
    }
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return false;
    sampleRate = reader->sampleRate;
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
}

int compareFiles (int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << usage;
        return 2;
    }
    double toleranceDb = -120.0;
    if (argc >= 6 && juce::String (argv[4]) == "--tolerance-db")
        toleranceDb = juce::String (argv[5]).getDoubleValue();

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::AudioBuffer<float> a, b;
    double rateA = 0, rateB = 0;
    if (! readWav (cwd.getChildFile (argv[2]), a, rateA) || ! readWav (cwd.getChildFile (argv[3]), b, rateB))
    {
        std::cerr << "orvane-render: cannot read both files\n";
        return 1;
    }
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples() || rateA != rateB)
    {
        std::cerr << "orvane-render: the files differ in length, channels or rate\n";
        return 1;
    }

    float largest = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    const double largestDb = largest > 0.0f ? 20.0 * std::log10 ((double) largest) : -std::numeric_limits<double>::infinity();
    std::cout << "Largest difference: " << (largest > 0.0f ? juce::String (largestDb, 1) + " dBFS" : juce::String ("none (identical)")) << "\n";
    return largestDb <= toleranceDb ? 0 : 1;
}

juce::String db (double value, const char* unit)
{
    if (! std::isfinite (value))
        return juce::String ("-inf ") + unit;
    return juce::String (value, 2) + " " + unit;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc >= 2 && juce::String (argv[1]) == "--compare")
        return compareFiles (argc, argv);

    Options options;
    juce::String error;
    if (! parse (argc, argv, options, error))
    {
        if (error.isNotEmpty())
            std::cerr << "orvane-render: " << error << "\n\n";
        std::cerr << usage;
        return error.isEmpty() ? 0 : 2;
    }

    if (options.plugin == juce::File())
        options.plugin = defaultPlugin();

    // The input: a file, or a freshly made demo mix.
    juce::AudioBuffer<float> input;
    double sampleRate = 48000.0;
    if (options.input == juce::File())
    {
        if (options.demo == juce::File())
        {
            std::cerr << "orvane-render: name an input file, or --demo <file.wav> for a demo mix\n\n" << usage;
            return 2;
        }
        input = makeDemoMix (sampleRate, 20.0);
        if (! writeWav (options.demo, input, sampleRate, 24, error))
        {
            std::cerr << "orvane-render: " << error << "\n";
            return 1;
        }
        options.input = options.demo;
        std::cout << "Demo mix written to " << options.demo.getFullPathName() << "\n";
    }
    else
    {
        if (! readWav (options.input, input, sampleRate) || input.getNumChannels() == 0)
        {
            std::cerr << "orvane-render: cannot read " << options.input.getFullPathName() << "\n";
            return 1;
        }
    }

    if (options.output == juce::File())
        options.output = options.input.getSiblingFile (options.input.getFileNameWithoutExtension() + "-rendered.wav");

    auto plugin = hosting::loadPlugin (options.plugin, sampleRate, options.blockSize, error, options.selection);
    if (plugin == nullptr)
    {
        std::cerr << "orvane-render: cannot load " << options.plugin.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    for (auto& [id, text] : options.settings)
    {
        auto* param = findParameter (*plugin, id);
        float normalised = 0.0f;
        if (param == nullptr || ! normalisedFor (*param, text, normalised))
        {
            std::cerr << "orvane-render: " << (param == nullptr ? "no parameter " : "cannot set ") << id << " to " << text << "\n";
            return 2;
        }
        param->setValueNotifyingHost (normalised);
        std::cout << "Set " << id << " (" << param->getName (64) << ") to " << param->getCurrentValueAsText() << "\n";
    }

    // Offline: the plug-in may take band changes over at once instead of posting them.
    // One silent block hands the settings over (LV2 sends them with the audio) and
    // lets the host read the latency, which hosts learn only after activation; the
    // preparation after it starts the render from a clean state.
    plugin->setNonRealtime (true);
    {
        juce::AudioBuffer<float> warmUp (std::max (2, plugin->getTotalNumInputChannels()), options.blockSize);
        warmUp.clear();
        juce::MidiBuffer noMidi;
        plugin->processBlock (warmUp, noMidi);
    }
    plugin->releaseResources();
    plugin->prepareToPlay (sampleRate, options.blockSize);

    // Half a second of silence lets the plug-in settle wherever the host left it:
    // smoothed controls, and settings that reach it only with the first block after
    // a preparation (JUCE's LV2 host builds a new instance on every preparation and
    // sends its settings again with the first block). Both formats then start the
    // file from the same state.
    {
        juce::AudioBuffer<float> preRoll (std::max (2, plugin->getTotalNumInputChannels()), options.blockSize);
        juce::MidiBuffer noMidi;
        for (int done = 0; done < (int) (0.5 * sampleRate); done += options.blockSize)
        {
            preRoll.clear();
            plugin->processBlock (preRoll, noMidi);
        }
    }

    const int channels = std::max (2, input.getNumChannels());
    const int latency = plugin->getLatencySamples();
    const int inputLength = input.getNumSamples();
    const int skip = options.keepLatency ? 0 : latency;
    const int renderLength = inputLength + latency;

    juce::AudioBuffer<float> output (channels, inputLength + (options.keepLatency ? latency : 0));
    output.clear();
    LoudnessMeter inputMeter (channels, sampleRate), outputMeter (channels, sampleRate);

    juce::AudioBuffer<float> block (std::max (channels, plugin->getTotalNumInputChannels()), options.blockSize);
    juce::MidiBuffer midi;
    const bool showProgress = inputLength > (int) (30.0 * sampleRate);
    int lastTenth = 0;

    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (int start = 0; start < renderLength; start += options.blockSize)
    {
        const int n = std::min (options.blockSize, renderLength - start);
        block.setSize (block.getNumChannels(), n, false, false, true);
        block.clear();
        for (int c = 0; c < channels; ++c)
        {
            const int source = std::min (c, input.getNumChannels() - 1);
            const int available = std::max (0, std::min (n, inputLength - start));
            if (available > 0)
                block.copyFrom (c, 0, input, source, start, available);
        }
        inputMeter.addBlock (block, std::max (0, std::min (n, inputLength - start)));

        plugin->processBlock (block, midi);

        // Drop the first `skip` samples so the output lines up with the input.
        const int from = std::max (0, skip - start);
        const int to = std::min (n, output.getNumSamples() + skip - start);
        for (int c = 0; c < channels && from < to; ++c)
            output.copyFrom (c, start + from - skip, block, c, from, to - from);

        if (showProgress)
        {
            const int tenth = (int) (10.0 * (start + n) / renderLength);
            if (tenth > lastTenth)
            {
                lastTenth = tenth;
                std::cerr << "\rrendering " << tenth * 10 << " %" << std::flush;
            }
        }
    }
    const double elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    if (showProgress)
        std::cerr << "\n";
    plugin->releaseResources();

    outputMeter.addBlock (output, output.getNumSamples());

    if (! writeWav (options.output, output, sampleRate, options.bits, error))
    {
        std::cerr << "orvane-render: " << error << "\n";
        return 1;
    }

    const double seconds = inputLength / sampleRate;
    std::cout << plugin->getPluginDescription().pluginFormatName << " " << plugin->getName() << " from "
              << options.plugin.getFullPathName() << "\n"
              << "Input:  " << options.input.getFullPathName() << " (" << juce::String (seconds, 2) << " s, "
              << juce::String (sampleRate, 0) << " Hz, " << input.getNumChannels() << " ch)\n"
              << "Output: " << options.output.getFullPathName() << (options.keepLatency ? " (latency kept)" : " (latency compensated)") << "\n\n"
              << std::left << std::setw (24) << "" << std::setw (14) << "input" << "output\n"
              << std::setw (24) << "integrated loudness" << std::setw (14) << db (inputMeter.getIntegratedLoudness(), "LUFS")
              << db (outputMeter.getIntegratedLoudness(), "LUFS") << "\n"
              << std::setw (24) << "sample peak" << std::setw (14) << db (inputMeter.getSamplePeakDb(), "dBFS")
              << db (outputMeter.getSamplePeakDb(), "dBFS") << "\n"
              << std::setw (24) << "true peak" << std::setw (14) << db (inputMeter.getTruePeakDb(), "dBTP")
              << db (outputMeter.getTruePeakDb(), "dBTP") << "\n\n"
              << "Reported latency: " << latency << " samples (" << juce::String (1000.0 * latency / sampleRate, 2) << " ms)\n"
              << "Render speed: " << juce::String (seconds / std::max (elapsedSeconds, 1.0e-9), 1) << " x real time ("
              << juce::String (elapsedSeconds, 2) << " s)\n";
    return 0;
}
