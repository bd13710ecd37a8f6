#pragma once

#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in a render runs: the bundle --plugin names (or the installed or built Altivo),
    loaded at the render's rate and block. Main thread. */
namespace RenderJob
{
/** The bundle the options name, or without --plugin the user's installed Altivo (VST3, then
    LV2), else the build tree's. */
juce::File bundleOf (const RenderOptions& options);

/** The loaded plug-in, or null with `error` saying why and what to do instead. What the
    plug-in's loader prints meanwhile is held back and follows the tool's own message. */
std::unique_ptr<juce::AudioPluginInstance> load (const RenderOptions& options, double sampleRate, juce::String& error);
} // namespace RenderJob
