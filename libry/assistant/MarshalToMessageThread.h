#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace ry
{
/** Runs `call` on the message thread: at once when the caller is already there or no
    message manager exists, else posted holding only a weak reference to `object`
    (nothing runs once it is gone; a running call keeps it alive until it ends). The
    caller returns before a posted call runs. `label` names the call for debugging. */
template <typename T> void marshalToMessageThread (T& object, const char* label, std::function<void()> call)
{
    juce::ignoreUnused (label);
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        call();
        return;
    }

    std::weak_ptr<T> weak = object.weak_from_this();
    juce::MessageManager::callAsync ([weak, call = std::move (call)] {
        if (auto strong = weak.lock())
            call();
    });
}
} // namespace ry
