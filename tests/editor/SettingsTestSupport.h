#pragma once

#include <gui/UrlLauncher.h>

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Records what the launcher would have started, one argument vector per entry
    joined by "|", instead of starting it. */
struct RecordedLaunches
{
    RecordedLaunches()
    {
        UrlLauncher::setOpenerForTesting ([this] (const juce::StringArray& args) { launches.add (args.joinIntoString ("|")); });
    }
    ~RecordedLaunches() { UrlLauncher::setOpenerForTesting ({}); }
    juce::StringArray launches;
};

/** The update check of processors made in its lifetime goes to the given server. */
struct ScopedUpdateServer
{
    explicit ScopedUpdateServer (const juce::URL& url) { setenv ("ORVANE_UPDATE_URL", url.toString (false).toRawUTF8(), 1); }
    ~ScopedUpdateServer() { setenv ("ORVANE_UPDATE_URL", "http://127.0.0.1:9/pluginVersion.php", 1); }
};
