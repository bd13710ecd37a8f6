/*
 * Reads preset files into Preset objects, writes them back as JSON and reads them again before
 * their state is applied. Both readers follow one path: parse the text, check the format's
 * required fields, hash the processor state, build the object, then ask the validator. The hash
 * covers only the state, so a preset from create and one read from a file with an equal state
 * carry the same hash. readVerifiedContent repeats the parse and the checks on the current file,
 * because it may have changed since the object was built.
 */
#include "presets/Preset.h"

#include "presets/CanonicalJson.h"
#include "presets/PresetFileAccess.h"
#include "presets/VarHelpers.h"

#include <xxhash.h>

#include <mutex>

namespace
{
juce::var readPresetJson (const juce::File& file)
{
    // A file that cannot be read as a regular file of sensible size reads as
    // empty text, which then fails as "not a valid preset file".
    const auto text = SafeFileAccess::readRegularFileText (file, PresetFileAccess::maxPresetFileBytes).value_or (juce::String());

    // Refused text gives a void var, as malformed JSON does below. Neither throws here; the format
    // checks turn the void value into a ReadError.
    if (! SafeText::isSafeToParseAsJson (text))
        return {};

    // Deliberately process-wide: JUCE's parser takes the process-wide string
    // pool's lock once per property name, and threads parsing side by side
    // (a scan reads on several) queue on that lock so badly that a scan becomes
    // slower than on one thread. One parse at a time keeps the lock
    // uncontended; reading, checking and hashing still run side by side.
    static std::mutex parseMutex;
    const std::lock_guard<std::mutex> lock (parseMutex);
    return juce::JSON::parse (text);
}

bool hasProperty (const juce::var& value, const char* name)
{
    // getDynamicObject gives null for void, text, numbers and arrays, so such a value simply
    // counts as lacking the property.
    auto* object = value.getDynamicObject();
    return object != nullptr && object->hasProperty (name);
}

juce::String formatHash (XXH64_hash_t value)
{
    // The cast only changes the type, not the bits. Leading zeros are dropped, so a value of 0xabc
    // prints as "abc" and the text can be shorter than 16 digits.
    return juce::String::toHexString ((juce::int64) value);
}

/** The reader's checks of the current format; returns the "processor_state". */
const juce::var& checkCurrentFormat (const juce::var& content)
{
    // An older-format file without "preset_version" also ends here, with the same message as
    // unreadable text.
    if (content.getDynamicObject() == nullptr || ! hasProperty (content, "preset_version"))
        throw Preset::ReadError ("not a valid preset file");

    // The match is exact: "1.0" and "1.0.1" are both refused.
    if (getVarProperty (content, "preset_version", "unknown").toString() != "1.0.0")
        throw Preset::ReadError ("unsupported preset version");

    if (! hasProperty (content, "processor_state"))
        throw Preset::ReadError ("missing processor state");

    // This refers to a value held inside content, so the caller must keep content alive for as
    // long as it uses the returned state.
    const auto& state = content.getDynamicObject()->getProperty ("processor_state");

    // A "processor_state" that is present but not an object, such as null, is reported as a
    // missing plug-in id, not as a missing state.
    if (state.getDynamicObject() == nullptr || ! hasProperty (state, "plugin_id"))
        throw Preset::ReadError ("missing plug-in id field");

    return state;
}

// The older format has no version field to compare, and the whole content serves as the state, so
// "pluginID" is looked up at the top level.
void checkLegacyFormat (const juce::var& content)
{
    if (content.getDynamicObject() == nullptr)
        throw Preset::ReadError ("not a valid preset file");

    if (! hasProperty (content, "pluginID"))
        throw Preset::ReadError ("missing plug-in id field");
}
}

//==============================================================================
juce::String Preset::XxHasher::hashBytes (const void* data, size_t numBytes)
{
    return formatHash (XXH3_64bits (data, numBytes));
}

