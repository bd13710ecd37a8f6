#pragma once

/** The identifiers of the output level's automatic mode, shared by the products
    that offer it. Part of OrvaneIds, which includes them; kept beside the level
    parameters that create them. */
namespace OrvaneIds
{
inline constexpr const char* outputLevelCompensation = "outlevelcomp";
inline constexpr const char* outputControlSelect = "outcontrolselector";
}
