#pragma once

/** Identifiers of the transient shaper's own parameters and messages. Saved states and
    presets store values under these words, so they never change; a parameter redefined
    later gets a new identifier and the old one is imported. */
namespace PercivoIds
{
inline constexpr const char* mix = "mix";
inline constexpr const char* page = "page";
inline constexpr const char* spreadMeters = "gainreductionspreadmeters";
inline constexpr const char* emphasisActive = "transientemphasisactive";
inline constexpr const char* emphasis = "transientemphasis2";
inline constexpr const char* adaptiveTransientActive = "adaptivetransientactive";
inline constexpr const char* adaptiveTransient = "adaptivetransient";
inline constexpr const char* transientLength = "transientlength";
inline constexpr const char* adaptiveLengthActive = "adaptivelengthactive";
inline constexpr const char* adaptiveLength = "adaptivelength2";
inline constexpr const char* bandTransientActive = "bandtransactive";
/** Followed by the band number counted from 1. */
inline constexpr const char* bandTransientPrefix = "bandtransemph2-";

// Older identifiers, read from older states only.
inline constexpr const char* legacyEmphasis = "transientemphasis";
/** Followed by the band index counted from 0. */
inline constexpr const char* legacyBandTransientPrefix = "bandtransemph";
inline constexpr const char* legacyAdaptiveLength = "adaptivelength";
} // namespace PercivoIds
