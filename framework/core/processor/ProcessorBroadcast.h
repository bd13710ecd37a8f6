#pragma once

#include "core/processor/OrvaneIdentifiers.h"

#include <juce_core/juce_core.h>

/** What a processor broadcasts that its editor's pages act on. The broadcast reaches a
    page through JUCE's ActionListener as a text; the page turns it into this once and
    switches on it, so no page compares texts itself and a new broadcast is one more
    enumerator and table row. */
enum class ProcessorBroadcast
{
    stateRestored,
    resetMeters,
    resetActive,
    other ///< a text no page acts on (other listeners share the broadcaster)
};

/** The broadcast a text names; `other` for a text not listed here. Message thread. */
inline ProcessorBroadcast processorBroadcastFrom (const juce::String& text)
{
    struct Row
    {
        const char* text;
        ProcessorBroadcast broadcast;
    };
    static constexpr Row rows[] = { { OrvaneIds::processorStateRestored, ProcessorBroadcast::stateRestored },
                                    { OrvaneIds::resetMetersMessage, ProcessorBroadcast::resetMeters },
                                    { OrvaneIds::resetActiveMessage, ProcessorBroadcast::resetActive } };
    for (const auto& row : rows)
        if (text == row.text)
            return row.broadcast;
    return ProcessorBroadcast::other;
}
