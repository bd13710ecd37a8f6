#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** The only way the assistant window opens anything outside itself. Addresses come
    from the library's own settings, never from the service's text; each is checked
    and handed to the desktop's opener as one argument (no shell). */
namespace AddressLauncher
{
/** True for an absolute https address with a host and no control characters. */
bool isOpenableWebAddress (const juce::String& address);

/** Opens an https address in the default browser; false when refused or not started. */
bool openWebPage (const juce::String& address);

/** Opens an existing local file with the desktop's default application. */
bool openLocalFile (const juce::File& file);
} // namespace AddressLauncher
} // namespace ry
