#pragma once

#include <juce_core/juce_core.h>

/** The library's data folder: "RY" in the user's application-data folder
    ($XDG_CONFIG_HOME when set to an absolute path, else ~/.config). Only builds the
    path; the session writer creates the folder, owner-only. */
struct RyDataDirectory
{
    static juce::File get();
};
