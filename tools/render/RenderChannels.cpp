#include "RenderChannels.h"

#include "ExitStatus.h"

namespace RenderJob
{
namespace
{
juce::String channelsText (int n)
{
    return juce::String (n) + (n == 1 ? " channel" : " channels");
}

juce::AudioChannelSet layoutFor (int channels)
{
    return channels <= 2 ? juce::AudioChannelSet::canonicalChannelSet (channels)
                         : juce::AudioChannelSet::discreteChannels (channels);
}

bool tryLayout (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& set)
{
    auto layout = plugin.getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;
    layout.inputBuses.getReference (0) = set;
    layout.outputBuses.getReference (0) = set;
    if (plugin.setBusesLayout (layout))
        return true;
    // A surround file may fit a named layout of its size.
    if (set.isDiscreteLayout())
        for (auto& named : juce::AudioChannelSet::channelSetsWithNumberOfChannels (set.size()))
            if (! named.isDiscreteLayout() && tryLayout (plugin, named))
                return true;
    return false;
}

} // namespace

/** Sets the plug-in's main buses to the file's channel count, or (for a mono file
    and a plug-in without mono) to stereo. Returns the channels rendered, 0 if none
    fit; `note` says what differs from the file. The plug-in must not be prepared. */
int chooseChannels (juce::AudioPluginInstance& plugin, int fileChannels, juce::String& note, juce::String& error)
{
    if (tryLayout (plugin, layoutFor (fileChannels)))
        return fileChannels;
    if (fileChannels == 1 && tryLayout (plugin, juce::AudioChannelSet::stereo()))
    {
        note = "The plug-in takes no mono layout: the mono input was rendered as stereo (the same signal on both "
               "sides) and the output has 2 channels; its loudness is read on those 2 channels.";
        return 2;
    }

    juce::StringArray takes;
    for (int n = 1; n <= 8; ++n)
        if (tryLayout (plugin, layoutFor (n)))
            takes.add (juce::String (n));
    tryLayout (plugin, juce::AudioChannelSet::stereo());
    error = "the plug-in cannot take " + channelsText (fileChannels)
            + (takes.isEmpty() ? juce::String() : " (it takes " + takes.joinIntoString (" or ") + ")") + "; nothing was rendered";
    return 0;
}

/** Opens the --sidechain file and checks the plug-in can take it: the file's rate
    must be the input's and the plug-in needs a second input bus with channels.
    Returns the sidechain bus's channel count, 0 without a file; on trouble fills
    `error` and `status` (failed: the file cannot be read; refused: it does not fit). */
int openSidechain (juce::AudioPluginInstance& plugin, const RenderOptions& options, InputFile& file, double sampleRate,
                   juce::String& error, int& status)
{
    if (options.sidechain == juce::File())
        return 0;
    if (! file.open (options.sidechain, error))
    {
        error = "--sidechain: " + error;
        status = exitFailed;
        return 0;
    }
    status = exitRefused;
    if (file.getSampleRate() != sampleRate)
    {
        error = "the sidechain file runs at " + juce::String (file.getSampleRate(), 0) + " Hz, the input at "
                + juce::String (sampleRate, 0) + " Hz; nothing was rendered";
        return 0;
    }
    const auto* bus = plugin.getBusCount (true) >= 2 ? plugin.getBus (true, 1) : nullptr;
    if (bus == nullptr || bus->getNumberOfChannels() == 0)
    {
        error = "the plug-in has no sidechain input; nothing was rendered";
        return 0;
    }
    status = 0;
    return bus->getNumberOfChannels();
}

/** Puts frames [start, start + n) of the sidechain file into the block's channels after
    the main ones (a mono file feeds every sidechain channel); silence past its end and
    in place of its samples that are not audio (counted in `bad`). */
bool readSidechain (InputFile& file, juce::AudioBuffer<float>& block, int mainChannels, int sidechainChannels, juce::int64 start,
                    int n, BadInputSamples& bad, juce::String& error)
{
    const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) n, file.getLengthInSamples() - start);
    if (available <= 0)
        return true;
    juce::AudioBuffer<float> fromFile (file.getNumChannels(), n);
    if (! file.read (fromFile, start, available, error))
        return false;
    bad.silence (fromFile, file.getNumChannels(), available, start);
    for (int c = 0; c < sidechainChannels && mainChannels + c < block.getNumChannels(); ++c)
        block.copyFrom (mainChannels + c, 0, fromFile, std::min (c, file.getNumChannels() - 1), 0, available);
    return true;
}
} // namespace RenderJob
