/*
 * Switches between a conversation with its prompt row and a full-size error panel, and hands
 * prompts to the server. Callbacks from the server, the conversation and the editor lead to
 * update(), which works out visibility and the post button's state afresh. When the selection
 * changes, the conversation view is replaced first, then the listener registration is moved, and
 * update() runs last. layoutChildren() places everything and runs on resizing, on a new
 * conversation view and on a changed text height.
 */
#include "ChatComponent.h"

#include "BaseLookAndFeel.h"

namespace ry
{
ChatComponent::ErrorComponent::ErrorComponent()
{
    addAndMakeVisible (messageLabel);
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (closeButton);
}

void ChatComponent::ErrorComponent::resized()
{
    const auto W = getWidth(), H = getHeight();
    juce::AttributedString s;
    s.append (messageLabel.getText(), messageLabel.getLookAndFeel().getLabelFont (messageLabel));
    s.setJustification (messageLabel.getJustificationType());
    juce::TextLayout layout;
    // The text wraps 40 pixels in from each side. The floor of 1 keeps the wrapping width positive
    // while the panel has no size yet.
    layout.createLayout (s, (float) juce::jmax (1, W - 80));
    // Rounding up keeps the last line from being cut. In a panel 200 high, a text of 33.2 becomes
    // 34: the label starts at (200 - 34) / 2 = 83 and the button at 83 + 34 + 12 = 129.
    const auto t = (int) std::ceil (layout.getHeight());
    messageLabel.setBounds (40, (H - t) / 2, W - 80, t);
    closeButton.setBounds ((W - 50) / 2, messageLabel.getBottom() + 12, 50, 20);
}

ChatComponent::ChatComponent (RyAssistantServer& s) : server (s)
{
    server.addListener (this);
    addChildComponent (errorComponent);
    errorComponent.closeButton.addListener (this);
    addChildComponent (textEditor);
    textEditor.setMultiLine (true, true);
    textEditor.setScrollbarsShown (false);
    textEditor.addListener (this);
    addChildComponent (postButton);
    postButton.addListener (this);
    rebuildConversationComponent();
    tooltipWindow->setVisible (true);
    addChildComponent (*tooltipWindow);
    updateConversationListener();
    update();
}

ChatComponent::~ChatComponent()
{
    server.removeListener (this);

    // The shared pointer keeps the conversation alive that this component registered with, even if
    // the server has since selected another.
    if (listenedConversation != nullptr)
        listenedConversation->removeListener (this);

    removeChildComponent (&*tooltipWindow);
}

void ChatComponent::lookAndFeelChanged()
{
    // The editor stores the placeholder's colour as a value, so it has to be looked up again after
    // each look-and-feel change.
    textEditor.setTextToShowWhenEmpty ("ask R.Y.", findColour (juce::TextEditor::textColourId).withAlpha (0.4f));
}

void ChatComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (BaseLookAndFeel::chatBackgroundColourId));
}

void ChatComponent::assistantConversationsChanged()
{
    rebuildConversationComponent();
    update();
}

void ChatComponent::assistantConversationSelectionChanged()
{
    rebuildConversationComponent();
    updateConversationListener();
    update();
}

void ChatComponent::conversationRoundsChanged (ClientConversation& c)
{
    // update() reads the selected conversation only, so changes in another one are ignored.
    if (&c == server.getSelectedConversation().get())
        update();
}

void ChatComponent::conversationErrorChanged (ClientConversation& c)
{
    if (&c == server.getSelectedConversation().get())
        update();
}

void ChatComponent::buttonClicked (juce::Button* button)
{
    if (button == &postButton)
        postMessage();
    else if (button == &errorComponent.closeButton)
        server.clearError();
}

bool ChatComponent::answerPending() const
{
    const auto& c = server.getSelectedConversation();
    return c != nullptr && c->isAnswerPending();
}

bool ChatComponent::canPost() const
{
    const auto& c = server.getSelectedConversation();
    const auto conversationError = c != nullptr && c->error.isNotEmpty();
    return server.getUser() != nullptr && ! conversationError && ! answerPending() && ! textEditor.isEmpty();
}

