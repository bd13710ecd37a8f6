/*
 * Shows one conversation as a column of round views in a viewport. A rebuild discards the views,
 * makes new ones and scrolls to the end, while layoutRoundComponents() only restacks those there
 * are and scrolls to the selected round or the end. The server's busy state affects nothing but
 * the tree.
 */
#include "ConversationComponent.h"

#include "BaseLookAndFeel.h"

namespace ry
{
ConversationComponent::ConversationComponent (RyAssistantServer& s, std::shared_ptr<ClientConversation> c)
    : server (s), conversation (std::move (c))
{
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (false, false, true, false);
    viewport.setViewedComponent (&content, false);
    rebuildRoundComponents();
    conversation->addListener (this);
    server.addListener (this);
    viewport.tree.setActive (server.isBusy() && server.isAnimationEnabled());
}

ConversationComponent::~ConversationComponent()
{
    server.removeListener (this);
    conversation->removeListener (this);

    // The views go first, while the content component and the conversation they refer to still
    // exist.
    while (! roundComponents.empty())
        roundComponents.pop_back();
}

void ConversationComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (BaseLookAndFeel::conversationBackgroundColourId));
}

void ConversationComponent::resized()
{
    viewport.setBounds (0, 0, getWidth(), getHeight());
    layoutRoundComponents();
}

void ConversationComponent::assistantActivityChanged()
{
    viewport.tree.setActive (server.isBusy() && server.isAnimationEnabled());
}

void ConversationComponent::rebuildRoundComponents()
{
    while (! roundComponents.empty())
        roundComponents.pop_back();

    auto add = [this] (std::shared_ptr<ClientRound> round) {
        // An id for which the server returns no round is left out.
        if (round == nullptr)
            return;

        // The callback may capture this because the page owns the view and so outlives it.
        auto view =
            std::make_unique<RoundComponent> ([this] { layoutRoundComponents(); }, server, conversation, std::move (round));
        content.addAndMakeVisible (*view);
        view->sendLookAndFeelChange();
        roundComponents.push_back (std::move (view));
    };

    for (auto& id : conversation->roundIds)
        add (server.getRound (id, false));

    for (auto& round : conversation->rounds)
        add (round);

    layoutRoundComponents();
    // Overrides the position just chosen by layoutRoundComponents(), so a rebuild ends at the
    // bottom even when a round is selected.
    viewport.setViewPosition (0, juce::jmax (0, content.getHeight() - viewport.getHeight()));
}

void ConversationComponent::layoutRoundComponents()
{
    const auto W = getWidth();
    const auto y = IntrinsicHeightComponent::stackRows (roundComponents, W);
    // A y of 308 gives a height of 320; without rounds the height is 40.
    content.setSize (W, roundComponents.empty() ? 40 : y - 8 + 20);
    const auto maxScroll = content.getHeight() - viewport.getHeight();
    auto target = maxScroll;

    if (conversation->selectedRoundId.isNotEmpty())
        for (auto& view : roundComponents)
            if (view->round->id == conversation->selectedRoundId)
            {
                // The selected round goes to the top as far as scrolling allows. With content 1000
                // and viewport 300 high, a round at 200 gives 200 and one at 850 gives 700.
                // Content shorter than the viewport makes maxScroll negative, which the last line
                // raises to 0.
                target = juce::jmin (view->getY(), maxScroll);
                break;
            }

    viewport.setViewPosition (0, juce::jmax (0, target));
}
} // namespace ry
