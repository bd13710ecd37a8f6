#pragma once

namespace ry
{
/** Implemented by a host that wants to hear when the assistant window is shown or
    hidden. Called on the message thread. */
class AssistantVisibilityObserver
{
public:
    virtual ~AssistantVisibilityObserver() = default;

    virtual void assistantVisibilityChanged() = 0;
};
} // namespace ry
