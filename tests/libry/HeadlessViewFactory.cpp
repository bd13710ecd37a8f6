// The assistant engine without its window: the tests that play the window themselves
// link this in place of libry/ui.

#include <AssistantView.h>

namespace ry
{
AssistantViewFactory makeAssistantViewFactory()
{
    return {};
}
} // namespace ry
