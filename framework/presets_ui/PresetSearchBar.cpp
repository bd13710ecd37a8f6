/*
 * Shows the search field between an optional bank chip on the left and filter chips on the right.
 * updateFilters rebuilds the chips from bankName, tags, author and category and then refreshes
 * opacity and layout, so those values have to be set before it runs. paint takes the edges of its
 * boxes from the bounds that resized has set. Typing reaches the listeners after a delay, clicks
 * reach them at once. banksShown and filtersShown decide what is dimmed, both in updateOpacity and
 * in paint.
 */
#include "PresetSearchBar.h"
#include "PresetIcons.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeBackground = 0x20000000, schemeAccent = 0x20000002;
}

PresetSearchBar::Filter::Filter (PresetSearchBar& bar, const juce::Path& iconPath, const juce::String& text, bool bank,
                                 OrvaneParameterFloat* scale)
    : owner (bar), isBankChip (bank), uiScale (scale), icon (iconPath, 2, scale), label (text, text, scale)
{
    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon);
    label.setJustificationType (juce::Justification::left);
    // Keeps the letters at full width; a label that is too narrow cuts its text instead of
    // squeezing it.
    label.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (label);
    // The chip takes the clicks itself and its children get none, so mouseUp below sees a click
    // anywhere on it.
    setInterceptsMouseClicks (true, false);
}

// The 18 units are the icon's 16 and the gap of 2 from resized. At scale 1.25 a 40 pixel text
// gives 62, and resized takes 20 + 2, which leaves the label its 40. Truncating the parts
// separately never takes more than truncating their sum.
int PresetSearchBar::Filter::getPreferredWidth()
{
    return (int) ((float) getLabelTextWidth (label) + 18.0f * WidgetDrawing::scaleOf (uiScale));
}

void PresetSearchBar::Filter::resized()
{
    const auto t = WidgetDrawing::scaleOf (uiScale);
    auto area = getLocalBounds();
    icon.setBounds (area.removeFromLeft (std::min (area.getWidth(), (int) (16.0f * t))));
    area.removeFromLeft (std::min (area.getWidth(), (int) (2.0f * t)));
    label.setBounds (area);
}

void PresetSearchBar::Filter::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;
    // The call goes through the bar rather than this chip: a listener that ends in updateFilters
    // deletes the chip while the call is still running, but the bar lives on.
    auto& bar = owner;
    if (isBankChip)
        bar.listeners.call ([&bar] (Listener& l) { l.banksButtonClicked (&bar); });
    else
        bar.listeners.call ([&bar] (Listener& l) { l.filtersButtonClicked (&bar); });
}

PresetSearchBar::PresetSearchBar (OrvaneParameterFloat* scale, DelayedCallScheduler& delayedCalls)
    : uiScale (scale), searchIcon (PresetIcons::makeMagnifierPath(), 7, scale), clearSearchButton (0, scale),
      clearFiltersButton (0, scale), scheduler (delayedCalls)
{
    addAndMakeVisible (searchField);
    searchField.addListener (this);
    searchField.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    searchField.setTextToShowWhenEmpty ("search presets", juce::Colours::white.withAlpha ((juce::uint8) 0x80));

    addAndMakeVisible (searchIcon);
    searchIcon.setAlpha (0.5f);
    searchIcon.setInterceptsMouseClicks (false, false);

    addChildComponent (clearSearchButton);
    addChildComponent (clearFiltersButton);
    clearSearchButton.onClick = [this] {
        searchField.setText ({}, true);
        // Clearing is reported directly, without waiting for the delay that typing goes through.
        listeners.call ([this] (Listener& l) { l.searchTextChanged (this); });
        clearSearchButton.setVisible (false);
    };
    clearFiltersButton.onClick = [this] { listeners.call ([this] (Listener& l) { l.clearFiltersClicked (this); }); };

    updateFilters();
}

PresetSearchBar::~PresetSearchBar()
{
    // Drops the scheduled call before the other members go, as its callback uses the bar and its
    // listeners.
    pendingSearch.reset();
}

float PresetSearchBar::getScale() const
{
    return WidgetDrawing::scaleOf (uiScale);
}

void PresetSearchBar::textEditorTextChanged (juce::TextEditor&)
{
    // Each change drops the waiting call and starts a new delay, so a quick run of keystrokes
    // leads to one search after the last of them.
    pendingSearch.reset();
    pendingSearch = scheduler.schedule (searchDelayMs, [this] {
        // Keeps the caller alive until the call is over.
        const auto finished = std::move (pendingSearch);
        listeners.call ([this] (Listener& l) { l.searchTextChanged (this); });
    });
}

// Chips are deleted and made anew on each call, so no pointer to one may be kept across it. Texts
// are cut to 10 characters. A single tag is shown by name, while three tags share one chip that
// reads "3".
void PresetSearchBar::updateFilters()
{
    bankChip.reset();
    filterChips.clear();

    const auto chip = [this] (const juce::Path& icon, const juce::String& text, bool bank) {
        auto* filter = new Filter (*this, icon, text.substring (0, 10), bank, uiScale);
        addAndMakeVisible (filter);
        return filter;
    };

    if (bankName.isNotEmpty())
        bankChip.reset (chip (PresetIcons::makeBankIcon(), bankName, true));
    if (tags.size() == 1)
        filterChips.add (chip (PresetIcons::makeTagIcon(), tags[0], false));
    else if (tags.size() > 1)
        filterChips.add (chip (PresetIcons::makeTagIcon(), juce::String (tags.size()), false));
    if (author.isNotEmpty())
        filterChips.add (chip (PresetIcons::makeAuthorIcon(), author, false));
    if (category.isNotEmpty())
        filterChips.add (chip (PresetIcons::makeCategoryIcon(), category, false));

    updateOpacity();
    resized();
    repaint();
}

