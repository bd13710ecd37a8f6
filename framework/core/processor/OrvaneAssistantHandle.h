#pragma once

#include <juce_core/juce_core.h>

/** What the processor would hold of an assistant attached to it. No product
    receives one, so every caller checks for null. */
class OrvaneAssistantHandle
{
public:
    virtual ~OrvaneAssistantHandle() = default;

    /** A parameter (by display name) or preset (by name) changed. */
    virtual void settingsChanged (const juce::String& what) = 0;
    virtual bool isAssistantVisible() const = 0;
    virtual void setAssistantVisible (bool shouldBeVisible) = 0;
};
