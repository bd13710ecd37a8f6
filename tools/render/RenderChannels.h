#pragma once

#include "BadInputSamples.h"
#include "InputFile.h"
#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The channels a render runs on: the plug-in's main buses fitted to the input file, and
    the sidechain file fed to its second input bus. Main thread. */
namespace RenderJob
{
int chooseChannels (juce::AudioPluginInstance& plugin, int fileChannels, juce::String& note, juce::String& error);
int openSidechain (juce::AudioPluginInstance& plugin, const RenderOptions& options, InputFile& file, double sampleRate,
                   juce::String& error, int& status);
bool readSidechain (InputFile& file, juce::AudioBuffer<float>& block, int mainChannels, int sidechainChannels, juce::int64 start,
                    int n, BadInputSamples& bad, juce::String& error);
} // namespace RenderJob
