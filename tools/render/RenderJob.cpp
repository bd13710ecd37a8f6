#include "RenderJob.h"

#include "BadInputSamples.h"
#include "DemoMix.h"
#include "ExitGuard.h"
#include "InputFile.h"
#include "LoudnessMeter.h"
#include "OutputFile.h"
#include "ParameterAccess.h"
#include "RenderChannels.h"
#include "RenderPlugin.h"
#include "WavWriter.h"

#include <iomanip>
#include <iostream>
#include <limits>
#include <unistd.h>

namespace RenderJob
{
namespace
{
constexpr int refused = exitRefused, failed = exitFailed;

int fail (int status, const juce::String& message)
{
    std::cerr << "orvane-render: " << message << "\n";
    return status;
}

/** Writes a whole buffer to a file the safe way (temporary file, then rename). */
bool writeWholeFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bits,
                     juce::String& error)
{
    OutputFile out;
    if (! out.open (file, error))
        return false;
    WavWriter writer (out.getDescriptor(), sampleRate, audio.getNumChannels(), bits);
    if (! writer.write (audio, 0, audio.getNumSamples()) || ! writer.finish())
    {
        error = "cannot write " + file.getFullPathName() + ": " + writer.getError();
        return false;
    }
    return out.commit (error);
}

juce::String db (double value, const char* unit)
{
    if (std::isnan (value))
        return juce::String ("n/a");
    if (std::isinf (value))
        return juce::String (value > 0.0 ? "+inf " : "-inf ") + unit;
    return juce::String (value, 2) + " " + unit;
}

/** Reports what earlier, killed runs left in the folder and this run removed. */
void removeStaleTemporaries (const juce::File& folder)
{
    for (auto& path : OutputFile::removeStaleTemporaries (folder))
        std::cerr << "orvane-render: removed " << path << ", a temporary file an interrupted render left behind\n";
}

/** The whole-line progress display on a terminal (none elsewhere: a log or a pipe gets
    no carriage returns). The line is wiped when it ends, which must come before anything
    else is printed: end() or the destructor. */
class Progress
{
public:
    explicit Progress (juce::int64 totalFrames) : total (totalFrames), shown (::isatty (STDERR_FILENO) == 1)
    {
        std::cout << std::flush;
    }

    void update (juce::int64 done)
    {
        const int percent = total > 0 ? (int) (100 * done / total) : 100;
        if (shown && percent != last)
            std::cerr << "\rrendering " << percent << " %" << std::flush;
        last = percent;
    }

    void end()
    {
        if (shown && last >= 0)
            std::cerr << "\r              \r" << std::flush;
        shown = false;
    }

    ~Progress() { end(); }

private:
    juce::int64 total;
    bool shown;
    int last = -1;
};

juce::String bitsText (int bits)
{
    return bits == 32 ? juce::String ("32-bit float") : juce::String (bits) + "-bit";
}

/** The warning for samples an integer file could not hold, with the way out. */
juce::String overloadWarning (const WavWriter::Overload& overload, juce::int64 totalSamples, int bits, double sampleRate)
{
    const double overDb = 20.0 * std::log10 ((double) overload.largest);
    const auto count = (juce::int64) overload.samples;
    return juce::String (count) + (count == 1 ? " sample" : " samples") + " ("
           + juce::String (100.0 * (double) count / (double) std::max<juce::int64> (totalSamples, 1), 3) + " %) did not fit the "
           + bitsText (bits) + " file and " + (count == 1 ? "was" : "were") + " clipped at full scale, the first at "
           + describeSamplePosition (overload.firstFrame, overload.firstChannel, sampleRate) + ", the largest "
           + (std::isfinite (overDb) ? juce::String (overDb, 2) + " dB" : juce::String ("infinitely far"))
           + " over; the \"file\" column gives the peaks as written. To keep the render as the plug-in made it, write "
             "floating point (--bits 32), or lower its output level by at least "
           + (std::isfinite (overDb) ? juce::String (std::ceil (overDb * 10.0) / 10.0, 1) + " dB" : juce::String ("that"))
           + " (--list names the plug-in's level parameters)";
}
} // namespace