// An open panel dims the chips that belong to the other one: filters dim the bank chip, banks dim
// the filter chips. The field is dimmed only while empty, so a typed search stays fully readable.
void PresetSearchBar::updateOpacity()
{
    const auto half = [] (bool dim) { return dim ? 0.5f : 1.0f; };
    if (bankChip != nullptr)
        bankChip->setAlpha (half (filtersShown));
    for (auto* chip : filterChips)
        chip->setAlpha (half (banksShown));
    clearFiltersButton.setAlpha (half (banksShown));
    clearSearchButton.setAlpha (half (banksShown || filtersShown));
    searchField.setAlpha (half ((banksShown || filtersShown) && searchField.isEmpty()));
}

// Slices are taken from both ends and the field gets the rest, so the order of the calls is the
// layout. At scale 1 a bar of 400 by 24 without chips puts the clear button at 382 to 394, the
// icon at 6 to 30 and the field at 30 to 376. Each slice is capped at the width still left.
void PresetSearchBar::resized()
{
    const auto s = getScale();
    const int m = (int) (6.0f * s), g = (int) (16.0f * s), b = (int) (12.0f * s);
    juce::Rectangle<int> area (m, 0, std::max (getWidth() - 2 * m, 0), getHeight());
    const auto takeLeft = [&area] (int w) { return area.removeFromLeft (std::min (w, area.getWidth())); };
    const auto takeRight = [&area] (int w) { return area.removeFromRight (std::min (w, area.getWidth())); };

    if (bankChip != nullptr)
    {
        bankChip->setBounds (takeLeft (bankChip->getPreferredWidth()));
        takeLeft (g);
    }
    if (! filterChips.isEmpty())
    {
        clearFiltersButton.setBounds (takeRight (b));
        // Chips are placed from right to left, so the tag chip, added first, ends up furthest
        // right.
        for (auto* chip : filterChips)
        {
            takeRight (m);
            chip->setBounds (takeRight (chip->getPreferredWidth()));
        }
        takeRight (g);
    }
    clearSearchButton.setBounds (takeRight (b));
    takeRight (m);
    searchIcon.setBounds (takeLeft (getHeight()));
    searchField.setBounds (area);

    const int topIndent = (int) (3.0f * s);
    if (searchField.getLeftIndent() != 0 || searchField.getTopIndent() != topIndent)
        searchField.setIndents (0, topIndent);
    // Comes after the indents, because the font height is worked out from the top indent: (24 - 2
    // * 3) * 0.7 = 12.6 for a bar 24 high.
    applyFieldFont();
}

void PresetSearchBar::applyFieldFont()
{
    auto font = getLookAndFeel().getAlertWindowFont().withHeight ((float) (getHeight() - 2 * searchField.getTopIndent()) * 0.7f);
    font.setBold (false);
    searchField.setFont (font);
    // setFont covers only text entered later, so text already in the field has to be changed
    // separately.
    searchField.applyFontToAllText (font);
}

void PresetSearchBar::lookAndFeelChanged()
{
    applyFieldFont();
}

void PresetSearchBar::paint (juce::Graphics& g)
{
    const auto s = getScale();
    const int W = getWidth(), H = getHeight(), r = (int) (5.0f * s), midY = H / 2;
    const auto c = findColour (schemeAccent);
    const auto faint = c.withAlpha ((juce::uint8) 0x0d);
    const auto outline = [&c] (bool dim) { return dim ? c.withAlpha ((juce::uint8) 0x80) : c; };
    const bool anyPanel = banksShown || filtersShown;

    g.fillAll (findColour (schemeBackground));
    // L and R lie in the middle of the 16 unit gaps beside the search area, and 0 or the full
    // width means there is no box on that side. At scale 1 an icon at x = 82 gives L = 74: the
    // bank box ends at 69, the search box starts at 79 and a short line joins them.
    const int L = bankChip != nullptr ? (int) ((float) searchIcon.getX() - 8.0f * s) : 0;
    const int R = ! filterChips.isEmpty() ? (int) ((float) clearSearchButton.getRight() + 8.0f * s) : W;

    if (L > 0)
    {
        g.setColour (outline (anyPanel));
        g.drawLine ((float) (L - r), (float) midY, (float) (L + r), (float) midY);
        g.setColour (faint);
        g.fillRect (0, 0, L - r, H);
        g.setColour (outline (filtersShown));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) (L - r), (float) H), 1.0f);
    }
    if (R < W)
    {
        g.setColour (outline (anyPanel));
        g.drawLine ((float) (R - r), (float) midY, (float) (R + r), (float) midY);
        g.setColour (faint);
        g.fillRect (R + r, 0, W - (R + r), H);
        g.setColour (outline (banksShown));
        g.drawRect (juce::Rectangle<float> ((float) (R + r), 0.0f, (float) (W - (R + r)), (float) H), 1.0f);
    }
    const int left = L > 0 ? L + r : 0, right = R < W ? R - r : W;
    g.setColour (faint);
    g.fillRect (left, 0, right - left, H);
    g.setColour (outline (anyPanel));
    g.drawRect (juce::Rectangle<float> ((float) left, 0.0f, (float) (right - left), (float) H), 1.0f);
}
