#pragma once

#include "AnimatedLogo.h"
#include "MessageComponent.h"

#include <ClientConversation.h>
#include <ClientRound.h>

namespace ry
{
class RyAssistantServer;

/** One round of the selected conversation: the prompt bubble (when the round has a
    prompt) above the description, its progress or failure text and the row of icon
    buttons acting on the round. Message thread only. */
class RoundComponent : public IntrinsicHeightComponent, public ClientRound::Listener
{
public:
    /** `onContentChanged` re-stacks the conversation view when this round's content
        changes height. */
    RoundComponent (std::function<void()> onContentChanged, RyAssistantServer& server,
                    std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> round);
    ~RoundComponent() override;

    void resized() override;
    int getIntrinsicHeight() const override { return intrinsicHeight; }
    void roundChanged (ClientRound&) override;

    class PromptComponent : public MessageComponent, public ClientRound::Listener
    {
    public:
        PromptComponent (RoundComponent& owner, std::shared_ptr<ClientRound> round);
        ~PromptComponent() override;
        void paint (juce::Graphics&) override;
        void roundChanged (ClientRound&) override;

    private:
        RoundComponent& owner;
        std::shared_ptr<ClientRound> round;
    };

    class DescriptionComponent : public MessageComponent,
                                 public ClientConversation::Listener,
                                 public ClientRound::Listener,
                                 public juce::Button::Listener,
                                 private juce::Timer
    {
    public:
        DescriptionComponent (RoundComponent& owner, RyAssistantServer& server, std::shared_ptr<ClientConversation> conversation,
                              std::shared_ptr<ClientRound> round);
        ~DescriptionComponent() override;

        void lookAndFeelChanged() override;
        void resized() override;
        void conversationRoundsChanged (ClientConversation&) override {}
        void conversationSelectedRoundChanged (ClientConversation&) override;
        void conversationErrorChanged (ClientConversation&) override;
        void roundChanged (ClientRound&) override;
        void buttonClicked (juce::Button*) override;
        void update();

        /** The bottom row's strip of the names of the models that produced the round; over
            its first glyph it shows the round's plan as a tooltip, and a click there copies
            the plan to the clipboard. */
        class ModelInfoComponent : public juce::Component, public juce::TooltipClient, private juce::Timer
        {
        public:
            void mouseUp (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;
            juce::String getTooltip() override { return tooltipAt (getMouseXYRelative().x); }

            /** The tooltip with the mouse at `x` in the strip: the plan over the first glyph. */
            juce::String tooltipAt (int x) const;
            /** The names and glyphs as painted. */
            juce::AttributedString getShownText() const;
            /** The glyphs' face: the colour emoji family where the system has it, else
                the look-and-feel's symbol face. */
            static juce::Font glyphFontOf (juce::LookAndFeel&);
            /** The plan as the strip offers it: numbered sections with their parameters and
                prompts; empty unless the round is the assistant's and has a plan. */
            static juce::String planTextOf (const ClientRound& round);

            juce::String orchestratorModelName, workerModelName, descriptionModelName, planText;
            static constexpr int glyphWidth = 16;

        private:
            void timerCallback() override;
            juce::SharedResourcePointer<juce::TooltipWindow> tooltipWindow;
        };

        RoundComponent& owner;
        RyAssistantServer& assistantServer;
        std::shared_ptr<ClientConversation> conversation;
        std::shared_ptr<ClientRound> round;
        ModelInfoComponent modelInfoComponent;
        juce::ImageButton selectButton, branchButton, redoButton, deleteButton, errorIcon;
        juce::TextButton retryButton { "RETRY" }, cancelButton { "CANCEL" };
        RotatingLogo rotatingLogo;
        int dotCount = 0;
        int messageIndex = 0;
        juce::int64 lastMessageChange = 0;
        int messageInterval = 0;

    private:
        void timerCallback() override;
        bool hasParent() const { return round->parentRoundId.isNotEmpty(); }
        bool hasConversationError() const { return conversation->error.isNotEmpty(); }
        bool hasDescriptionError() const { return round->descriptionError.isNotEmpty(); }
    };

    std::function<void()> contentChanged;
    std::shared_ptr<ClientRound> round;
    PromptComponent promptComponent;
    DescriptionComponent descriptionComponent;

private:
    int intrinsicHeight = 0;
};
} // namespace ry
