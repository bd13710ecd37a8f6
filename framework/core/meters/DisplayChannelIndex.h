#pragma once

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
