#pragma once

#include "Session.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace ry
{
/** What one browser sign-in ended with: a session, a cancellation, or an error text. */
struct SignInOutcome
{
    std::shared_ptr<Session> session;
    juce::String error;
    bool cancelled = false;
};
} // namespace ry
