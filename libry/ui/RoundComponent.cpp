/*
 * Shows one round of a conversation as a prompt stacked above a description, and turns the state
 * of the round and its conversation into text, buttons and a progress animation. Changes arrive
 * through listener callbacks: DescriptionComponent::update picks the text and the visible buttons,
 * and a round change then calls contentChanged, because positions and heights are worked out only
 * in resized. The buttons do not change the round themselves but send commands to the server. A
 * strip in the description's bottom row names the models and offers the round's plan as a tooltip
 * and for copying.
 */
#include "RoundComponent.h"

#include "AssistantArtwork.h"
#include "BaseLookAndFeel.h"

#include <RyAssistantServer.h>

namespace ry
{
namespace
{
const char* const processingMessages[] = { "understanding request", "investigating plug-in parameters",
                                           "generating updated settings" };

void setIconImages (juce::ImageButton& button, AssistantArtwork::Icon icon, juce::Colour normal, juce::Colour over,
                    juce::Colour down)
{
    // One image serves all three states and is tinted by the overlay colour of each. The last
    // argument is the alpha threshold for mouse hits: at 0 the transparent parts of an icon take
    // clicks too.
    const auto image = AssistantArtwork::makeIcon (icon);
    button.setImages (false, true, true, image, 1.0f, normal, image, 1.0f, over, image, 1.0f, down, 0.0f);
}
} // namespace

//==============================================================================
RoundComponent::RoundComponent (std::function<void()> onContentChanged, RyAssistantServer& server,
                                std::shared_ptr<ClientConversation> conversation, std::shared_ptr<ClientRound> r)
    : contentChanged (std::move (onContentChanged)), round (r), promptComponent (*this, r),
      descriptionComponent (*this, server, std::move (conversation), r)
{
    addChildComponent (promptComponent);
    promptComponent.setVisible (round->prompt.isNotEmpty());
    // Text laid out on later turns of the message loop changes the height after resized has
    // returned, so both children report it through the same callback that round changes use.
    promptComponent.onHeightChanged = descriptionComponent.onHeightChanged = [this] { contentChanged(); };
    addAndMakeVisible (descriptionComponent);

    if (round->role == ClientRound::Role::unknown)
        round->addListener (this);
}

RoundComponent::~RoundComponent()
{
    round->removeListener (this);
}

void RoundComponent::resized()
{
    const auto w = getWidth();
    intrinsicHeight = 0;

    if (promptComponent.isVisible())
    {
        // A text's height depends on its width, so the child first gets the width with height 0 to
        // work out its intrinsic height, and then its real height. The description starts below
        // that, or at 0 without a prompt.
        promptComponent.setBounds (0, 0, w, 0);
        const auto h = promptComponent.getIntrinsicHeight();
        promptComponent.setBounds (0, 0, w, h);
        intrinsicHeight = h;
    }

    descriptionComponent.setBounds (0, intrinsicHeight, w, 0);
    const auto d = descriptionComponent.getIntrinsicHeight();
    descriptionComponent.setBounds (0, intrinsicHeight, w, d);
    intrinsicHeight += d;
}

void RoundComponent::roundChanged (ClientRound&)
{
    promptComponent.setVisible (round->prompt.isNotEmpty());
    contentChanged();
}

//==============================================================================
RoundComponent::PromptComponent::PromptComponent (RoundComponent& o, std::shared_ptr<ClientRound> r)
    : MessageComponent (r->prompt, true), owner (o), round (std::move (r))
{
    if (round->role == ClientRound::Role::unknown)
        round->addListener (this);
}

RoundComponent::PromptComponent::~PromptComponent()
{
    round->removeListener (this);
}

void RoundComponent::PromptComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (BaseLookAndFeel::promptBackgroundColourId).withAlpha ((juce::uint8) 0x80));
    MessageComponent::paint (g);
}

void RoundComponent::PromptComponent::roundChanged (ClientRound&)
{
    markdown = round->prompt;
    setMarkdownString (markdown);
    owner.contentChanged();
}

