#pragma once

#include <cstdint>

/** Set bits of a band mask. Plug-ins are built for every x86-64, without the POPCNT
    instruction, where std::popcount and __builtin_popcount become a call into libgcc on
    each use: the band masks are counted on the audio thread, every sample where gains
    move, so the count is the branch-free bit trick instead, a dozen inlined operations. */
constexpr int countSetBits (std::uint32_t bits) noexcept
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0fu;
    return (int) ((bits * 0x01010101u) >> 24);
}
