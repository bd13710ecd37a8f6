#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Our processor's own chunk inside the state blob a host keeps: both JUCE formats
    carry the processor's block in JUCE's base64 text ("<size>.<characters>"). Shared by
    the hosting tests that compare what a host saved with what the plug-in holds. */
namespace hosting
{
struct EmbeddedChunk
{
    /** Where the base64 text starts in the host's blob, and its length. */
    int start = 0;
    int length = 0;
    /** The decoded block, and where our JSON text starts inside it. */
    juce::MemoryBlock decoded;
    int textStart = 0;
};

/** The first base64 run of the blob whose decoded text holds a "processor_state". */
std::optional<EmbeddedChunk> findEmbeddedChunk (const juce::MemoryBlock& hostState);

/** The chunk's JSON text, read up to its zero padding. */
juce::var chunkOf (const EmbeddedChunk& chunk);

/** The "processor_state" of the chunk inside a host's blob; void when there is none. */
juce::var processorStateIn (const juce::MemoryBlock& hostState);
} // namespace hosting
