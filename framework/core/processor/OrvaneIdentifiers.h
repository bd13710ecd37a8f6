#pragma once

#include "core/parameters/LevelParameterIds.h"

/** The words of our files, states and messages. They are plain constants, so they
    exist from the moment the plug-in is loaded and may be read from any thread.
    Comparisons are exact and case-sensitive; receivers ignore texts they don't know. */
namespace OrvaneIds
{
// Preset file and preset cache keys.
inline constexpr const char* presetVersion = "preset_version";
inline constexpr const char* processorState = "processor_state";
inline constexpr const char* midiMappings = "midi_mappings";
inline constexpr const char* creator = "creator";
inline constexpr const char* author = "author";
inline constexpr const char* authorUrl = "author_url";
inline constexpr const char* category = "category";
inline constexpr const char* subcategory = "subcategory";
inline constexpr const char* tags = "tags";
inline constexpr const char* description = "description";
inline constexpr const char* path = "path";
inline constexpr const char* hash = "hash";
inline constexpr const char* legacy = "_legacy_";

// Processor state keys.
inline constexpr const char* pluginId = "plugin_id";
inline constexpr const char* pluginVersion = "plugin_version";
inline constexpr const char* legacyPluginId = "pluginID";
inline constexpr const char* presetName = "preset_name";
/** Written with "preset_name" when the settings differ from that preset. */
inline constexpr const char* presetModified = "preset_modified";

// Base parameter identifiers. "meters" is an older setting with no parameter of
// its own; older states' values under it go to "useOGL".
inline constexpr const char* active = "active";
inline constexpr const char* useOpenGL = "useOGL";
inline constexpr const char* showMeters = "showmeters";
inline constexpr const char* meterBrightness = "meterbrightness";
inline constexpr const char* colourScheme = "colorscheme";
inline constexpr const char* uiScale = "uiscale";
inline constexpr const char* legacyMeters = "meters";

// Parameters every product creates itself, under the same word.
inline constexpr const char* drawCurve = "drawcurve";
inline constexpr const char* delta = "delta";

// The filter-bank layer's parameters; the band ones are followed by the band index
// counted from 0.
inline constexpr const char* bandCount = "numfilters";
inline constexpr const char* bandCentrePrefix = "bandcenterfreq";
inline constexpr const char* bandSoloPrefix = "bandsolo";

// Action messages the processor sends on its own broadcaster.
inline constexpr const char* processorStateRestored = "processor_state_restored";
inline constexpr const char* assistantVisibilityChanged = "assistant_visibility_changed";

// Band changes the filter-bank layer posts from the audio thread to itself.
inline constexpr const char* filterBankChangeMessage = "filterBankChangeAudioProcessor";
inline constexpr const char* numFiltersChangedMessage = "numFiltersChangedAudioProcessor";

// Messages to the preset manager after a host restore, in this order.
inline constexpr const char* refreshPreset = "refresh_preset";
inline constexpr const char* resetSlots = "reset_slots";
} // namespace OrvaneIds