//==============================================================================
RoundComponent::DescriptionComponent::DescriptionComponent (RoundComponent& o, RyAssistantServer& server,
                                                            std::shared_ptr<ClientConversation> c, std::shared_ptr<ClientRound> r)
    : MessageComponent (r->description, r->role == ClientRound::Role::user), owner (o), assistantServer (server),
      conversation (std::move (c)), round (std::move (r))
{
    for (juce::Button* b : std::initializer_list<juce::Button*> { &selectButton, &branchButton, &redoButton, &deleteButton,
                                                                  &errorIcon, &retryButton, &cancelButton })
    {
        addChildComponent (b);
        // A click must not flip the toggle state by itself: on the select button it shows whether
        // this round is the conversation's selected one, and it is set from selectedRoundId alone.
        b->setClickingTogglesState (false);

        if (b != &errorIcon)
            b->addListener (this);
    }

    addChildComponent (rotatingLogo);
    rotatingLogo.setAlpha (0.5f);
    addAndMakeVisible (modelInfoComponent);
    update();
    selectButton.setToggleState (round->id == conversation->selectedRoundId, juce::dontSendNotification);
    conversation->addListener (this);
    round->addListener (this);
}

RoundComponent::DescriptionComponent::~DescriptionComponent()
{
    stopTimer();
    conversation->removeListener (this);
    round->removeListener (this);
}

void RoundComponent::DescriptionComponent::update()
{
    const auto lastRoundId = conversation->getLastRoundId();
    const auto isLast = round->id == lastRoundId;
    const auto postPending = conversation->isAnswerPending();
    const auto isUser = round->role == ClientRound::Role::user;
    const auto isAssistant = round->role == ClientRound::Role::assistant;
    const auto parent = hasParent();
    const auto conversationError = hasConversationError();
    const auto descriptionError = hasDescriptionError();

    if (isUser != indented)
    {
        indented = isUser;
        displayMarkdown();
    }

    modelInfoComponent.orchestratorModelName = round->modelInfo.orchestratorModelName;
    modelInfoComponent.workerModelName = round->modelInfo.workerModelName;
    modelInfoComponent.descriptionModelName = round->modelInfo.descriptionModelName;
    modelInfoComponent.planText = ModelInfoComponent::planTextOf (*round);
    modelInfoComponent.repaint();

    selectButton.setVisible (! round->settings.isVoid());
    branchButton.setVisible (parent);
    redoButton.setVisible (parent && ! postPending && isLast);
    deleteButton.setVisible (! parent && ! postPending && isUser);
    // A description error shows on its own round, while a conversation error shows only on the
    // conversation's last round. Retry comes with either of them, cancel only with the
    // conversation error.
    const auto showError = isAssistant && (descriptionError || (conversationError && isLast));
    errorIcon.setVisible (showError);
    retryButton.setVisible (showError);
    cancelButton.setVisible (isLast && isAssistant && conversationError);
    rotatingLogo.setVisible (! conversationError && ! descriptionError
                             && (round->descriptionPending || (postPending && ! parent && isAssistant)));
    errorIcon.setTooltip (conversationError ? conversation->error : round->descriptionError);

    // `markdown` keeps the text without dots, from which timerCallback builds each animated
    // version. Stopping the timer matters for final texts: another tick would wrap a finished
    // description in emphasis and add dots to it.
    auto show = [this] (const juce::String& text, float alpha, bool runTimer) {
        markdown = text;
        setMarkdownString (markdown);
        setTextAlpha (alpha);

        if (runTimer)
            startTimer (750);
        else
            stopTimer();
    };
    auto resetProgress = [this] {
        lastMessageChange = 0;
        messageIndex = 0;
    };

    if (parent)
    {
        // Pending is tested before empty: a description still being prepared can be empty as well,
        // and would otherwise be reported as failed.
        if (round->descriptionPending)
            show ("settings ready, preparing description", 0.5f, true);
        else if (isAssistant && round->description.isEmpty())
            show ("description generation failed", 1.0f, false);
        else
            show (round->description, 1.0f, false);

        return;
    }

    if (! isAssistant)
    {
        show (round->description, 1.0f, false);
        resetProgress();
        return;
    }

    if (conversationError || descriptionError)
    {
        show ("settings generation failed", 0.5f, false);
        resetProgress();
        return;
    }

    // Zero means that no wait has begun. update can run many times during one wait, so the start
    // time, index and interval are set only the first time; otherwise each notification would
    // restart the sequence. The interval is 5000 to 8999 ms.
    if (lastMessageChange == 0)
    {
        lastMessageChange = juce::Time::currentTimeMillis();
        messageIndex = 0;
        messageInterval = 5000 + juce::Random::getSystemRandom().nextInt (4000);
    }

    if (conversation->intent == ClientConversation::UserIntent::create && conversation->roundIds.size() < 2)
        show ("generating new sound", 0.5f, true);
    else if (conversation->intent == ClientConversation::UserIntent::modify || conversation->roundIds.size() >= 2)
        show (processingMessages[messageIndex], 0.5f, true);
    else
        show ("processing", 0.5f, true);
}