juce::String Preset::XxHasher::hashFile (const juce::File& fileToHash) const
{
    // A missing file or a directory gets the same hash as an empty file, so the result alone
    // cannot tell them apart.
    if (! SafeFileAccess::isRegularFile (fileToHash))
        return hashBytes (nullptr, 0);

    // The state needs stricter alignment than plain new guarantees, so it comes from the library's
    // own allocator and must go back through XXH3_freeState.
    std::unique_ptr<XXH3_state_t, decltype (&XXH3_freeState)> state (XXH3_createState(), &XXH3_freeState);

    if (state == nullptr)
        throw std::bad_alloc();

    // Reset must come before the first update. It selects seed 0, so hashing in blocks gives the
    // same value as hashBytes over the whole content.
    XXH3_64bits_reset (state.get());
    juce::FileInputStream in (fileToHash);
    char buffer[16384];

    // A file of 40000 bytes is fed in as 16384, 16384 and 7232 bytes. If the stream did not open,
    // the loop is skipped and the digest is that of no bytes.
    while (in.openedOk() && ! in.isExhausted())
    {
        const auto numRead = in.read (buffer, (int) sizeof (buffer));

        // A failed read must end the loop: the stream might never report exhaustion, and a
        // negative count would become a huge size in the cast below.
        if (numRead <= 0)
            break;

        XXH3_64bits_update (state.get(), buffer, (size_t) numRead);
    }

    return formatHash (XXH3_64bits_digest (state.get()));
}

juce::String Preset::XxHasher::canonicalText (const juce::var& object)
{
    return CanonicalJson::sortedObjectText (object);
}