int render (RenderOptions options)
{
    juce::String error;

    // Refuse an output that would destroy something before anything is written.
    const bool makesDemo = options.demo != juce::File();
    std::vector<OutputFile::ProtectedInput> inputs { { options.sidechain, "sidechain file" } };
    if (makesDemo)
    {
        if (auto reason = OutputFile::checkTarget (options.demo, inputs); reason.isNotEmpty())
            return fail (refused, "--demo: " + reason);
        if (options.demo.exists() && ! options.force)
            return fail (refused, "--demo: " + options.demo.getFullPathName()
                                      + " exists; --force replaces it with the demo mix, or choose another file");
        if (options.output == options.demo || options.output.getLinkedTarget() == options.demo)
            return fail (refused,
                         "the output " + options.output.getFullPathName() + " is the demo mix itself: choose another --out");
        inputs.push_back ({ options.demo, "demo mix" });
    }
    else
        inputs.push_back ({ options.input, "input file" });
    const auto inputFile = makesDemo ? options.demo : options.input;
    const auto defaultName = inputFile.getFileNameWithoutExtension() + "-rendered.wav";
    if (options.outputIsFolder)
    {
        if (! options.output.isDirectory())
            return fail (refused, "--out " + options.output.getFullPathName()
                                      + "/ names a folder (it ends with \"/\"), and there is no such folder");
        options.output = options.output.getChildFile (defaultName);
    }
    else if (options.output == juce::File())
        options.output = inputFile.getSiblingFile (defaultName);
    if (auto reason = OutputFile::checkTarget (options.output, inputs); reason.isNotEmpty())
        return fail (refused, reason);

    if (makesDemo)
    {
        constexpr double demoRate = 48000.0;
        removeStaleTemporaries (options.demo.getParentDirectory());
        if (! writeWholeFile (options.demo, makeDemoMix (demoRate, 20.0), demoRate, 24, error))
            return fail (failed, error);
        std::cout << "Demo mix written to " << options.demo.getFullPathName() << "\n";
    }

    InputFile input;
    if (! input.open (inputFile, error))
        return fail (failed, error);
    if (input.getNote().isNotEmpty())
        std::cerr << "orvane-render: note: " << input.getNote() << "\n";
    const double sampleRate = input.getSampleRate();
    const int fileChannels = input.getNumChannels();
    const auto inputLength = input.getLengthInSamples();

    auto plugin = load (options, sampleRate, error);
    if (plugin == nullptr)
        return fail (failed, error);

    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "setting its parameters");
    ParameterAccess parameters (*plugin, ProductParameters::read (bundleOf (options)));
    std::vector<const ParameterAccess::Row*> setRows;
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> setValues;
    for (auto& [id, text] : options.settings)
    {
        const auto* row = parameters.find (id);
        if (row == nullptr)
            return fail (refused, "the plug-in has no parameter \"" + id + "\"; orvane-render --list prints every identifier");
        float normalised = 0.0f;
        if (auto why = parameters.normalisedFor (*row, text, normalised); why.isNotEmpty())
            return fail (refused, "cannot set " + id + " to \"" + text + "\": " + row->name + " " + why);
        row->param->setValueNotifyingHost (normalised);
        setValues.push_back ({ row->param, normalised });
        std::cout << "Set " << row->identifier << " (" << row->name << ") to " << parameters.currentText (*row) << "\n";
        setRows.push_back (row);
    }
    // Once all are set: a setting that another one makes void is worth a word.
    for (const auto* row : setRows)
        if (const auto why = parameters.whyWithoutEffect (*row); why.isNotEmpty())
            std::cout << "Note: " << row->identifier << " (" << row->name << ") was set, but " << why << "\n";

    // Offline: the plug-in may take band changes over at once instead of posting them.
    // One silent block hands the settings over (LV2 sends them with the audio) and
    // lets the host read the latency, which hosts learn only after activation; the
    // preparation after it starts the render from a clean state.
    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "preparing it");
    plugin->setNonRealtime (true);
    juce::MidiBuffer noMidi;
    const auto runSilence = [&] (juce::int64 frames) {
        const int bufferChannels = std::max ({ 2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels() });
        juce::AudioBuffer<float> silence (bufferChannels, options.blockSize);
        // Exactly the frames asked for, the last block shorter: the file then starts at
        // the same point of the plug-in's time whatever the block size.
        for (juce::int64 done = 0; done < frames; done += options.blockSize)
        {
            const int n = (int) std::min ((juce::int64) options.blockSize, frames - done);
            silence.setSize (bufferChannels, n, false, false, true);
            silence.clear();
            plugin->processBlock (silence, noMidi);
        }
    };
    runSilence (1);
    plugin->releaseResources();

    juce::String channelNote;
    const int channels = chooseChannels (*plugin, fileChannels, channelNote, error);
    if (channels == 0)
        return fail (refused, error);
    InputFile sidechain;
    int sidechainStatus = 0;
    const int sidechainChannels = openSidechain (*plugin, options, sidechain, sampleRate, error, sidechainStatus);
    if (sidechainStatus != 0)
        return fail (sidechainStatus, error);
    if (sidechain.getNote().isNotEmpty())
        std::cerr << "orvane-render: note: " << sidechain.getNote() << "\n";
    plugin->prepareToPlay (sampleRate, options.blockSize);

    // JUCE's LV2 host carries the plug-in over a preparation by saving its state and
    // restoring it into a new instance, and a restore may leave settings out on purpose
    // (Tonalis's Match EQ switch comes back off). The settings asked for are set again,
    // before any audio, so both formats render with them from the same first block.
    for (auto& [param, normalised] : setValues)
        param->setValueNotifyingHost (normalised);

    // Half a second of silence lets the plug-in settle wherever the host left it:
    // smoothed controls, and settings that reach it only with the first block after
    // a preparation (JUCE's LV2 host builds a new instance on every preparation and
    // sends its settings again with the first block). Both formats then start the
    // file from the same state.
    runSilence ((juce::int64) (0.5 * sampleRate));

    const int latency = plugin->getLatencySamples();
    const int skip = options.keepLatency ? 0 : latency;
    const auto outputLength = inputLength + (options.keepLatency ? latency : 0);
    const auto renderLength = inputLength + latency;

    removeStaleTemporaries (options.output.getParentDirectory());
    OutputFile out;
    if (! out.open (options.output, error))
        return fail (failed, error);
    WavWriter writer (out.getDescriptor(), sampleRate, channels, options.bits);

    // What is rendered, from what, to where: said before the render, which may be long.
    const double seconds = (double) inputLength / sampleRate;
    std::cout << plugin->getPluginDescription().pluginFormatName << " " << plugin->getName() << " from "
              << plugin->getPluginDescription().fileOrIdentifier << "\n"
              << "Input:  " << inputFile.getFullPathName() << " (" << juce::String (seconds, 2) << " s, "
              << juce::String (sampleRate, 0) << " Hz, " << fileChannels << " ch)\n"
              << "Output: " << out.getTarget().getFullPathName()
              << (out.getTarget() != options.output ? " (through the link " + options.output.getFullPathName() + ")"
                                                    : juce::String())
              << " (" << channels << " ch, " << bitsText (options.bits)
              << (options.keepLatency ? ", latency kept)" : ", latency compensated)") << "\n";
    if (channelNote.isNotEmpty())
        std::cout << channelNote << "\n";
    std::cout << std::flush;

    // An integer file is also metered as written, after rounding and clipping.
    const bool isInteger = options.bits != 32;
    LoudnessMeter inputMeter (fileChannels, sampleRate), outputMeter (channels, sampleRate), fileMeter (channels, sampleRate);
    BadInputSamples badInput, badSidechain;
    juce::AudioBuffer<float> fromFile (fileChannels, options.blockSize);
    juce::AudioBuffer<float> block (
        std::max ({ channels, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels() }), options.blockSize);
    juce::AudioBuffer<float> asWritten (channels, isInteger ? options.blockSize : 0);

    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "rendering");
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto renderAll = [&]() -> int {
        Progress progress (renderLength);
        for (juce::int64 start = 0; start < renderLength; start += options.blockSize)
        {
            const int n = (int) std::min ((juce::int64) options.blockSize, renderLength - start);
            const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, inputLength - start);
            block.setSize (block.getNumChannels(), n, false, false, true);
            block.clear();
            if (available > 0)
            {
                if (! input.read (fromFile, start, available, error))
                    return failed;
                badInput.silence (fromFile, fileChannels, available, start);
                inputMeter.addBlock (fromFile, 0, available);
                for (int c = 0; c < channels; ++c)
                    block.copyFrom (c, 0, fromFile, std::min (c, fileChannels - 1), 0, available);
            }
            if (sidechainChannels > 0
                && ! readSidechain (sidechain, block, channels, sidechainChannels, start, n, badSidechain, error))
                return failed;

            plugin->processBlock (block, noMidi);

            // Drop the first `skip` samples so the output lines up with the input.
            const int from = (int) std::max ((juce::int64) 0, skip - start);
            const int to = (int) std::min ((juce::int64) n, outputLength + skip - start);
            if (from < to)
            {
                outputMeter.addBlock (block, from, to - from);
                if (! writer.write (block, from, to - from))
                {
                    error = "cannot write " + options.output.getFullPathName() + ": " + writer.getError();
                    return failed;
                }
                if (isInteger)
                {
                    for (int c = 0; c < channels; ++c)
                        for (int i = from; i < to; ++i)
                            asWritten.setSample (c, i - from, WavWriter::asWritten (block.getSample (c, i), options.bits));
                    fileMeter.addBlock (asWritten, 0, to - from);
                }
            }
            progress.update (start + n);
        }
        return 0;
    };
    if (const int status = renderAll(); status != 0)
        return fail (status, error);
    const double elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "ending the render");
    plugin->releaseResources();

    if (! writer.finish())
        return fail (failed, "cannot write " + options.output.getFullPathName() + ": " + writer.getError());
    if (! out.commit (error))
        return fail (failed, error);
    inputMeter.finish();
    outputMeter.finish();
    fileMeter.finish();

    if (const auto note = badInput.describe (inputFile.getFullPathName(), sampleRate); note.isNotEmpty())
        std::cerr << "orvane-render: note: " << note << "\n";
    if (const auto note = badSidechain.describe (options.sidechain.getFullPathName(), sampleRate); note.isNotEmpty())
        std::cerr << "orvane-render: note: " << note << "\n";

    const auto row = [&] (const char* name, double in, double rendered, double written, const char* unit) {
        std::cout << std::setw (24) << name << std::setw (14) << db (in, unit) << std::setw (isInteger ? 14 : 0)
                  << db (rendered, unit);
        if (isInteger)
            std::cout << db (written, unit);
        std::cout << "\n";
    };
    std::cout << "\n"
              << std::left << std::setw (24) << "" << std::setw (14) << "input" << (isInteger ? std::setw (14) : std::setw (0))
              << "output" << (isInteger ? "file (" + bitsText (options.bits) + ")" : juce::String()) << "\n";
    row ("integrated loudness", inputMeter.getIntegratedLoudness(), outputMeter.getIntegratedLoudness(),
         fileMeter.getIntegratedLoudness(), "LUFS");
    row ("sample peak", inputMeter.getSamplePeakDb(), outputMeter.getSamplePeakDb(), fileMeter.getSamplePeakDb(), "dBFS");
    row ("true peak", inputMeter.getTruePeakDb(), outputMeter.getTruePeakDb(), fileMeter.getTruePeakDb(), "dBTP");
    std::cout << "\n"
              << "Reported latency: " << latency << " samples (" << juce::String (1000.0 * latency / sampleRate, 2) << " ms)\n"
              << "Render speed: " << juce::String (seconds / std::max (elapsedSeconds, 1.0e-9), 1) << " x real time ("
              << juce::String (elapsedSeconds, 2) << " s)\n"
              << std::flush;

    // Clipping is a warning, as sound tools report it: the file is what was asked for
    // and is written, and the status stays 0; the warning says what changed and how to
    // avoid it.
    if (writer.getOverload().samples > 0)
        std::cerr << "orvane-render: warning: "
                  << overloadWarning (writer.getOverload(), outputLength * channels, options.bits, sampleRate) << "\n";
    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "closing it");
    return 0;
}

