#pragma once

#include "presets/PresetRootFiles.h"

/** A preset root of realistic preset files for the library benchmarks, written
    into a fresh temporary folder and deleted again: 10,000 presets in twenty
    banks and one directly in the root (the library's "All (10001)"), each with
    a 140-parameter processor state, creator metadata and a few tags. Nothing of
    it is committed; every run generates it. */
class PresetFixtureLibrary
{
public:
    static constexpr int numPresets = 10001;
    static constexpr const char* pluginId = "atv8";

    PresetFixtureLibrary();
    ~PresetFixtureLibrary();

    /** Writes ".cache" for the current files, as a finished scan leaves it. */
    void writeCache() const;

    /** Writes count preset files of pluginIdToWrite into folder, numbered from first
        ("Preset <n>.orv"), as a user copying a pack into the library would. */
    static void writePresetFiles (const juce::File& folder, int first, int count, const juce::String& pluginIdToWrite);

    /** The same library as in-memory presets (no files needed), rooted at root. */
    static PresetList makePresets (const juce::File& root, int count);

    const juce::File root;
};
