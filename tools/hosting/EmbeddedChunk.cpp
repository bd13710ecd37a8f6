/*
 * Pulls the processor's JSON out of a host's blob by trying each run of base64 characters in turn,
 * keeping the first that decodes to the marker, then parsing from an offset in the decoded bytes.
 */
#include "hosting/EmbeddedChunk.h"

#include <cstring>
#include <string>

namespace hosting
{
namespace
{
bool isBase64Character (char c)
{
    // JUCE's alphabet includes the dot, which also follows the size, so one run spans both parts.
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '+';
}
} // namespace

std::optional<EmbeddedChunk> findEmbeddedChunk (const juce::MemoryBlock& hostState)
{
    const auto* bytes = static_cast<const char*> (hostState.getData());
    const auto size = static_cast<int> (hostState.getSize());

    for (int i = 0; i < size;)
    {
        if (! isBase64Character (bytes[i]))
        {
            ++i;
            continue;
        }

        int end = i;

        while (end < size && isBase64Character (bytes[end]))
            ++end;

        EmbeddedChunk found;
        found.start = i;
        found.length = end - i;

        if (found.length > 64 && found.decoded.fromBase64Encoding (juce::String (bytes + i, static_cast<size_t> (found.length))))
        {
            const std::string marker ("\"processor_state\"");
            const auto* decoded = static_cast<const char*> (found.decoded.getData());
            // The explicit size lets the search pass zero bytes ahead of the JSON.
            const std::string text (decoded, found.decoded.getSize());
            const auto at = text.find (marker);

            if (at != std::string::npos)
            {
                // Parsing starts at the nearest brace before the marker.
                found.textStart = static_cast<int> (text.rfind ('{', at));
                return found;
            }
        }

        // A rejected run is skipped whole: after one covering 10 to 109, the scan resumes at 110.
        i = end;
    }

    return std::nullopt;
}

juce::var chunkOf (const EmbeddedChunk& chunk)
{
    const auto* text = static_cast<const char*> (chunk.decoded.getData()) + chunk.textStart;
    const auto available = chunk.decoded.getSize() - static_cast<size_t> (chunk.textStart);
    // The bound keeps strnlen inside the block when no zero follows the JSON.
    return juce::JSON::parse (juce::String::fromUTF8 (text, static_cast<int> (::strnlen (text, available))));
}

juce::var processorStateIn (const juce::MemoryBlock& hostState)
{
    const auto chunk = findEmbeddedChunk (hostState);
    // Text that fails to parse also ends as void.
    return chunk.has_value() ? chunkOf (*chunk)["processor_state"] : juce::var();
}
} // namespace hosting
