/*
 * Makes a conversation's rounds and carries them through their changes of state. A round starts
 * either as a local one with a fresh id or from a service record, and a description request or a
 * fetched record later changes its fields in place. Each of those steps sets its fields first and
 * then tells the listeners once, so a view that reads the round in its callback sees the finished
 * state.
 */
#include "ClientRound.h"

#include <RyApi.h>

namespace ry
{
ClientRound::ClientRound (ConversationServices& owner, const juce::String& roundId, const juce::String& parentId, Role r,
                          const juce::String& p, const juce::var& s, const juce::String& d, const ModelInfo& m, const Plan& pl)
    : RoundContent { roundId, parentId, r, p, s, d }, assistantServer (owner), modelInfo (m), plan (pl)
{
}

ClientRound::~ClientRound()
{
    // The activity set is given a round by its bare address, so a round that goes with a request
    // in flight must take itself out here, or its address would outlive it there.
    assistantServer.leaveActivity (this);
}

std::shared_ptr<ClientRound> ClientRound::local (ConversationServices& owner, Role r, const juce::String& p, const juce::var& s,
                                                 const juce::String& d)
{
    return std::make_shared<ClientRound> (owner, juce::Uuid().toString(), juce::String(), r, p, s, d, ModelInfo(), std::nullopt);
}

std::shared_ptr<ClientRound> ClientRound::server (ConversationServices& owner, const std::shared_ptr<Round>& record,
                                                  const Plan& pl)
{
    return std::make_shared<ClientRound> (owner, record->id, record->parentRoundId, roleFromText (record->role), record->prompt,
                                          record->settings, record->description, modelInfoFromApiRound (owner.getApi(), *record),
                                          pl);
}

ClientRound::Role ClientRound::roleFromText (const juce::String& text)
{
    if (text == "user")
        return Role::user;

    if (text == "assistant")
        return Role::assistant;

    return Role::system;
}

juce::String ClientRound::roleText (Role r)
{
    // The service's own spelling of the first entry.
    static const char* const table[] = { "unkown", "system", "user", "assistant" };
    // The role's number is the index, so the table must keep the enum's order; a number outside 0
    // to 3 falls back to the first entry.
    const auto index = static_cast<int> (r);
    return index >= 0 && index < 4 ? table[index] : table[0];
}

void ClientRound::sendChanged()
{
    listeners.call ([this] (Listener& l) { l.roundChanged (*this); });
}

void ClientRound::beginDescription()
{
    descriptionError = {};
    descriptionPending = true;
    sendChanged();
}

void ClientRound::takeDescription (const juce::String& text, const ModelInfo& madeBy)
{
    modelInfo = madeBy;
    description = text;
    descriptionPending = false;
    sendChanged();
}

void ClientRound::failDescription (const juce::String& message)
{
    // The earlier description stays in place, so a failed request loses no text.
    descriptionError = message;
    descriptionPending = false;
    sendChanged();
}

void ClientRound::takeRecord (const Round& record, const ModelInfo& madeBy)
{
    // The id and the plan are left as they were: the round keeps the identity under which it was
    // asked for.
    parentRoundId = record.parentRoundId;
    role = roleFromText (record.role);
    prompt = record.prompt;
    settings = record.settings;
    description = record.description;
    modelInfo = madeBy;
    sendChanged();
}

ClientRound::ModelInfo modelInfoFromApiRound (RyApi& api, const Round& record)
{
    auto nameOf = [&api] (const std::optional<int>& modelId) -> juce::String {
        if (! modelId.has_value())
            return {};

        auto model = api.getModelCache()->getCachedObject (*modelId);

        if (model == nullptr)
            return {};

        // "maker/model-a" gives "model-a"; a name without a slash gives -1 here and is used whole.
        const auto slash = model->name.lastIndexOfChar ('/');
        return slash >= 0 ? model->name.substring (slash + 1) : model->name;
    };

    return { nameOf (record.orchestratorModelId), nameOf (record.workerModelId), nameOf (record.descriptionModelId) };
}
} // namespace ry