void RoundComponent::DescriptionComponent::timerCallback()
{
    // The count runs 1, 2, 3, 0, so "processing" gets one to three dots and then none, a step
    // every 750 ms.
    dotCount = dotCount < 3 ? dotCount + 1 : 0;
    const auto now = juce::Time::currentTimeMillis();

    if (! hasConversationError() && ! hasDescriptionError() && ! hasParent() && round->role == ClientRound::Role::assistant
        && lastMessageChange > 0 && now - lastMessageChange >= messageInterval)
    {
        // The index goes 0, 1, 2 and stays at 2, the last message, however long the wait lasts. A
        // wait that began with "generating new sound" has index 0 as well, so its next text is
        // "investigating plug-in parameters".
        messageIndex = messageIndex < 1 ? messageIndex + 1 : 2;
        lastMessageChange = now;
        messageInterval = 5000 + juce::Random::getSystemRandom().nextInt (4000);
        markdown = processingMessages[messageIndex];
    }

    // The asterisks are markdown emphasis. The result goes to setMarkdownString but not into
    // `markdown`, or the dots and asterisks would pile up from tick to tick.
    setMarkdownString ("*" + markdown + juce::String::repeatedString (".", dotCount) + "*");
}

void RoundComponent::DescriptionComponent::resized()
{
    // The base class goes first: H starts from the text height in intrinsicHeight and grows with
    // each row added below the text, and the sum is written back at the end.
    MessageComponent::resized();
    const auto W = getWidth();
    auto H = intrinsicHeight;

    if (errorIcon.isVisible())
    {
        const auto s = juce::jmin (W - 16, 30);
        errorIcon.setBounds ((W - s) + (s - 16) / 2 - 8, (H - 16) / 2, 16, 16);

        if (hasParent())
        {
            // At a width of 400, s is 30 and `a` goes from 354 to 338, so the retry button covers
            // x 246 to 346, left of the error icon at 369. Both are centred on the text's height.
            auto a = W - 16 - s;
            a -= juce::jmin (a, 16);
            const auto c = juce::jmin (a, 100);
            retryButton.setBounds (a - c - (100 - c) / 2 + 8, (H - 20) / 2, 100, 20);
            H += 8;
        }
        else
        {
            // Each button is centred in its half of the width: at 400, cancel starts at 50 and
            // retry at 250. The 44 pixels are 8 above the buttons, their own 20 and 16 below.
            cancelButton.setBounds ((W / 2 - 100) / 2, H + 8, 100, 20);
            retryButton.setBounds (W / 2 + (W - W / 2 - 100) / 2, H + 8, 100, 20);
            H += 44;
        }
    }

    const auto hasRow = selectButton.isVisible() || branchButton.isVisible() || redoButton.isVisible() || deleteButton.isVisible()
                        || rotatingLogo.isVisible();

    if (! hasRow)
    {
        // The strip lives in the bottom row only: without the row it takes no room.
        modelInfoComponent.setBounds ({});
        intrinsicHeight = H + 6;
        return;
    }

    auto r = W - 16;
    // The select button and the logo share one slot. When both are visible the select button gets
    // it, and the logo keeps the bounds it had.
    juce::Component* slot = selectButton.isVisible()   ? static_cast<juce::Component*> (&selectButton)
                            : rotatingLogo.isVisible() ? static_cast<juce::Component*> (&rotatingLogo)
                                                       : nullptr;

    // The strip ends where the first icon starts: the select slot reaches two pixels
    // further left than the width the icons take from the row.
    auto iconsLeft = W;

    if (slot != nullptr)
    {
        const auto s = juce::jmin (r, 30);
        r -= s;
        slot->setBounds (W - s - 10, H + 6, s + 4, 20);
        iconsLeft = slot->getX();
    }

    // Icons are placed from right to left, and a hidden one leaves no gap. At a width of 400 with
    // the slot in use, r is 354 here; the branch button takes it to 324 and sits at x 332, the
    // redo button takes it to 294 and sits at x 302.
    for (auto* b : { &branchButton, &redoButton, &deleteButton })
        if (b->isVisible())
        {
            const auto c = juce::jmin (r, 30);
            r -= c;
            b->setBounds (r + 8, H + 8, c, 16);
            iconsLeft = juce::jmin (iconsLeft, r + 8);
        }

    // With those two icons the strip is 294 wide and ends at 302. With the slot alone, r would
    // allow 354, but iconsLeft - 8 limits it to 352, so that it ends at 360, where the slot
    // begins. The outer jmax keeps the width from going negative in a narrow view.
    modelInfoComponent.setBounds (8, H + 8, juce::jmax (0, juce::jmin (r, iconsLeft - 8)), 16);
    intrinsicHeight = H + 30;
}

