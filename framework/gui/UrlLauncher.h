#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/** The one way the editors open links, folders and documents with the system.

    Links often come from third-party content (preset files), so they are checked
    before anything runs: only http and https addresses with a host (and mailto
    addresses where the caller allows them) are opened. The opener is started with
    an argument vector, never through a shell, detached from the plug-in's process
    and without its open file descriptors. Anything else is ignored.

    Message thread. */
namespace UrlLauncher
{
/** Whether the text is an address the launcher would open. */
bool isAllowedUrl (const juce::String& url, bool allowMailto = false);

/** Opens an http/https address (or mailto when allowed) in the default browser or
    mail program. Returns false, doing nothing, for anything else. */
bool openUrl (const juce::String& url, bool allowMailto = false);

/** Opens an existing folder or document, given by absolute path, with the system's
    default application. Returns false, doing nothing, for anything else. */
bool openFile (const juce::File& fileOrFolder);

/** Replaces how the launcher starts the opener: the function receives the argument
    vector (program first). Tests install one; an empty function restores the system's. */
void setOpenerForTesting (std::function<void (const juce::StringArray&)> opener);
} // namespace UrlLauncher
