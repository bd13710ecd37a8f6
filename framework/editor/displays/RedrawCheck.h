#pragma once

#include <core/meters/DisplayChannelMutableBase.h>

#include <vector>

/** What a meter display's tick asks before it draws again: has any of its channels
    been written since the last tick, or did something it shows change (a setting, its
    sources, its colours, its place)? A display that draws only then leaves a page with
    nothing new undrawn, which in OpenGL mode is a whole frame saved.

    Message thread; the owner guards it and its source list with its display lock. */
class RedrawCheck
{
public:
    /** Something the display shows changed: the next takeChange answers true. */
    void markChanged() noexcept { changed = true; }

    /** True when a channel was written since the last call (its write index or newest
        entry moved), the source list changed size, or markChanged was called; records
        what it saw and clears the mark.
        Allocates only when the number of sources grows. */
    bool takeChange (const std::vector<DisplayChannelMutableBase*>& sources);

private:
    struct Seen
    {
        int writeIndex = -1;
        MinMaxEntry newest;
    };
    std::vector<Seen> seen;
    bool changed = true;
};