void ChatComponent::postMessage()
{
    // Return reaches here as directly as the button: the same test guards both, and
    // the text stays until it can go.
    if (! canPost())
        return;

    server.post (textEditor.getText());

    textEditor.clear();
    textEditor.repaint();
    // Set by hand so as not to depend on clear() telling the listener. With a stale false here,
    // the first character typed next would look like no change and the post button would stay
    // disabled.
    editorEmpty = true;
    update();
}

void ChatComponent::update()
{
    const auto hasError = server.getErrorText().isNotEmpty();
    errorComponent.setVisible (hasError);
    errorComponent.messageLabel.setText ("ERROR: " + server.getErrorText(), juce::dontSendNotification);
    // Called directly because a new text needs new label bounds although the panel's own size has
    // not changed.
    errorComponent.resized();

    if (conversationComponent != nullptr)
        conversationComponent->setVisible (! hasError);

    postButton.setVisible (! hasError);
    textEditor.setVisible (! hasError);
    // canPost() depends on the user, the conversation's error, a pending answer and the editor
    // being empty, so update() has to follow a change in any of them.
    postButton.setEnabled (canPost());
}

void ChatComponent::textEditorTextChanged (juce::TextEditor&)
{
    // Only the step between empty and not empty matters to the post button; going from "a" to "ab"
    // skips the update.
    if (textEditor.isEmpty() != editorEmpty)
    {
        editorEmpty = textEditor.isEmpty();
        update();
    }

    const auto height = textEditor.getTextHeight();

    if (height != lastTextHeight)
    {
        lastTextHeight = height;
        // Focus is noted before the layout and taken back after it, so that typing can go on when
        // the editor grows by a line.
        const auto hadFocus = textEditor.hasKeyboardFocus (true);
        layoutChildren();

        if (hadFocus)
            textEditor.grabKeyboardFocus();
    }
}

void ChatComponent::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto avail = juce::jmax (0, H - 8);
    // The editor grows with its text from 24 to 100 pixels, but never beyond the space there is.
    // With H = 68 and a wanted height of 98, avail is 60, so h is 60 and rowTop 0.
    const auto h = juce::jmin (juce::jlimit (24, 100, textEditor.getTextHeight() + 2 * textEditor.getTopIndent()), avail);
    const auto rowTop = avail - h;
    auto rowWidth = juce::jmax (0, W - 12);
    // Gives out width until none is left, so a narrow window shrinks the editor to 0 rather than
    // below. With W = 300 the row starts at 288 and leaves 232 for the editor; the button then
    // sits at 6 + 232 + 16 = 254.
    const auto take = [&rowWidth] (int n) {
        const auto t = juce::jmin (n, rowWidth);
        rowWidth -= t;
        return t;
    };
    take (16);
    const auto column = take (24);
    take (16);
    textEditor.setBounds (6, rowTop, rowWidth, h);
    postButton.setBounds (6 + rowWidth + 16 + (column - 24) / 2, rowTop + (h - 24) / 2, 24, 24);

    if (conversationComponent != nullptr)
        conversationComponent->setBounds (0, 0, W, juce::jmax (0, rowTop - 8));

    errorComponent.setBounds (0, 0, W, H);
}

// A view keeps one conversation for its whole life, so another selection needs a new view. With
// nothing selected the pointer stays null, which update() and layoutChildren() test for.
void ChatComponent::rebuildConversationComponent()
{
    if (conversationComponent != nullptr)
    {
        removeChildComponent (conversationComponent.get());
        conversationComponent.reset();
    }

    if (server.getSelectedConversation() != nullptr)
    {
        conversationComponent = std::make_unique<ConversationComponent> (server, server.getSelectedConversation());
        addChildComponent (*conversationComponent);
        conversationComponent->setVisible (server.getErrorText().isEmpty());
        conversationComponent->sendLookAndFeelChange();
    }

    layoutChildren();
}

void ChatComponent::updateConversationListener()
{
    // Leaves the conversation that was registered with, not the one selected now, as the server
    // has already moved on by this time.
    if (listenedConversation != nullptr)
        listenedConversation->removeListener (this);

    listenedConversation = server.getSelectedConversation();

    if (listenedConversation != nullptr)
        listenedConversation->addListener (this);
}
} // namespace ry