void RoundComponent::DescriptionComponent::lookAndFeelChanged()
{
    MessageComponent::lookAndFeelChanged();
    // The buttons hold the colours they were last given, so a change of look has to hand them over
    // again.
    const auto normal = findColour (BaseLookAndFeel::iconColourId);
    const auto over = normal.withMultipliedBrightness (1.2f);
    const auto down = findColour (BaseLookAndFeel::iconHighlightColourId);
    const auto error = findColour (BaseLookAndFeel::errorColourId);
    using Icon = AssistantArtwork::Icon;
    setIconImages (selectButton, Icon::mark, normal, over, down);
    setIconImages (branchButton, Icon::branch, normal, over, down);
    setIconImages (redoButton, Icon::redo, normal, over, down);
    setIconImages (deleteButton, Icon::bin, normal, error, down);
    setIconImages (errorIcon, Icon::error, error, error, error);
}

void RoundComponent::DescriptionComponent::conversationSelectedRoundChanged (ClientConversation&)
{
    selectButton.setToggleState (round->id == conversation->selectedRoundId, juce::dontSendNotification);
}

void RoundComponent::DescriptionComponent::conversationErrorChanged (ClientConversation&)
{
    update();
}

void RoundComponent::DescriptionComponent::roundChanged (ClientRound&)
{
    // update comes first: the layout that contentChanged asks for depends on which buttons are
    // visible and on the new text.
    update();
    owner.contentChanged();
}

void RoundComponent::DescriptionComponent::buttonClicked (juce::Button* button)
{
    if (button == &selectButton)
    {
        assistantServer.selectRound (conversation, round->id);
    }
    else if (button == &branchButton)
    {
        assistantServer.branchConversation (conversation, round->id);
    }
    else if (button == &redoButton)
    {
        assistantServer.redoLastPrompt (conversation);
    }
    else if (button == &retryButton)
    {
        assistantServer.retryRound (conversation, round);
    }
    else if (button == &cancelButton)
    {
        assistantServer.cancelLastRound (conversation);
    }
    else if (button == &deleteButton)
    {
        // The conversation's notification rebuilds every round view, this one included:
        // nothing of this view may be touched after the command.
        assistantServer.deleteLocalRound (conversation, juce::String (round->id));
    }
}
} // namespace ry

