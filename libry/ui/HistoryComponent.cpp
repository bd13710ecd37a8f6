/*
 * Lists the server's conversations as scrolling rows and asks for further ones when the end of the
 * list comes into view. rebuildEntries() destroys all rows and makes them anew; layoutEntries()
 * stacks them, sizes the content and ends by checking whether more should be fetched.
 * followedLinks holds the links already requested during this showing. Selecting or deleting a
 * conversation goes through the server, whose notifications can destroy the very row that made the
 * call, so handlers work on local copies.
 */
#include "HistoryComponent.h"

#include "AssistantArtwork.h"
#include "BaseLookAndFeel.h"
#include "RyLookAndFeel.h"

namespace ry
{
HistoryComponent::HistoryComponent (RyAssistantServer& s) : server (s)
{
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (false, false, true, false);
    viewport.setViewedComponent (&content, false);
    rebuildEntries();
    server.addListener (this);
}

HistoryComponent::~HistoryComponent()
{
    // Unregistered first, so that no notification can rebuild the rows while they are being
    // destroyed.
    server.removeListener (this);

    while (! entries.empty())
        entries.pop_back();
}

juce::String HistoryComponent::ageText (juce::int64 nowMs, juce::int64 modifiedMs)
{
    // Whole seconds, then the largest unit that fits, rounded down: 90,000 ms gives "1m" and
    // 5,400,000 ms gives "1h".
    const auto s = (juce::int64) ((double) (nowMs - modifiedMs) * 0.001);

    if (s <= 59)
        return juce::String (s) + "s";

    if (s <= 3599)
        return juce::String (s / 60) + "m";

    if (s <= 86399)
        return juce::String (s / 3600) + "h";

    return juce::String (s / 86400) + "d";
}

void HistoryComponent::visibilityChanged()
{
    forgetFollowedLinksWhenHidden();
    fetchMoreWhenEndInView();
    // A row sets its age text only in its constructor, so rebuilding here also brings the ages up
    // to date.
    rebuildEntries();
}

void HistoryComponent::parentHierarchyChanged()
{
    // Leaving the parent ends the showing without a visibilityChanged() call, so the links are
    // forgotten here as well.
    forgetFollowedLinksWhenHidden();
}

void HistoryComponent::forgetFollowedLinksWhenHidden()
{
    if (! isShowing())
        followedLinks.clear();
}

void HistoryComponent::resized()
{
    viewport.setBounds (0, 0, getWidth(), getHeight());
    layoutEntries();
}

void HistoryComponent::fetchMoreWhenEndInView()
{
    // Each link is followed once while the page is in view: a service that hands out the
    // same link again gets no further request until the page is opened again.
    const auto listing = server.getConversationListing();

    // The content's bottom is measured in the viewport and rises as the list scrolls. Content 900
    // high in a viewport of 400 reaches the limit at a y of -500. A list shorter than the viewport
    // meets the condition without any scrolling.
    if (isShowing() && content.getBottom() <= viewport.getHeight() && listing.hasMore && ! listing.fetching
        && ! followedLinks.contains (listing.nextLink))
    {
        // Recorded before the request, so that a call leading back here cannot send the same link
        // twice.
        followedLinks.add (listing.nextLink);
        server.fetchMoreConversations();
    }
}

void HistoryComponent::rebuildEntries()
{
    while (! entries.empty())
        entries.pop_back();

    for (auto& conversation : server.getConversations())
    {
        auto entry = std::make_unique<Entry> (server, conversation);
        content.addAndMakeVisible (*entry);
        // A row's icons and age font are set only in lookAndFeelChanged(), so it is triggered by
        // hand once the row has a parent to inherit its look from.
        entry->sendLookAndFeelChange();
        entries.push_back (std::move (entry));
    }

    if (server.getConversationListing().hasMore)
    {
        auto loading = std::make_unique<LoadingMoreEntry>();
        loading->setAlpha (0.5f);
        content.addAndMakeVisible (*loading);
        loading->sendLookAndFeelChange();
        entries.push_back (std::move (loading));
    }

    layoutEntries();
}

void HistoryComponent::layoutEntries()
{
    const auto W = getWidth();
    const auto y = IntrinsicHeightComponent::stackRows (entries, W);
    content.setSize (W, entries.empty() ? 40 : y + 20);
    // New rows or a new size may leave the end of the list in view, with no scroll to report it.
    fetchMoreWhenEndInView();
}

void HistoryComponent::LoadingMoreEntry::resized()
{
    // A square with 6 pixels free above and below: a row 40 high gets a 28-pixel spinner.
    const auto s = getHeight() - 12;
    spinner.setBounds ((getWidth() - s) / 2, (getHeight() - s) / 2, s, s);
}

//==============================================================================
HistoryComponent::Entry::Entry (RyAssistantServer& s, std::shared_ptr<ClientConversation> c)
    : MessageComponent ({}, true), server (s), conversation (std::move (c))
{
    server.addListener (this);
    conversation->addListener (this);
    // A conversation without an id counts as local: it gets the delete button and amber text
    // instead of green.
    const auto local = conversation->id.isEmpty();
    // A local entry's delete button sits where the text would start: the text begins
    // after it (the button of a one-line entry ends 54 pixels in).
    textInset = local ? deleteButtonInset : 0;
    update();
    addAndMakeVisible (selectionButton);
    // Clicks on the mark fall through to the row, whose mouseDown() selects the conversation.
    selectionButton.setInterceptsMouseClicks (false, false);

    if (local)
    {
        addAndMakeVisible (deleteButton);
        deleteButton.addListener (this);
    }

    addAndMakeVisible (ageLabel);
    ageLabel.setJustificationType (juce::Justification::right);
    ageLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    ageLabel.setColour (juce::Label::textColourId, local ? RyLookAndFeel::RyVintageAmber : RyLookAndFeel::RyVintageGreen);
    ageLabel.setAlpha (0.7f);
    // DistantFuture stands for a conversation with no real change time, for which an age would
    // make no sense.
    ageLabel.setText (conversation->modifiedAt == ClientConversation::DistantFuture
                          ? juce::String ("NEW")
                          : ageText (juce::Time::currentTimeMillis(), conversation->modifiedAt.toMilliseconds()),
                      juce::dontSendNotification);
    setColour (BaseLookAndFeel::messageTextColourId, local ? RyLookAndFeel::RyVintageAmber : RyLookAndFeel::RyVintageGreen);
}

HistoryComponent::Entry::~Entry()
{
    server.removeListener (this);
    conversation->removeListener (this);
}

void HistoryComponent::Entry::update()
{
    // A list entry shows the start of a very long name: the whole of it belongs to no row
    // of a list, and laying out a service's 150 KB name would hold the page.
    constexpr int shownNameLength = 500;
    const auto& name = conversation->name;
    markdown = name.isEmpty()                     ? juce::String ("*[empty]*")
               : name.length() <= shownNameLength ? name
                                                  : name.substring (0, shownNameLength) + juce::String::fromUTF8 ("\xe2\x80\xa6");
    setMarkdownString (markdown);
    // Compares pointers, so only the very object the server has selected is marked, not another
    // with the same name.
    selectionButton.setToggleState (conversation == server.getSelectedConversation(), juce::dontSendNotification);
}

void HistoryComponent::Entry::mouseDown (const juce::MouseEvent&)
{
    // Selecting may rebuild the list and delete this entry: nothing of it is touched after.
    auto& s = server;
    // The copied pointer keeps the conversation alive after the row's own is gone, and s refers to
    // the server itself, not to the row's member.
    auto c = conversation;
    s.selectConversation (c);
    s.setPage (RyAssistantServer::Page::chat);
}

void HistoryComponent::Entry::buttonClicked (juce::Button* button)
{
    if (button != &deleteButton)
        return;

    // The server's notification rebuilds the list and deletes this entry during the call.
    auto& s = server;
    auto c = conversation;
    s.deleteConversation (c);
}

void HistoryComponent::Entry::lookAndFeelChanged()
{
    MessageComponent::lookAndFeelChanged();
    // The icons are tinted with the current look-and-feel's colours, so they are set again with
    // each change of it.
    const auto a = findColour (BaseLookAndFeel::iconColourId);
    const auto b = findColour (BaseLookAndFeel::iconHighlightColourId);
    const auto mark = AssistantArtwork::makeIcon (AssistantArtwork::Icon::mark);
    selectionButton.setImages (false, true, true, mark, 1.0f, a, mark, 1.0f, a.withMultipliedBrightness (1.2f), mark, 1.0f, b);
    const auto bin = AssistantArtwork::makeIcon (AssistantArtwork::Icon::bin);
    deleteButton.setImages (false, true, true, bin, 1.0f, a, bin, 1.0f, RyLookAndFeel::ErrorRed, bin, 1.0f,
                            RyLookAndFeel::ErrorRed);
    ageLabel.setFont (getLookAndFeel().getLabelFont (ageLabel).withHeight (10.0f));
}

void HistoryComponent::Entry::paint (juce::Graphics& g)
{
    // A fifth-opaque black (51 of 255) behind the row, painted first so that the text stays on
    // top.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
    MessageComponent::paint (g);
}

void HistoryComponent::Entry::resized()
{
    MessageComponent::resized();
    const auto W = getWidth(), H = getHeight();
    // The mark and the delete button each take a square as wide as the row is high, as far as the
    // width allows. In a row 300 by 30 the mark starts at x 6 and the delete button spans 36 to
    // 54.
    const auto m = juce::jmin (W, H);
    selectionButton.setBounds ((m - 18) / 2, (H - 18) / 2, 18, 18);
    const auto c = juce::jmin (W - m, H);
    deleteButton.setBounds (m + (c - 18) / 2, (H - 18) / 2, 18, 18);
    // The age label gets what is left after an 8-pixel margin, at most 50 wide. The same row
    // leaves 232, so the label is 50 by 12 at x 242, y 18; in a very narrow row its width falls to
    // 0, never below.
    auto rest = juce::jmax (0, W - m - c);
    rest -= juce::jmin (rest, 8);
    const auto labelWidth = juce::jmin (rest, 50);
    const auto labelHeight = juce::jmin (H, 12);
    ageLabel.setBounds (W - 8 - labelWidth, H - labelHeight, labelWidth, labelHeight);
}
} // namespace ry