int listParameters (const RenderOptions& options)
{
    juce::String error;
    auto plugin = load (options, 48000.0, error);
    if (plugin == nullptr)
        return fail (failed, error);
    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "listing its parameters");
    std::cout << ParameterAccess (*plugin, ProductParameters::read (bundleOf (options))).listAll();
    ExitGuard::setStage (bundleOf (options).getFullPathName().toRawUTF8(), "closing it");
    return 0;
}

int compare (const RenderOptions& options)
{
    juce::String error;
    InputFile a, b;
    if (! a.open (options.compareA, error) || ! b.open (options.compareB, error))
        return fail (failed, error);
    if (a.getNumChannels() != b.getNumChannels() || a.getLengthInSamples() != b.getLengthInSamples()
        || a.getSampleRate() != b.getSampleRate())
        return fail (failed, "the files differ in length, channels or rate");

    constexpr int blockSize = 65536;
    juce::AudioBuffer<float> blockA (a.getNumChannels(), blockSize), blockB (b.getNumChannels(), blockSize);
    float largest = 0.0f;
    for (juce::int64 start = 0; start < a.getLengthInSamples(); start += blockSize)
    {
        const int n = (int) std::min ((juce::int64) blockSize, a.getLengthInSamples() - start);
        if (! a.read (blockA, start, n, error) || ! b.read (blockB, start, n, error))
            return fail (failed, error);
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                largest = std::max (largest, std::abs (blockA.getSample (c, i) - blockB.getSample (c, i)));
    }

    const double largestDb = largest > 0.0f ? 20.0 * std::log10 ((double) largest) : -std::numeric_limits<double>::infinity();
    std::cout << "Largest difference: "
              << (largest > 0.0f ? juce::String (largestDb, 1) + " dBFS" : juce::String ("none (identical)")) << "\n";
    return largestDb <= options.toleranceDb ? 0 : 1;
}
} // namespace RenderJob