namespace ry
{
//==============================================================================
juce::String RoundComponent::DescriptionComponent::ModelInfoComponent::planTextOf (const ClientRound& round)
{
    if (round.role != ClientRound::Role::assistant || ! round.plan.has_value())
        return {};

    juce::StringArray entries;

    for (auto& entry : *round.plan)
    {
        if (entry == nullptr)
            continue;

        // Numbering counts the entries kept, so a null entry leaves no hole. A plan of a null
        // entry and one with section "Filter", parameters a and b and worker prompt "warmer" gives
        // "1. Filter [a, b]" with "warmer" on the next line.
        auto text = juce::String (entries.size() + 1) + ". " + entry->section;

        if (! entry->parameters.empty())
        {
            juce::StringArray parameters;

            for (auto& p : entry->parameters)
                parameters.add (p);

            text << " [" << parameters.joinIntoString (", ") << "]";
        }

        if (entry->workerPrompt.isNotEmpty())
            text << "\n" << entry->workerPrompt;

        entries.add (text);
    }

    return entries.joinIntoString ("\n\n");
}

juce::String RoundComponent::DescriptionComponent::ModelInfoComponent::tooltipAt (int x) const
{
    // The plan belongs to the orchestrator's glyph, which is drawn first, from x 0. Without an
    // orchestrator name another model's glyph would stand there, so no tip is given.
    return planText.isNotEmpty() && orchestratorModelName.isNotEmpty() && x <= glyphWidth ? planText : juce::String();
}

juce::Font RoundComponent::DescriptionComponent::ModelInfoComponent::glyphFontOf (juce::LookAndFeel& lookAndFeel)
{
    // JUCE matches a family by its exact name and falls back glyph by glyph to nothing, so
    // a system without the colour emoji family gets the look-and-feel's embedded outlines.
    static const bool systemHasEmoji = juce::Font::findAllTypefaceNames().contains ("Apple Color Emoji");
    auto* base = dynamic_cast<BaseLookAndFeel*> (&lookAndFeel);

    if (systemHasEmoji || base == nullptr)
        return juce::Font ("Apple Color Emoji", 12.0f, juce::Font::plain);

    // Its tall accents make its height far more than its pictures: sized by its em, as
    // the colour emoji are, the pictures are about as large.
    return base->getSymbolFont().withPointHeight (12.0f);
}

juce::AttributedString RoundComponent::DescriptionComponent::ModelInfoComponent::getShownText() const
{
    auto* base = dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel());
    const auto textFont = base != nullptr ? base->getFont().withHeight (10.0f) : juce::Font (12.0f);
    const auto glyphFont = glyphFontOf (getLookAndFeel());
    const auto colour = findColour (juce::Label::textColourId);
    juce::AttributedString text;

    const std::pair<const juce::String*, const char*> models[] = {
        { &orchestratorModelName, "\xf0\x9f\xa7\xa0" },
        { &workerModelName, "\xf0\x9f\x8f\x8b\xef\xb8\x8f" },
        { &descriptionModelName, "\xe2\x9c\x8d\xef\xb8\x8f" },
    };

    for (auto& [name, glyph] : models)
    {
        if (name->isEmpty())
            continue;

        // The gap goes before each entry except the first one shown, so a model without a name
        // leaves neither a glyph nor a gap.
        if (text.getText().isNotEmpty())
            text.append ("   ", textFont, colour);

        text.append (juce::String::fromUTF8 (glyph), glyphFont, colour);
        text.append (" " + *name, textFont, colour);
    }

    return text;
}

void RoundComponent::DescriptionComponent::ModelInfoComponent::paint (juce::Graphics& g)
{
    const auto text = getShownText();

    if (text.getText().isEmpty())
        return;

    // Glyphs and names stand on one baseline, centred in the strip: a text layout of
    // several faces would line up their tops, and the names would stand above the glyphs.
    float ascent = 0, descent = 0;

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        ascent = juce::jmax (ascent, text.getAttribute (i).font.getAscent());
        descent = juce::jmax (descent, text.getAttribute (i).font.getDescent());
    }

    // At a height of 16, with an ascent of 10 and a descent of 3, 3 pixels are left over; half of
    // them go above the text, which puts the baseline at 11.5.
    const auto baseline = ((float) getHeight() - ascent - descent) * 0.5f + ascent;
    auto x = 0.0f;

    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute (i);
        const auto piece = text.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (attribute.font, piece, x, baseline);
        g.setColour (attribute.colour);
        glyphs.draw (g);
        // Each piece starts where the one before ends, by the width of that piece in its own font.
        x += attribute.font.getStringWidthFloat (piece);
    }
}

void RoundComponent::DescriptionComponent::ModelInfoComponent::mouseUp (const juce::MouseEvent& e)
{
    // The conditions match those of tooltipAt, so a click copies the plan exactly where the
    // tooltip shows it; a drag does not count as a click.
    if (e.mouseWasDraggedSinceMouseDown() || planText.isEmpty() || orchestratorModelName.isEmpty() || e.x > glyphWidth)
        return;

    juce::SystemClipboard::copyTextToClipboard (planText);
    tooltipWindow->displayTip (e.getScreenPosition(), "copied to clipboard");
    // This is the strip's own timer, apart from the one that animates the dots. Its callback stops
    // it on the first tick, so the tip is hidden once, after 1.5 seconds, and another click in the
    // meantime starts the wait again.
    startTimer (1500);
}

void RoundComponent::DescriptionComponent::ModelInfoComponent::timerCallback()
{
    stopTimer();
    tooltipWindow->hideTip();
}
} // namespace ry
