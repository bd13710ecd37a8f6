#pragma once

#include "AssistantActivity.h"
#include "AssistantPreferences.h"
#include "AssistantProduct.h"
#include "ConversationList.h"
#include "HostSettingsExchange.h"
#include "RoundCache.h"

#include <RyApi.h>

#include <memory>

namespace ry
{
/** The exchange of rounds with the service: a prompt's post (the service makes the
    conversation or branch first when it does not hold it yet), the answer's rounds in
    place of the local ones, description requests, and the user's commands on the
    rounds of a conversation. It takes every step itself, so the conversation and its
    rounds only change and tell their views. Always held by std::shared_ptr; its
    requests hold only weak references. Message thread. */
class PromptPoster : public std::enable_shared_from_this<PromptPoster>
{
public:
    /** `owner` is what the rounds it makes belong to. */
    PromptPoster (RyApi& api, const AssistantProduct& product, ConversationServices& owner, RoundCache& rounds,
                  HostSettingsExchange& settings, ConversationList& conversations, AssistantActivity& activity,
                  const AssistantPreferences& preferences);

    /** Posts the prompt to the conversation: straight to it once the service knows it,
        else after the service has made it. Ignored while an answer is pending. The
        conversation tells its views of the placeholder, then of the answer in its place
        (or of the failure); the host gets the answer's settings when it is selected. */
    void post (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt);
    /** Posts the last prompt of the conversation again in place of its last round. */
    void redoLastPrompt (std::shared_ptr<ClientConversation> conversation);
    /** Asks again for what failed in the round: its description when it has a parent
        round, else the whole answer to the last prompt. */
    void retryRound (std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round);
    /** Drops the round the service is still working on (nothing is sent to it). */
    void cancelLastRound (const std::shared_ptr<ClientConversation>& conversation);
    void selectRound (const std::shared_ptr<ClientConversation>& conversation, const juce::String& roundId);
    /** Removes a round that exists on this side only. */
    void deleteLocalRound (const std::shared_ptr<ClientConversation>& conversation, const juce::String& roundId);

private:
    /** The choices a post goes by, taken when it starts. */
    struct PostChoices
    {
        Verbosity verbosity;
        AssistantPreferences::ModelChoices models;
    };

    void createConversation (std::shared_ptr<ClientConversation> conversation, const juce::String& prompt,
                             const PostChoices& choices);
    void createBranch (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void sendRoundsIfStillPending (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void sendRounds (std::shared_ptr<ClientConversation> conversation, const PostChoices& choices);
    void takeAnswer (ClientConversation& conversation, const std::vector<std::shared_ptr<Round>>& records,
                     const ClientRound::Plan& plan, const PostChoices& choices);
    void failPost (ClientConversation& conversation, const juce::String& message);
    void requestDescription (std::shared_ptr<ClientRound> round, Verbosity level, std::optional<int> descriptionModel);
    /** Applies the conversation's selected round to the host when it is the selected one. */
    void applyIfSelected (ClientConversation& conversation);

    RyApi& api;
    const AssistantProduct& product;
    ConversationServices& owner;
    RoundCache& rounds;
    HostSettingsExchange& settings;
    ConversationList& conversations;
    AssistantActivity& activity;
    const AssistantPreferences& preferences;

    JUCE_DECLARE_NON_COPYABLE (PromptPoster)
};
} // namespace ry
