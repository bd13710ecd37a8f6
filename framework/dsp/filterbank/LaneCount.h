#pragma once

#include <type_traits>

/** Runs body with the number of lanes an engine's sample loop needs, as a compile-time
    constant: one lane for mono, two for stereo, maxLanes for anything wider.

    An engine holds maxLanes lanes so that one build serves every bus layout, but lanes past
    the prepared channels only ever carry silence. A loop whose lane count the compiler knows
    leaves them out altogether and keeps its per-lane arrays in registers; widening a mono
    or stereo loop to a run-time count would cost the same as running every lane.

    body is called once with a std::integral_constant<int, L>; read the count as
    decltype (lanes)::value. preparedChannels is the channel count the engine was prepared
    for, never the count of one block, so that the loop (and its rounding) does not change
    between blocks. Audio thread; allocates nothing. */
template <int maxLanes, typename Body> void withLaneCount (int preparedChannels, Body&& body)
{
    static_assert (maxLanes >= 1);

    if (preparedChannels <= 1)
        body (std::integral_constant<int, 1> {});
    else if constexpr (maxLanes >= 2)
    {
        if (preparedChannels == 2)
            body (std::integral_constant<int, 2> {});
        else
            body (std::integral_constant<int, maxLanes> {});
    }
    else
        body (std::integral_constant<int, 1> {});
}
