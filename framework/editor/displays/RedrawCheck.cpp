#include "RedrawCheck.h"

bool RedrawCheck::takeChange (const std::vector<DisplayChannelMutableBase*>& sources)
{
    auto any = changed || sources.size() != lastWriteIndices.size();
    changed = false;
    lastWriteIndices.resize (sources.size(), -1);
    for (size_t i = 0; i < sources.size(); ++i)
    {
        const auto writeIndex = sources[i] != nullptr ? sources[i]->getWriteIndex() : -1;
        any = any || writeIndex != lastWriteIndices[i];
        lastWriteIndices[i] = writeIndex;
    }
    return any;
}
