#pragma once

/** Parameter identifiers of the saturator, as hosts and saved states know them. */
namespace FervidaIds
{
inline constexpr const char* gainLock = "gainlock";
inline constexpr const char* clipperDriveActive = "clipperdriveactive";
inline constexpr const char* clipperDrive = "clipperdrive2";
inline constexpr const char* clipperShapeActive = "clippershapeactive";
inline constexpr const char* clipperShape = "softclip";
inline constexpr const char* clipperDetailActive = "clipperdetailactive";
inline constexpr const char* detail = "detail";
inline constexpr const char* symmetry = "symmetry";
inline constexpr const char* symmetryActive = "symmetryactive";
inline constexpr const char* ceiling = "ceiling";
inline constexpr const char* ceilingActive = "ceilingactive";
inline constexpr const char* antiAliasing = "antialiasing";
inline constexpr const char* hardLimit = "hardlimit";
inline constexpr const char* meterTypeSelect = "metertypeselect";

// Identifiers of older versions, read when a saved state holds them.
inline constexpr const char* legacyClipperDrive = "clipperdrive";
} // namespace FervidaIds
