#pragma once

/** The identifiers of the level parameters, shared by the products that create them
    under these words, and of the output level's automatic mode, shared by the products
    that offer it. Part of OrvaneIds, which includes them; kept beside the level
    parameters that create them. */
namespace OrvaneIds
{
inline constexpr const char* inputLevel = "inputlevel2";
inline constexpr const char* outputLevel = "outputlevel2";
inline constexpr const char* outputLevelCompensation = "outlevelcomp";
inline constexpr const char* outputControlSelect = "outcontrolselector";
}
