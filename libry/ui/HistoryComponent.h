#pragma once

#include "AnimatedLogo.h"
#include "MessageComponent.h"
#include "Viewport.h"

#include <RyAssistantServer.h>

namespace ry
{
/** The history page: the user's conversations in the server's order, each with its
    name, a selection mark, its age (or "NEW") and, for one not yet on the service, a
    delete button. Clicking an entry selects it and shows the chat page; reaching the
    end of the list asks the server for the next page. Message thread only. */
class HistoryComponent : public juce::Component, public RyAssistantServer::Listener
{
public:
    explicit HistoryComponent (RyAssistantServer& server);
    ~HistoryComponent() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;

    void assistantUserChanged() override {}
    void assistantPageChanged() override {}
    void assistantErrorChanged() override {}
    void assistantConversationsChanged() override { rebuildEntries(); }
    void assistantConversationSelectionChanged() override {}
    void assistantActivityChanged() override {}
    void assistantVisibilityChanged() override {}

    void rebuildEntries();
    void layoutEntries();

    /** The age text of a conversation modified at `modifiedMs`, seen at `nowMs`. */
    static juce::String ageText (juce::int64 nowMs, juce::int64 modifiedMs);

    class ContentComponent : public juce::Component
    {
    public:
        explicit ContentComponent (HistoryComponent& o) : owner (o) {}
        void moved() override { owner.fetchMoreWhenEndInView(); }

    private:
        HistoryComponent& owner;
    };

    class Entry : public MessageComponent,
                  public RyAssistantServer::Listener,
                  public ClientConversation::Listener,
                  public juce::Button::Listener
    {
    public:
        Entry (RyAssistantServer& server, std::shared_ptr<ClientConversation> conversation);
        ~Entry() override;

        void update();
        void mouseDown (const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (juce::Button*) override;

        void assistantUserChanged() override {}
        void assistantPageChanged() override {}
        void assistantErrorChanged() override {}
        void assistantConversationsChanged() override {}
        void assistantConversationSelectionChanged() override { update(); }
        void assistantActivityChanged() override {}
        void assistantVisibilityChanged() override {}
        void conversationRoundsChanged (ClientConversation&) override { update(); }
        void conversationSelectedRoundChanged (ClientConversation&) override {}
        void conversationErrorChanged (ClientConversation&) override {}

        /** How much further in a local entry's text starts, clear of its delete button. */
        static constexpr int deleteButtonInset = 24;

        RyAssistantServer& server;
        std::shared_ptr<ClientConversation> conversation;
        juce::ImageButton selectionButton, deleteButton;
        juce::Label ageLabel;
    };

    class LoadingMoreEntry : public IntrinsicHeightComponent
    {
    public:
        LoadingMoreEntry() { addAndMakeVisible (spinner); }
        int getIntrinsicHeight() const override { return 32; }
        void resized() override;

        RotatingLogo spinner;
    };

    RyAssistantServer& server;
    Viewport viewport;
    ContentComponent content { *this };
    std::vector<std::unique_ptr<IntrinsicHeightComponent>> entries;

private:
    void fetchMoreWhenEndInView();
    void forgetFollowedLinksWhenHidden();

    /** The list links asked for since the page came into view. */
    juce::StringArray followedLinks;
};
} // namespace ry
