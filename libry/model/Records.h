#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

namespace ry
{
/** The records of the account and assistant services' answers. Each decoder takes the
    JSON object of one record: a missing, null or differently typed member gives the
    field's default or its conversion, except for identifiers, which go into request
    paths: one that is neither a text nor a number (an object, an array, a boolean),
    or is longer than maxIdLength, makes the decoder throw a juce::String. */

/** Longer than any identifier the services hand out, by far. */
inline constexpr int maxIdLength = 256;

/** The integer form of a member that may be absent: held whenever the key is present
    (0 for a null), empty otherwise. */
std::optional<int> optionalInt (const juce::var& object, const juce::Identifier& key);

/** The elements of an array member; empty when the member is missing or no array. */
juce::Array<juce::var> arrayOf (const juce::var& object, const juce::Identifier& key);

struct User
{
    juce::String id;
    juce::String firstname;
    juce::String lastname;
    juce::String imageUrl;

    static std::shared_ptr<User> fromJson (const juce::var& json);
};

struct Conversation
{
    juce::String id;
    juce::String name;
    juce::String intent;
    std::vector<juce::String> roundIds;
    juce::Time modifiedAt;

    static std::shared_ptr<Conversation> fromJson (const juce::var& json);
};

struct Round
{
    juce::String id;
    juce::String parentRoundId;
    juce::String role;
    juce::String prompt;
    juce::var settings;
    juce::String description;
    juce::String intent;
    std::optional<int> orchestratorModelId;
    std::optional<int> workerModelId;
    std::optional<int> descriptionModelId;

    static std::shared_ptr<Round> fromJson (const juce::var& json);
};

struct Model
{
    int id = 0;
    int providerId = 0;
    juce::String providerModelId;
    std::optional<int> parentModelId;
    juce::String name;

    static std::shared_ptr<Model> fromJson (const juce::var& json);
};

/** One step of the plan the assistant service may return with posted rounds. */
struct PlanEntry
{
    juce::String section;
    juce::String workerPrompt;
    std::vector<juce::String> parameters;

    /** Throws a juce::String when "parameters" is not an array. */
    static std::shared_ptr<PlanEntry> fromJson (const juce::var& json);
};

/** A dataset registered with the assistant service (snake_case keys). */
struct Dataset
{
    juce::String id;
    juce::String userId;
    juce::String productId;
    juce::String name;
    juce::String description;
    juce::String url;

    static std::shared_ptr<Dataset> fromJson (const juce::var& json);
};
} // namespace ry
