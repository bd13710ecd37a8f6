#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A stress run of one built plug-in, shaped like a validator's randomised,
    repeated runs on a busy machine: the host's calls come from one thread (the
    caller's, which must be the host's message thread) while the plug-in's own
    message thread runs its timers and posted callbacks. Other instances run
    their audio meanwhile. Races and use-after-free show up as sanitizer reports
    or crashes; the run itself only fails when the plug-in cannot be loaded. */
namespace hosting
{
struct StressOptions
{
    juce::File bundle;
    double seconds = 10.0;
    juce::uint32 seed = 1;
    /** Instances that only run audio, for load. */
    int backgroundInstances = 2;
    /** The product's "plugin_id" code, written into the preset files. */
    juce::String pluginId;
    /** Preset files written into the product's preset root before the run, so
        that every scan has work to do. */
    int presetFiles = 30;
    /** Before each host call, creates the instance under test on an empty
        preset cache and destroys it near the moment its scan completes on the
        plug-in's message thread (timed from the scans before). */
    bool destroyAtScanEnd = false;
    /** The plug-in's editor is opened on a window of the host's, resized across UI
        scales, switched between OpenGL and software drawing and closed among the
        other calls; the host's messages are then delivered between calls. Needs an
        X display. */
    bool editor = false;
    /** With editor: while an editor is open the host automates "UI Scale" to a random
        value this often (milliseconds, 0: never), the way a validator automates every
        parameter of an open editor. The host's messages are then delivered a few at a
        time, as a busy host's, a last value is set as the editor is closed, and the
        window's size is left alone (the editor's own resizes are what is tried). Before
        it frees an editor the host delivers its pending messages, as a careful host does:
        JUCE's X embedding leaves unguarded calls to itself queued after each resize. */
    int uiScaleAutomationMs = 0;
};

struct StressReport
{
    int operations = 0;
    int instancesCreated = 0;
    int stateRestores = 0;
    int scanEndDestructions = 0;
    int editorsOpened = 0;
    int uiScaleAutomations = 0;
    /** Size changes of an open editor once it has settled, whoever asked for them. */
    int editorResizes = 0;
    juce::String error;
};

/** Runs until the time is up. The product's preset root is found under the
    user's Music folder: point HOME at a scratch folder first. */
StressReport runStress (const StressOptions& options);
} // namespace hosting
