/*
 * Reads the environment on each call, so nothing is cached; a relative XDG_CONFIG_HOME falls
 * through to JUCE's own folder.
 */
#include "RyDataDirectory.h"

#include <cstdlib>

juce::File RyDataDirectory::get()
{
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && juce::File::isAbsolutePath (xdg))
        return juce::File (xdg).getChildFile ("RY");

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("RY");
}
