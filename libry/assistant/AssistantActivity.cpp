/*
 * Announces only real changes: entering twice or leaving an absent object stays silent.
 */
#include "AssistantActivity.h"

namespace ry
{
void AssistantActivity::enter (void* object)
{
    if (objects.insert (object).second)
        changed();
}

void AssistantActivity::leave (void* object)
{
    if (objects.erase (object) > 0)
        changed();
}
} // namespace ry
