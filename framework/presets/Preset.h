#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <stdexcept>

class PresetHost;

/** One preset file of the library and what the library knows about it.

    Presets are created on the heap and shared (std::shared_ptr) between the
    manager's lists and the user interface. A Preset is not changed after
    construction, except that save() may move it to a ".orv" path.

    The preset file is a JSON object: "preset_version" ("1.0.0"), "processor_state"
    (the processor's state object, holding "plugin_id"), "midi_mappings" and
    "creator" (author, author_url, category, subcategory, tags, description).
    The older format is the processor state object itself, marked by "pluginID". */
class Preset
{
public:
    /** The failure of a reader; what() is one of the reader's fixed texts:
        "not a valid preset file", "unsupported preset version",
        "missing processor state", "missing plug-in id field",
        "preset validation failed". */
    class ReadError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    /** Decides whether a read preset belongs to this product. */
    class Validator
    {
    public:
        virtual ~Validator() = default;
        virtual bool isValid (const Preset& preset) const = 0;
    };

    /** Accepts presets whose plug-in code equals the expected one or one of the
        product's earlier codes (case-sensitive). */
    class IdValidator : public Validator
    {
    public:
        explicit IdValidator (juce::String expected, juce::StringArray earlier = {})
            : expectedId (std::move (expected)), earlierIds (std::move (earlier))
        {
        }
        bool isValid (const Preset& preset) const override
        {
            return preset.pluginId == expectedId || earlierIds.contains (preset.pluginId);
        }

        juce::String expectedId;
        juce::StringArray earlierIds;
    };

    /** Content hashes of preset files and state objects. */
    class Hasher
    {
    public:
        virtual ~Hasher() = default;
        virtual juce::String hashFile (const juce::File& fileToHash) const = 0;
        virtual juce::String hashObject (const juce::var& object) const = 0;
    };

    /** XXH3-64 (seed 0) printed as lower-case hexadecimal without leading zeros. */
    class XxHasher : public Hasher
    {
    public:
        /** The whole byte content of a regular file; a missing file hashes as no bytes. */
        juce::String hashFile (const juce::File& fileToHash) const override;

        /** The hash of the object's canonical text (see canonicalText). */
        juce::String hashObject (const juce::var& object) const override;

        /** The object with its top-level properties in ascending order of
            juce::String::compare (nested objects keep their order), as one-line JSON. */
        static juce::String canonicalText (const juce::var& object);

        /** XXH3-64 of the bytes, printed as the library prints every hash. */
        static juce::String hashBytes (const void* data, size_t numBytes);
    };

    Preset (juce::File file, juce::String pluginId, juce::String author, juce::URL authorUrl, const juce::String& category,
            const juce::String& subcategory, const juce::StringArray& tags, juce::String description, juce::String hash,
            bool legacy, bool quiet);

    virtual ~Preset() = default;

    /** A new current-format preset for a state about to be saved; its hash is
        the state's. No validation. */
    static std::shared_ptr<Preset> create (juce::File file, juce::String pluginId, juce::String author, juce::URL authorUrl,
                                           const juce::String& category, const juce::String& subcategory,
                                           const juce::StringArray& tags, juce::String description,
                                           const juce::var& processorState, const Hasher& hasher, bool quiet);

    /** Reads a current-format preset file. Throws ReadError. Any thread. */
    static std::shared_ptr<Preset> readFromFile (const juce::File& file, const Hasher& hasher, const Validator* validator,
                                                 bool quiet);

    /** Reads an older-format preset file. Throws ReadError. Any thread. */
    static std::shared_ptr<Preset> readFromLegacyFile (const juce::File& file, const Hasher& hasher, const Validator* validator,
                                                       bool quiet);

    /** Writes the preset file with the given state and MIDI mappings: to a
        temporary sibling first, then renamed over the target, so an existing
        preset is never left half-written. A path without the ".orv" extension
        (any letter case) is given it, and a missing folder is created. Returns
        false when the file could not be written, in which case any earlier
        file at the path is unchanged. */
    virtual bool save (const juce::var& processorState, const juce::var& midiMappings);

    /** Reads the file again and applies its state to the processor. Nothing is
        applied (and false returned) when the file has gone, or no longer reads as
        a preset of this kind with the same plug-in code, or fails the validator
        when one is given. The caller holds the processor's state lock. */
    virtual bool applyTo (PresetHost& processor, bool skipExcluded, const Validator* validator = nullptr);

    virtual juce::String getVersion() const { return "1.0.0"; }

    /** The parsed file content that applyTo would apply, after the checks it
        makes; nothing when the file no longer passes them. */
    std::optional<juce::var> readVerifiedContent (const Validator* validator) const;

    /** The file name without its extension. */
    juce::String getName() const { return file.getFileNameWithoutExtension(); }
    const juce::File& getFile() const noexcept { return file; }

    /** "http://" in front of a trimmed address that does not start with "http". */
    static juce::URL normaliseAuthorUrl (const juce::String& text);

    juce::File file;
    juce::String pluginId;
    juce::String author;
    juce::URL authorUrl;
    juce::String category;
    juce::String subcategory;
    juce::StringArray tags;
    juce::String description;
    juce::String hash;
    bool legacy = false;
    bool quiet = false;

private:
    JUCE_LEAK_DETECTOR (Preset)
};
