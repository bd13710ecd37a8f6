#pragma once

#include <functional>
#include <memory>

namespace ry
{
class RyAssistantServer;

/** What the assistant server needs of its window: the engine shows, hides and
    places it, and knows nothing else of it. Built by the factory the server is given,
    on the message thread, the first time the host asks for the window's visibility;
    destroyed with the server, on the message thread. */
class AssistantView
{
public:
    virtual ~AssistantView() = default;

    virtual void showView (bool shouldBeVisible) = 0;
    virtual void placeView (int x, int y, int width, int height) = 0;
};

/** Builds the view of a server; `onClose` asks the server to hide it. An empty
    factory, or one that returns null, leaves the server without a window (it keeps
    the visibility state and the notifications all the same). */
using AssistantViewFactory =
    std::function<std::unique_ptr<AssistantView> (RyAssistantServer& server, std::function<void()> onClose)>;

/** The factory of the library as it is linked: libry's window (libry/ui) in the
    shared library, none in a headless test. Defined by whatever composes the library,
    never by the engine. */
AssistantViewFactory makeAssistantViewFactory();
} // namespace ry
