#pragma once

#include "presets/PresetLibraryAlgorithms.h"
#include "presets/PresetRootFiles.h"

#include <cstddef>
#include <cstdint>

/** Hands one arbitrary input to the readers of untrusted preset-root files: the
    first byte picks the reader, the rest is the file's content. Shared by the
    fuzz target and the regression test that replays its findings. */
inline void readPresetFuzzInput (const std::uint8_t* data, std::size_t size, const juce::File& scratchFolder)
{
    if (size == 0)
        return;

    const auto selector = data[0] % 4;
    const auto* content = data + 1;
    const auto contentSize = std::min<std::size_t> (size - 1, 1 << 20);
    // Text reaches the readers the way a file's content does.
    const auto text = SafeText::decodeUtf8 (content, contentSize);

    switch (selector)
    {
    case 0: // a preset file in either format
    {
        const auto file = scratchFolder.getChildFile ("input.orv");
        file.replaceWithData (content, contentSize);
        Preset::XxHasher hasher;
        const Preset::IdValidator validator ("atv8");

        if (auto preset = PresetRootFiles::readAnyPreset (file, hasher, &validator, &validator, false))
        {
            preset->readVerifiedContent (&validator);
            const PresetList list { preset };
            PresetLibrary::filterPresets (list, {}, {}, scratchFolder);
        }

        PresetRootFiles::readAnyPreset (file, hasher, nullptr, nullptr, true);
        break;
    }

    case 1: // ".cache"
    {
        if (auto cache = PresetRootFiles::parseCacheText (text, scratchFolder))
        {
            PresetLibrary::PresetFilters filters;
            filters.phrase = "a";
            auto outcome = PresetLibrary::filterPresets (cache->presets, filters, {}, scratchFolder);
            PresetLibrary::sortResults (outcome.results, {}, {}, scratchFolder);
            PresetLibrary::buildMenuLists (cache->presets, outcome.results, {}, {}, scratchFolder);
            PresetRootFiles::makeCacheText (cache->presets, cache->rootHash, scratchFolder);
        }

        break;
    }

    case 2: // "preset_filters"
        PresetLibrary::PresetFilters::fromJson (text).toJson();
        break;

    default: // ".favorites" and ".featured"
    {
        const auto file = scratchFolder.getChildFile (".favorites");
        file.replaceWithData (content, contentSize);
        PresetRootFiles::makeFavoritesText (PresetRootFiles::readFavorites (scratchFolder));
        break;
    }
    }
}
