#pragma once

#include "ConversationComponent.h"
#include "IconButtons.h"

namespace ry
{
/** The chat page: the selected conversation above a prompt editor and its post button,
    or the server's error with a CLOSE button in their place. A prompt is posted only
    when it can be: the text stays in the editor while an answer is pending or the
    conversation waits for its failure to be dismissed, so nothing typed is lost and
    repeated Return posts once. Message thread only. */
class ChatComponent : public juce::Component,
                      public RyAssistantServer::Listener,
                      public ClientConversation::Listener,
                      public juce::Button::Listener,
                      public juce::TextEditor::Listener
{
public:
    explicit ChatComponent (RyAssistantServer& server);
    ~ChatComponent() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override { layoutChildren(); }

    void assistantUserChanged() override { update(); }
    void assistantPageChanged() override {}
    void assistantErrorChanged() override { update(); }
    void assistantConversationsChanged() override;
    void assistantConversationSelectionChanged() override;
    void assistantActivityChanged() override {}
    void assistantVisibilityChanged() override {}

    void conversationRoundsChanged (ClientConversation&) override;
    void conversationSelectedRoundChanged (ClientConversation&) override {}
    void conversationErrorChanged (ClientConversation&) override;

    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { postMessage(); }

    /** Posts the editor's text when canPost() allows; otherwise keeps it. */
    void postMessage();
    /** A user is signed in, the selected conversation has no error and no pending
        answer, and the editor holds text. */
    bool canPost() const;
    void update();
    void layoutChildren();

    class ErrorComponent : public juce::Component
    {
    public:
        ErrorComponent();
        void resized() override;

        juce::Label messageLabel;
        juce::TextButton closeButton { "CLOSE" };
    };

    juce::TextEditor textEditor;
    PostButton postButton;
    RyAssistantServer& server;
    std::unique_ptr<ConversationComponent> conversationComponent;

private:
    void rebuildConversationComponent();
    void updateConversationListener();
    bool answerPending() const;

    int lastTextHeight = -1;
    bool editorEmpty = true;
    juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;
    std::shared_ptr<ClientConversation> listenedConversation;

public:
    ErrorComponent errorComponent;
};
} // namespace ry
