#include "core/state/OrvaneHostStateText.h"

#include "core/io/SafeText.h"

#include <cstring>

namespace HostStateText
{
namespace
{
const juce::String savingFolderKey { "preset_saving_folder" };
const juce::String filtersKey { "preset_filters" };

/** Element nesting of an XML text: opening tags deepen it, closing and empty
    tags end an element. Declarations, comments and processing instructions do
    not count. */
bool isXmlNestingWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        const auto next = *(p + 1);

        if (next == '/')
        {
            --depth;
        }
        else if (next != '?' && next != '!')
        {
            if (++depth > maxDepth)
                return false;

            // An empty element closes itself.
            auto q = p;

            while (! q.isEmpty() && *q != '>')
                ++q;

            if (! q.isEmpty() && *(q - 1) == '/')
                --depth;
        }
    }

    return true;
}
} // namespace

juce::var parseChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    // The text ends at the first zero byte: the chunk is padded with zeros.
    const auto* bytes = static_cast<const char*> (data);
    const auto length = static_cast<int> (::strnlen (bytes, static_cast<size_t> (sizeInBytes)));

    // A chunk of ours is UTF-8; anything else is not read at all, so that no
    // decoder walks past the end of a broken multi-byte sequence.
    if (! juce::CharPointer_UTF8::isValidString (bytes, length))
        return {};

    return SafeText::parseJson (juce::String::fromUTF8 (bytes, length));
}

juce::String propertiesToXmlText (const juce::PropertySet& properties)
{
    if (auto xml = properties.createXml ("properties"))
        return xml->toString();

    return {};
}

bool isInsidePresetRoot (const juce::String& path, const juce::File& presetRoot)
{
    if (path.isEmpty())
        return true;

    if (path.containsChar ('\0'))
        return false;

    const auto resolved = juce::File::isAbsolutePath (path) ? juce::File (path) : presetRoot.getChildFile (path);
    return resolved == presetRoot || resolved.isAChildOf (presetRoot);
}

bool restorePropertiesFromXmlText (juce::PropertySet& properties, const juce::String& xmlText, const juce::File& presetRoot)
{
    // Document types can declare entities that expand without bound or name
    // outside files; the property set never needs them.
    if (xmlText.containsIgnoreCase ("<!DOCTYPE") || xmlText.containsIgnoreCase ("<!ENTITY"))
        return false;

    if (! isXmlNestingWithin (xmlText, maximumXmlDepth))
        return false;

    juce::XmlDocument document (xmlText);
    document.setEmptyTextElementsIgnored (true);
    const auto xml = document.getDocumentElement();

    // The parser recovers from some broken documents; a half-read property set
    // is not restored.
    if (xml == nullptr || document.getLastParseError().isNotEmpty())
        return false;

    properties.restoreFromXml (*xml);

    // Paths that come with a project file must stay inside the preset library:
    // the browser writes presets into the saving folder and lists the prefix.
    if (properties.containsKey (savingFolderKey) && ! isInsidePresetRoot (properties.getValue (savingFolderKey), presetRoot))
        properties.removeValue (savingFolderKey);

    if (properties.containsKey (filtersKey))
    {
        auto filters = juce::JSON::parse (properties.getValue (filtersKey));

        if (auto* object = filters.getDynamicObject())
        {
            const auto prefix = object->getProperty ("prefix").toString();

            if (juce::File::isAbsolutePath (prefix) || ! isInsidePresetRoot (prefix, presetRoot))
            {
                object->setProperty ("prefix", juce::String());
                properties.setValue (filtersKey, juce::JSON::toString (filters, true));
            }
        }
    }

    return true;
}
} // namespace HostStateText