// Reordering the top-level properties leaves the hash unchanged, while reordering those of a
// nested object changes it.
juce::String Preset::XxHasher::hashObject (const juce::var& object) const
{
    const auto text = canonicalText (object);
    // The byte count leaves out the terminating null, so only the text itself is hashed.
    return hashBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

//==============================================================================
Preset::Preset (juce::File presetFile, juce::String id, juce::String authorName, juce::URL url, const juce::String& categoryText,
                const juce::String& subcategoryText, const juce::StringArray& tagTexts, juce::String descriptionText,
                juce::String contentHash, bool isLegacy, bool isQuiet)
    : file (std::move (presetFile)), pluginId (std::move (id)), author (std::move (authorName)), authorUrl (std::move (url)),
      category (capitaliseWords (categoryText)), subcategory (capitaliseWords (subcategoryText)),
      description (std::move (descriptionText)), hash (std::move (contentHash)), legacy (isLegacy), quiet (isQuiet)
{
    // Tags get the same capitalisation as category and subcategory, whichever way the preset is
    // built, and save writes these adjusted texts.
    for (const auto& tag : tagTexts)
        tags.add (capitaliseWords (tag));
}

juce::URL Preset::normaliseAuthorUrl (const juce::String& text)
{
    auto address = text.trim();

    if (! address.startsWith ("http"))
        address = "http://" + address;

    return juce::URL (address);
}

std::shared_ptr<Preset> Preset::create (juce::File presetFile, juce::String id, juce::String authorName, juce::URL url,
                                        const juce::String& categoryText, const juce::String& subcategoryText,
                                        const juce::StringArray& tagTexts, juce::String descriptionText,
                                        const juce::var& processorState, const Hasher& hasher, bool isQuiet)
{
    // The state is hashed but not stored. Pass the same state to save, which does not recompute
    // the hash.
    return std::make_shared<Preset> (std::move (presetFile), std::move (id), std::move (authorName), std::move (url),
                                     categoryText, subcategoryText, tagTexts, std::move (descriptionText),
                                     hasher.hashObject (processorState), false, isQuiet);
}

std::shared_ptr<Preset> Preset::readFromFile (const juce::File& presetFile, const Hasher& hasher, const Validator* validator,
                                              bool isQuiet)
{
    const auto content = readPresetJson (presetFile);
    const auto& state = checkCurrentFormat (content);
    const auto id = state.getDynamicObject()->getProperty ("plugin_id").toString();

    juce::String authorName, subcategoryText, categoryText, descriptionText;
    juce::URL url;
    juce::StringArray tagTexts;

    // "creator" is optional: without it the texts and tags stay empty and the preset is still
    // accepted.
    if (hasProperty (content, "creator"))
    {
        const auto creator = content.getDynamicObject()->getProperty ("creator");
        authorName = getVarProperty (creator, "author", {}).toString();
        url = normaliseAuthorUrl (getVarProperty (creator, "author_url", {}).toString());
        categoryText = getVarProperty (creator, "category", {}).toString();
        subcategoryText = getVarProperty (creator, "subcategory", {}).toString();
        descriptionText = getVarProperty (creator, "description", {}).toString();

        // A missing "tags", or one that is not an array, gives no tags and raises no error.
        if (auto* tagArray = getVarProperty (creator, "tags", {}).getArray())
            for (const auto& tag : *tagArray)
                tagTexts.add (tag.toString());
    }

    // Only the state is hashed, so editing the author, tags or MIDI mappings in a file leaves the
    // preset's hash as it was.
    auto preset = std::make_shared<Preset> (presetFile, id, authorName, url, categoryText, subcategoryText, tagTexts,
                                            descriptionText, hasher.hashObject (state), false, isQuiet);

    // The validator takes a finished Preset, so it can only run after construction. A null
    // validator accepts every plug-in id.
    if (validator != nullptr && ! validator->isValid (*preset))
        throw ReadError ("preset validation failed");

    return preset;
}

std::shared_ptr<Preset> Preset::readFromLegacyFile (const juce::File& presetFile, const Hasher& hasher,
                                                    const Validator* validator, bool isQuiet)
{
    const auto content = readPresetJson (presetFile);
    checkLegacyFormat (content);

    // This format supplies no author, category or tags, so they stay empty. The true flag makes
    // later reads check for "pluginID" instead of the current format's fields.
    auto preset = std::make_shared<Preset> (presetFile, content.getDynamicObject()->getProperty ("pluginID").toString(),
                                            juce::String(), juce::URL(), juce::String(), juce::String(), juce::StringArray(),
                                            juce::String(), hasher.hashObject (content), true, isQuiet);

    if (validator != nullptr && ! validator->isValid (*preset))
        throw ReadError ("preset validation failed");

    return preset;
}

// The plug-in id reaches the file only inside processorState. That object must hold a "plugin_id"
// equal to this preset's pluginId, or readVerifiedContent will refuse the saved file; save itself
// does not check it.
bool Preset::save (const juce::var& processorState, const juce::var& midiMappings)
{
    juce::var content (new juce::DynamicObject());
    // getVersion is virtual, but the readers accept only "1.0.0", so an override with another text
    // produces files they refuse.
    setVarProperty (content, "preset_version", getVersion());
    setVarProperty (content, "processor_state", processorState);
    setVarProperty (content, "midi_mappings", midiMappings);

    juce::var creator (new juce::DynamicObject());
    juce::Array<juce::var> tagArray;

    for (const auto& tag : tags)
        tagArray.add (tag);

    setVarProperty (creator, "author", author);
    setVarProperty (creator, "author_url", authorUrl.toString (false));
    setVarProperty (creator, "category", category);
    setVarProperty (creator, "subcategory", subcategory);
    setVarProperty (creator, "tags", tagArray);
    setVarProperty (creator, "description", description);
    setVarProperty (content, "creator", creator);

    // "Lead" and "Lead.json" both become "Lead.orv", while "Lead.ORV" is kept. The member changes
    // before anything is written, so the new path stays even when save returns false.
    if (! file.hasFileExtension (".orv"))
        file = file.withFileExtension (".orv");

    juce::MemoryOutputStream text;
    // Spread over several lines, with up to 15 decimal places. The layout does not affect hashes,
    // which are made from the parsed state.
    juce::JSON::writeToStream (text, content, false, 15);

    if (! file.getParentDirectory().isDirectory() && ! file.getParentDirectory().createDirectory().wasOk())
        return false;

    return SafeFileAccess::writeAtomically (file, text.getData(), text.getDataSize());
}

std::optional<juce::var> Preset::readVerifiedContent (const Validator* validator) const
{
    // exists is also true for a folder, hence the separate directory test.
    if (file.getFullPathName().isEmpty() || ! file.exists() || file.isDirectory())
        return std::nullopt;

    try
    {
        const auto content = readPresetJson (file);
        juce::String idInFile;

        // The flag set at construction decides which format is expected; the file's content is not
        // used to detect it.
        if (legacy)
        {
            checkLegacyFormat (content);
            idInFile = content.getDynamicObject()->getProperty ("pluginID").toString();
        }
        else
        {
            idInFile = checkCurrentFormat (content).getDynamicObject()->getProperty ("plugin_id").toString();
        }

        // A file rewritten since the scan for another product is not applied,
        // nor is one that this product's validator would now refuse.
        if (idInFile != pluginId || (validator != nullptr && ! validator->isValid (*this)))
            return std::nullopt;

        // The whole file content is returned, not just the state, because applyTo also takes
        // "midi_mappings" from it in the current format.
        return content;
    }
    catch (const ReadError&)
    {
        // Only format failures become an empty result; other exceptions, such as running out of
        // memory, pass on to the caller.
        return std::nullopt;
    }
}
