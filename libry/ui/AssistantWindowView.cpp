/*
 * Forwards the view interface to an AssistantWindow and destroys that window while the
 * look-and-feel it uses still exists.
 */
#include "AssistantWindowView.h"

namespace ry
{
AssistantWindowView::AssistantWindowView (RyAssistantServer& server, std::function<void()> onClose)
    : window (std::make_unique<AssistantWindow> (server, lookAndFeel->lookAndFeel, std::move (onClose)))
{
}

AssistantWindowView::~AssistantWindowView()
{
    window.reset();
}

void AssistantWindowView::showView (bool shouldBeVisible)
{
    window->setVisible (shouldBeVisible);

    // Also asks for keyboard focus, unlike the raise in ForegroundAlwaysOnTop.
    if (shouldBeVisible)
        window->toFront (true);
}

void AssistantWindowView::placeView (int x, int y, int width, int height)
{
    window->setBounds (x, y, width, height);
}
} // namespace ry
