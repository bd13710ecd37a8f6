#pragma once

#include <functional>
#include <unordered_set>

namespace ry
{
/** The model objects (conversations, rounds) with a request in flight, behind the
    window's busy state. Tells its owner when the set changes from empty to not or back,
    or gains or loses a member. Message thread. */
class AssistantActivity
{
public:
    explicit AssistantActivity (std::function<void()> onChanged) : changed (std::move (onChanged)) {}

    /** Adds the object; tells of the change when it was not in the set. */
    void enter (void* object);
    /** Removes the object; tells of the change when it was in the set. */
    void leave (void* object);
    bool isBusy() const noexcept { return ! objects.empty(); }
    /** Forgets every object without telling anyone: the owner is going. */
    void clear() noexcept { objects.clear(); }

private:
    std::function<void()> changed;
    std::unordered_set<void*> objects;
};
} // namespace ry
