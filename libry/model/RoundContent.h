#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** What one round of a conversation says, as the assistant service stores it: the
    fields a posted round carries. The assistant engine's rounds add their state on
    top of it; the account client sends it as it stands. */
struct RoundContent
{
    /** The service's texts for these are in the assistant's role table. */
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
