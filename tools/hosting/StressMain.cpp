// Stress run of a built plug-in: the host's calls from one thread against the
// plug-in's own message thread, with other instances running audio.
#include "hosting/CrashBacktrace.h"
#include "hosting/HostStress.h"

#include <cstdlib>
#include <iostream>

namespace
{
const char* usage = R"(usage: orvane-host-stress --plugin <bundle> [--seconds <s>] [--seed <n>] [--instances <n>] [--editor]
                          [--automate-ui-scale <ms>] [--plugin-id <code>] [--presets <files>] [--destroy-at-scan-end]

Loads the .vst3 or .lv2 bundle and, for the given time, calls it as a host
would from this thread in random order: instances created and destroyed,
parameters set, state saved and restored, prepare and release, program calls
and preset files changing under the preset root, while <n> other instances
(default 2) run audio. Preset files of the product with the given code are
written under the preset root first (<files>, default 30). With --editor the
plug-in's editor is also opened, resized across scales and closed on a window
of this host (an X display is needed); --automate-ui-scale then also sets
"UI Scale" every <ms> milliseconds while it is open, delivers the host's
messages a few at a time, leaves the window's size alone and sets a last value as
it closes the editor, as a busy validator does (the host's own pending messages
are delivered before an editor is freed). With --destroy-at-scan-end each host
call is preceded by an instance created on an empty preset cache and destroyed
near the moment its scan completes on the plug-in's message thread. Point HOME
at a scratch folder: the run writes presets
into the product's preset root there.
)";
} // namespace

// Reads the options, runs the stress and turns its outcome into the exit status: 0 when the report
// carries no error, 1 when it does, 2 when the command line is not understood. An option that is
// not given leaves its StressOptions field untouched, so the defaults quoted in the usage text are
// held there and both places must change together.
int main (int argc, char** argv)
{
    hosting::installCrashBacktrace();
    // JUCE sets up Xlib's threads and error handlers only for an application, which
    // a host showing an editor needs; the run presents itself as one without making one.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    // Declared after the hook above, so that JUCE finds it in place when it starts X, and kept to
    // the end of main(), so that the message thread's machinery outlives the run.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    hosting::StressOptions options;
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    // An option with a value uses two arguments: the increment at the bottom steps over the value.
    // The two plain switches leave through continue instead, so the argument behind them is still
    // read as an option. With "--seed 7 --editor", i goes from 1 to 3.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // An option at the very end gets an empty value, which reads as 0 and then meets the
        // option's clamp: a trailing --seconds gives 0.1.
        const juce::String value = i + 1 < argc ? juce::String (argv[i + 1]) : juce::String();

        if (arg == "--plugin")
            options.bundle = cwd.getChildFile (value);
        else if (arg == "--seconds")
            options.seconds = juce::jlimit (0.1, 3600.0, value.getDoubleValue());
        else if (arg == "--seed")
            options.seed = (juce::uint32) value.getLargeIntValue();
        else if (arg == "--plugin-id")
            options.pluginId = value;
        else if (arg == "--instances")
            options.backgroundInstances = juce::jlimit (0, 32, value.getIntValue());
        else if (arg == "--presets")
            options.presetFiles = juce::jlimit (0, 100000, value.getIntValue());
        else if (arg == "--automate-ui-scale")
            options.uiScaleAutomationMs = juce::jlimit (1, 10000, value.getIntValue());
        else if (arg == "--editor")
        {
            options.editor = true;
            continue;
        }
        else if (arg == "--destroy-at-scan-end")
        {
            options.destroyAtScanEnd = true;
            continue;
        }
        else
        {
            std::cerr << usage;
            return 2;
        }

        ++i;
    }

    // Still the default File only when --plugin never appeared; whether the path exists is not
    // checked here.
    if (options.bundle == juce::File())
    {
        std::cerr << usage;
        return 2;
    }

    // JUCE's LV2 host reads every bundle on the LV2 path; the run needs only ours.
    if (options.bundle.hasFileExtension ("lv2"))
        setenv ("LV2_PATH", options.bundle.getParentDirectory().getFullPathName().toRawUTF8(), 1);

    // LV2_PATH has to be set by now, before the search for plug-ins and before other threads run.
    // For /b/X.lv2 it is /b, so bundles beside ours are read too.
    const auto report = hosting::runStress (options);

    if (report.error.isNotEmpty())
    {
        std::cerr << "orvane-host-stress: " << report.error << "\n";
        return 1;
    }

    // The seed is printed so that the run's random choices can be asked for again with --seed; the
    // seconds are those after clamping.
    std::cout << "orvane-host-stress: " << report.operations << " host calls, " << report.instancesCreated << " instances, "
              << report.stateRestores << " state restores, " << report.editorsOpened << " editors opened, "
              << report.uiScaleAutomations << " UI scale automations, " << report.editorResizes << " editor resizes, "
              << report.scanEndDestructions << " destroyed at scan end in " << options.seconds << " s (seed " << options.seed
              << ")\n";
    return 0;
}
