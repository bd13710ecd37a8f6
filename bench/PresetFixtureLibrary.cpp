/*
 * Generates the benchmark preset library in two forms, as JSON files on disk and as in-memory
 * Preset objects. Everything about a preset follows from its index by modulo arithmetic, so
 * repeated runs produce the same library. The constructor fills the temporary root and the
 * destructor removes it, while writePresetFiles and makePresets are static and work on whatever
 * folder the caller passes. writeCache reads the files back, so it describes the root as it stands
 * at that moment.
 */
#include "PresetFixtureLibrary.h"
#include "support/PrivateTemporary.h"

#include "presets/VarHelpers.h"

namespace
{
const juce::StringArray categories { "Bass", "Lead", "Pad", "Drums", "Master", "Vocal", "FX" };
const juce::StringArray authors { "Anna", "Bob", "Chen", "Dora", "Emil", "" };
const juce::StringArray tagWords { "warm", "wide", "narrow", "punchy", "soft", "bright", "dark", "vintage" };

// Spreads presets over the banks round-robin: 45 becomes "Bank 5/Preset 45.orv". A makePresets
// call for fewer than numPresets never reaches the root-level case.
juce::File fileOf (const juce::File& root, int i)
{
    // The last preset lies directly in the root: a library always has a few of those.
    if (i == PresetFixtureLibrary::numPresets - 1)
        return root.getChildFile ("Init.orv");

    return root.getChildFile ("Bank " + juce::String (i % 20)).getChildFile ("Preset " + juce::String (i) + ".orv");
}

// The two indices step at different rates, which varies the pairs, but they can coincide: preset 1
// gets "wide" twice.
juce::StringArray tagsOf (int i)
{
    return { tagWords[i % tagWords.size()], tagWords[(i / 3 + 1) % tagWords.size()] };
}

juce::String presetText (int i, const juce::String& pluginId = PresetFixtureLibrary::pluginId)
{
    juce::var state (new juce::DynamicObject());
    setVarProperty (state, "plugin_id", pluginId);
    setVarProperty (state, "plugin_version", "1.15.6");

    // Values stay within 0 to 96/97, inside a normalised range; preset 1, param70 gives 101 % 97 =
    // 4, so 4/97.
    for (int p = 0; p < 140; ++p)
        setVarProperty (state, "param" + juce::String (p), (i * 31 + p) % 97 / 97.0);

    juce::var creator (new juce::DynamicObject());
    setVarProperty (creator, "author", authors[i % authors.size()]);
    setVarProperty (creator, "author_url", "https://example.com");
    setVarProperty (creator, "category", categories[i % categories.size()]);
    setVarProperty (creator, "subcategory", "");
    juce::Array<juce::var> tags;
    for (const auto& tag : tagsOf (i))
        tags.add (tag);
    setVarProperty (creator, "tags", tags);
    setVarProperty (creator, "description", "Preset number " + juce::String (i) + " for the benchmark library");

    juce::var content (new juce::DynamicObject());
    setVarProperty (content, "preset_version", "1.0.0");
    setVarProperty (content, "processor_state", state);
    setVarProperty (content, "midi_mappings", juce::var());
    setVarProperty (content, "creator", creator);
    return juce::JSON::toString (content);
}
}

PresetFixtureLibrary::PresetFixtureLibrary() : root (PrivateTemporary::makeFolder ("orvane-preset-fixture"))
{
    for (int i = 0; i < numPresets; ++i)
    {
        const auto file = fileOf (root, i);
        // Banks are created on first use, since writing a file does not create its parent folder.
        file.getParentDirectory().createDirectory();
        file.replaceWithText (presetText (i));
    }
}

PresetFixtureLibrary::~PresetFixtureLibrary()
{
    root.deleteRecursively();
}

void PresetFixtureLibrary::writeCache() const
{
    const Preset::XxHasher hasher;
    PresetList presets;

    for (const auto& f : PresetRootFiles::listPresetFiles (root))
        presets.push_back (PresetRootFiles::readAnyPreset (f.file, hasher, nullptr, nullptr, false));

    root.getChildFile (".cache").replaceWithText (
        PresetRootFiles::makeCacheText (presets, PresetRootFiles::computeRootHash (root), root));
}

// Puts consecutive numbers flat into one folder, unlike fileOf: first 1500 and count 500 give
// presets 1500 to 1999. Files of the same name are overwritten.
void PresetFixtureLibrary::writePresetFiles (const juce::File& folder, int first, int count, const juce::String& pluginIdToWrite)
{
    folder.createDirectory();
    for (int i = first; i < first + count; ++i)
        folder.getChildFile ("Preset " + juce::String (i) + ".orv").replaceWithText (presetText (i, pluginIdToWrite));
}

PresetList PresetFixtureLibrary::makePresets (const juce::File& presetRoot, int count)
{
    PresetList presets;
    presets.reserve ((size_t) count);

    // Metadata must match presetText for the same index. The hash is not computed from content:
    // multiplying the index keeps it distinct per preset (2 gives "3dde"), which matters where
    // favourites are keyed by hash, and the cast comes first so the product cannot overflow int.
    for (int i = 0; i < count; ++i)
        presets.push_back (std::make_shared<Preset> (fileOf (presetRoot, i), pluginId, authors[i % authors.size()], juce::URL(),
                                                     categories[i % categories.size()], "", tagsOf (i),
                                                     "Preset number " + juce::String (i) + " for the benchmark library",
                                                     juce::String::toHexString ((juce::int64) i * 7919), false, false));

    return presets;
}
