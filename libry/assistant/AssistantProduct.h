#pragma once

#include <juce_core/juce_core.h>

namespace ry
{
/** What the host told the assistant about its product when it made the server: fixed
    for the server's life and read by every part of it. */
struct AssistantProduct
{
    juce::String productId;
    /** The user who owns the product's datasets. */
    juce::String datasetOwnerUserId;
    /** The settings schema as parsed, and its hash as the service knows it. */
    juce::var schema;
    juce::String schemaHash;
    juce::String systemMessage;
    /** The settings a conversation opens with when the host gives none. */
    juce::var defaultSettings;
};
} // namespace ry
