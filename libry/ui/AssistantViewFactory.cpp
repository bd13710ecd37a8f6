#include "AssistantWindowView.h"

namespace ry
{
AssistantViewFactory makeAssistantViewFactory()
{
    return [] (RyAssistantServer& server, std::function<void()> onClose) -> std::unique_ptr<AssistantView> {
        // Without an X display there is no window to build; the server keeps its state.
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
            || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            return nullptr;

        return std::make_unique<AssistantWindowView> (server, std::move (onClose));
    };
}
} // namespace ry
