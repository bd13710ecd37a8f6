#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** A round as the assistant keeps it on this side before the service has stored it. */
struct ClientRound
{
    enum class Role
    {
        unknown = 0,
        system = 1,
        user = 2,
        assistant = 3
    };

    juce::String id;
    juce::String parentRoundId;
    Role role = Role::unknown;
    juce::String prompt;
    juce::var settings;
    juce::String description;
};
} // namespace ry
