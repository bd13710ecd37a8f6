#pragma once

#include "AssistantWindow.h"
#include "SharedLookAndFeel.h"

#include <AssistantView.h>

namespace ry
{
/** The assistant server's view: its window, built over the library's shared
    look-and-feel, which outlives the window. Message thread only. */
class AssistantWindowView : public AssistantView
{
public:
    AssistantWindowView (RyAssistantServer& server, std::function<void()> onClose);
    ~AssistantWindowView() override;

    void showView (bool shouldBeVisible) override;
    void placeView (int x, int y, int width, int height) override;

    AssistantWindow& getWindow() { return *window; }

private:
    juce::SharedResourcePointer<SharedLookAndFeel> lookAndFeel;
    std::unique_ptr<AssistantWindow> window;
};
} // namespace ry
