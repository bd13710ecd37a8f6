#pragma once

/** Identifiers of the equaliser's own parameters and messages. Saved states and presets
    store values under these words, so they never change. Per-band identifiers are the
    prefix followed by the band index counted from 0. */
namespace TonalisIds
{
inline constexpr const char* inputLevel = "inputlevel";
inline constexpr const char* outputLevel = "outputlevel";
inline constexpr const char* gainRange = "gainRangeControl";
inline constexpr const char* inputMeterEnable = "inmeterenable";
inline constexpr const char* outputMeterEnable = "outmeterenable";
inline constexpr const char* matchActive = "matcheqactive";
inline constexpr const char* matchAmount = "matcheqamount";
inline constexpr const char* enableBandPrefix = "enableBand";
inline constexpr const char* bandGainPrefix = "scaledbandgain";

/** The older band gains in dB: never saved, only read from older states and hosts. */
inline constexpr const char* legacyBandGainPrefix = "bandgain";
} // namespace TonalisIds
