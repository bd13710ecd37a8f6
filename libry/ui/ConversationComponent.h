#pragma once

#include "RoundComponent.h"
#include "Viewport.h"

#include <RyAssistantServer.h>

namespace ry
{
/** The selected conversation on the chat page: its rounds stacked in a scrolling
    panel, newest at the bottom, the growing tree behind them while the assistant
    works. Rebuilds its round views on every change of the conversation's rounds or
    error. Message thread only. */
class ConversationComponent : public juce::Component, public ClientConversation::Listener, public RyAssistantServer::Listener
{
public:
    ConversationComponent (RyAssistantServer& server, std::shared_ptr<ClientConversation> conversation);
    ~ConversationComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void conversationRoundsChanged (ClientConversation&) override { rebuildRoundComponents(); }
    void conversationSelectedRoundChanged (ClientConversation&) override {}
    void conversationErrorChanged (ClientConversation&) override { rebuildRoundComponents(); }

    void assistantUserChanged() override {}
    void assistantPageChanged() override {}
    void assistantErrorChanged() override {}
    void assistantConversationsChanged() override {}
    void assistantConversationSelectionChanged() override {}
    void assistantActivityChanged() override;
    void assistantVisibilityChanged() override {}

    void rebuildRoundComponents();
    /** Stacks the round views by their heights; called again by a round view whose
        content changed. */
    void layoutRoundComponents();

    Viewport viewport;
    juce::Component content;
    RyAssistantServer& server;
    const std::shared_ptr<ClientConversation> conversation;
    std::vector<std::unique_ptr<RoundComponent>> roundComponents;
};
} // namespace ry
