#include <AssistantView.h>

namespace ry
{
AssistantViewFactory makeAssistantViewFactory()
{
    return {};
}
} // namespace ry
