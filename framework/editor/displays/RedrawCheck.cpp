#include "RedrawCheck.h"

bool RedrawCheck::takeChange (const std::vector<DisplayChannelMutableBase*>& sources)
{
    auto any = changed || sources.size() != seen.size();
    changed = false;
    seen.resize (sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
    {
        Seen now;
        if (sources[i] != nullptr)
        {
            now.writeIndex = sources[i]->getWriteIndex();
            // The newest entry too: a writer that went exactly once round the ring
            // between two looks leaves the index where it was.
            now.newest = sources[i]->readEntry (now.writeIndex - 1);
        }
        auto& before = seen[i];
        any = any || now.writeIndex != before.writeIndex || now.newest.minimum != before.newest.minimum
              || now.newest.maximum != before.newest.maximum;
        before = now;
    }
    return any;
}
