// Offline render: hosts a built plug-in (VST3 or LV2) as a DAW would, renders an
// audio file through it and prints what a mastering engineer checks.
#include "ExitGuard.h"
#include "RenderJob.h"
#include "RenderOptions.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

namespace
{
int run (const RenderOptions& options)
{
    try
    {
        switch (options.mode)
        {
        case RenderOptions::Mode::help:
            std::cout << RenderOptions::getUsage();
            return 0;
        case RenderOptions::Mode::list:
            return RenderJob::listParameters (options);
        case RenderOptions::Mode::compare:
            return RenderJob::compare (options);
        case RenderOptions::Mode::render:
            return RenderJob::render (options);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "orvane-render: " << e.what() << "\n";
    }
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    // An offline render calls no one. The hosted plug-ins (in this process) read
    // their update check's addresses from these settings when they are made; an
    // address in a scheme no network library serves fails at once, before any
    // name look-up or connection, and the plug-in just reports the check failed.
    for (const char* setting : { "ORVANE_UPDATE_URL", "ORVANE_UPDATE_FALLBACK_URL" })
        ::setenv (setting, RenderJob::updateCheckOff, 1);

    // GLib's settings, which libraries a plug-in loads may read, would otherwise
    // write a cache into the home folder (~/.cache/dconf) during a render.
    ::setenv ("GSETTINGS_BACKEND", "memory", 0);

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    RenderOptions options;
    if (const auto error = options.parse (argc, argv); error.isNotEmpty())
    {
        std::cerr << "orvane-render: " << error << "\n(orvane-render --help lists the options)\n";
        return 2;
    }

    // From loading a plug-in to the last write, only the tool decides how it ends.
    ExitGuard::arm();
    const int status = run (options);
    ExitGuard::disarm();
    return status;
}
