/*
 * Holds the words that link the parameters created in the parameter table with the pages that
 * refer to them. Apart from the two band prefixes, which get a band number appended, each constant
 * is a complete identifier. The constant's name is free to change, but its text is not, and the
 * two differ in several places.
 */
#pragma once

/** Identifiers of the limiter's own parameters and messages. Saved states and
    presets store values under these words, so they never change; a parameter
    redefined later gets a new identifier and the old one is imported. */
namespace AltivoIds
{
inline constexpr const char* truePeak = "truepeak";
inline constexpr const char* matchLevel = "matchlevel";
inline constexpr const char* page = "page";
inline constexpr const char* meterSelect = "meterselect";
inline constexpr const char* inputBandMeterEnable = "inputbandmeterenable";
inline constexpr const char* outputBandMeterEnable = "outputbandmeterenable";
inline constexpr const char* reductionBandMeterEnable = "gainreductionbandmeterenable";
inline constexpr const char* reductionSpreadMeters = "gainreductionspreadmeters";
inline constexpr const char* gainLock = "gainlock";
inline constexpr const char* gainActive = "gainactive";
inline constexpr const char* gain = "gain";
// The stored word says spectrum where the constant says gain. Matching the text to the name would
// cut the link to saved values.
inline constexpr const char* adaptiveGain = "adaptivespectrum";
inline constexpr const char* adaptiveGainActive = "adaptivespectrumactive";
// Must stay distinct from legacyCeiling, whose word "ceiling" still occurs in old states.
inline constexpr const char* ceiling = "ceiling2";
inline constexpr const char* dither = "dither";
inline constexpr const char* clipperDriveActive = "clipperdriveactive";
inline constexpr const char* clipperDrive = "clipperdrive";
inline constexpr const char* clipperShapeActive = "clippershapeactive";
inline constexpr const char* clipperShape = "softclip";
inline constexpr const char* speed = "speed";
inline constexpr const char* adaptiveSpeedActive = "adaptivespeedactive";
inline constexpr const char* adaptiveSpeed = "adaptivedynamics";
inline constexpr const char* transientEmphasisActive = "transientemphasisactive";
inline constexpr const char* transientEmphasis = "transientemphasis";
inline constexpr const char* adaptiveTransientActive = "adaptivetransientactive";
inline constexpr const char* adaptiveTransient = "adaptivetransient";
inline constexpr const char* bandTransientActive = "bandtransactive";
inline constexpr const char* eqActive = "eqactive";
inline constexpr const char* clipperDetailActive = "clipperdetailactive";
inline constexpr const char* detail = "detail";
// bandId appends the band index counted from zero, so the first band is "bandgain0". Changing a
// prefix would rename the parameter of every band at once.
inline constexpr const char* bandGainPrefix = "bandgain";
inline constexpr const char* bandTransientPrefix = "bandtransemph";

// Older identifiers whose values are imported from legacy states.
inline constexpr const char* legacyFilterBank = "filterbank";
// This word is taken for good: a new parameter using it would clash with the values old states
// hold under it.
inline constexpr const char* legacyCeiling = "ceiling";
inline constexpr const char* legacyInputLevel = "inputlevel";
inline constexpr const char* legacyOutputLevel = "outputlevel";
} // namespace AltivoIds
