#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** Loading our built plug-ins through JUCE's own hosting, headless: shared by the
    main job and the hosting tests. Call on the message thread. */
namespace hosting
{
/** What a host sees of one parameter. */
struct ParameterInfo
{
    juce::String name;
    juce::String label;
    float defaultValue = 0.0f; // normalised
    juce::String defaultText;
    float value = 0.0f; // normalised
    juce::String valueText;
};

/** The plug-in of a ".vst3" bundle or a ".lv2" bundle folder, found once and
    instantiated as often as wanted (finding an LV2 plug-in reads every description
    in its folder). */
class PluginFactory
{
public:
    /** Null, with `error` filled, when the bundle holds no plug-in we can host. */
    static std::unique_ptr<PluginFactory> open (const juce::File& bundle, juce::String& error,
                                                const juce::String& selection = {});

    /** A new instance, prepared for stereo at the given rate and block size; null
        with `error` filled on failure. */
    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize, juce::String& error);

private:
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};

/** The plug-in in a ".vst3" bundle or a ".lv2" bundle folder, prepared for stereo
    at the given rate and block size. Returns null and fills `error` on failure.
    In a bundle of several plug-ins, `selection` picks the one whose name or LV2 URI
    ends with it; without one the bundle's first plug-in is taken. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error, const juce::String& selection = {});

/** The LV2 plug-in with the given URI from the system's LV2 path (or LV2_PATH),
    prepared like loadPlugin(). Returns null and fills `error` on failure. */
std::unique_ptr<juce::AudioPluginInstance> loadLv2Plugin (const juce::String& uri, double sampleRate, int blockSize,
                                                          juce::String& error);

/** Prepares (or re-prepares) an instance for playback at the given rate and block
    size (samples), the way a host must so that the plug-in's own preparation always
    follows: every processBlock afterwards may hold up to blockSize samples. Host's
    thread, audio stopped. */
void prepareForPlayback (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);

/** Delivers every message pending on the host's thread until none is left, the
    plug-in's among them (JUCE's hosting runs its run loop on the host's). Message
    thread. */
void deliverPendingMessages();

/** Frees an editor of the instance the way a careful host does: pending messages are
    delivered first, since JUCE's X embedding answers each resize of the plug-in's
    window with a call to itself that nothing guards, and one still queued once the
    editor is freed runs on the freed embedding. Then the instance is told and the
    editor deleted (nothing is delivered in between, so no such call is left). Null
    editors are ignored. Message thread. */
void closeHostedEditor (juce::AudioPluginInstance& instance, std::unique_ptr<juce::AudioProcessorEditor>& editor);

/** Every parameter the host sees, in the plug-in's order. */
std::vector<ParameterInfo> describeParameters (juce::AudioPluginInstance& plugin);

/** One line per parameter: "name = default text (label)". */
juce::String formatParameters (juce::AudioPluginInstance& plugin);
} // namespace hosting
