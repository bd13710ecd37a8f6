#pragma once

#include <cstddef>
#include <type_traits>

/** The index of a meter channel a product names in its display-channel enum: a group of
    channels (one per audio channel or per band) is named by its first index, and
    channel or band offset of it lies offset places further. Products pass these, never
    bare integers, to getDisplayChannel. */
template <typename ChannelName> constexpr int displayChannelIndex (ChannelName first, int offset = 0) noexcept
{
    static_assert (std::is_enum_v<ChannelName>, "display channels are named by an enum");
    return static_cast<int> (first) + offset;
}

/** A run of a product's meter channels in its table: the name of the run's first index,
    where its channels (or their owners) lie, and how many there are. */
template <typename ChannelName, typename Element> struct DisplayChannelRun
{
    ChannelName first;
    Element* elements;
    int count;
};

/** The element of the run that index falls in, or null when it falls in none. Any thread. */
template <typename ChannelName, typename Element, std::size_t numRuns>
Element* findDisplayChannel (const DisplayChannelRun<ChannelName, Element> (&runs)[numRuns], int index) noexcept
{
    for (const auto& run : runs)
    {
        const auto first = displayChannelIndex (run.first);
        if (index >= first && index < first + run.count)
            return run.elements + (index - first);
    }
    return nullptr;
}
