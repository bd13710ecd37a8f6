#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** The HTML page a browser sign-in shows in its tab, with `message` escaped. It loads
    nothing from elsewhere but the embedded logo and icon. */
juce::String signInPage (const juce::String& message);

/** `text` with the HTML special characters &, <, > and " escaped, in one pass. */
juce::String escapeHtml (const juce::String& text);
} // namespace ry
