#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** Opens an address in the desktop's default browser through "xdg-open", run with an
    argument list (never through a shell). The environment variable RY_BROWSER_OPENER
    may name another program, run the same way with the address as its only argument.
    Returns false when the program could not be started. */
bool openInBrowser (const juce::String& address);
} // namespace ry
