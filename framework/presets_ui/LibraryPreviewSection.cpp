/*
 * Lays out a scaled page on the left and a scrolling column of preset facts on the right. show()
 * copies the facts into the controls and ends in resized(), which fits the page first, since the
 * column gets the width that is left, and then stacks the rows from top to bottom. referenceWidth
 * and referenceHeight must be set before a layout can happen, and setting them does not start one.
 */
#include "LibraryPreviewSection.h"
#include "PresetBrowserText.h"
#include "PresetIcons.h"
#include "PresetPageParts.h"
#include "ScaledPreview.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

LibraryPreviewSection::LibraryPreviewSection (std::unique_ptr<OrvanePage> page, OrvaneParameterFloat* scale)
    : previewPage (std::move (page)), uiScale (scale), presetIcon (PresetIcons::makePresetIcon(), 4, scale),
      titleLabel ("PRESET", "PRESET", scale), description (scale), categoryIcon (PresetIcons::makeCategoryIcon(), 4, scale),
      categoryLabel ("CATEGORY", "CATEGORY", scale), authorIcon (PresetIcons::makeAuthorIcon(), 4, scale),
      authorLabel ("AUTHOR", "AUTHOR", scale), authorLink (juce::URL(), {}, {}, scale),
      tagIcon (PresetIcons::makeTagIcon(), 3, scale), tagsLabel ({}, {}, scale), bankIcon (PresetIcons::makeBankIcon(), 4, scale),
      bankLabel ("BANK", "BANK", scale)
{
    // The page may be null; the facts column is then laid out just the same.
    if (previewPage != nullptr)
    {
        ScaledPreview::makeInert (*previewPage);
        addAndMakeVisible (*previewPage);
    }
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&column, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (4);

    titleLabel.setFontHeight (18.0f);
    titleLabel.setJustificationType (juce::Justification::centred);
    description.setReadOnly (true);
    description.setMultiLine (true, true);
    description.setScrollbarsShown (false);
    description.setIndents (0, 0);
    description.setJustification (juce::Justification::centredTop);
    description.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    for (auto* label : { &categoryLabel, &authorLabel, &tagsLabel, &bankLabel })
    {
        label->setFontHeight (16.0f);
        label->setJustificationType (juce::Justification::left);
        label->setAlpha (0.75f);
    }
    authorLink.setFontHeight (16.0f);
    authorLink.setJustificationType (juce::Justification::centred);
    authorLink.setAlpha (0.8f);
    for (auto* icon : { &categoryIcon, &authorIcon, &tagIcon, &bankIcon })
        icon->setAlpha (0.75f);
    for (auto* icon : { &presetIcon, &categoryIcon, &authorIcon, &tagIcon, &bankIcon })
        icon->setInterceptsMouseClicks (false, false);

    juce::Component* children[] = { &presetIcon,  &titleLabel, &description, &categoryIcon, &categoryLabel, &authorIcon,
                                    &authorLabel, &authorLink, &tagIcon,     &tagsLabel,    &bankIcon,      &bankLabel };
    for (auto* child : children)
        column.addAndMakeVisible (child);
}

void LibraryPreviewSection::show (const Facts& facts)
{
    // The default preset shows its name alone, and with no preset the title holds the fallback
    // name; the other rows are hidden in both cases.
    const bool details = facts.preset != nullptr && ! facts.isDefault;
    for (auto* c :
         std::initializer_list<juce::Component*> { &description, &categoryIcon, &categoryLabel, &authorIcon, &authorLabel,
                                                   &authorLink, &tagIcon, &tagsLabel, &bankIcon, &bankLabel })
        c->setVisible (details);

    const auto setFact = [] (juce::Label& label, const juce::String& value) {
        label.setText (value.isEmpty() ? juce::String ("empty") : value, juce::dontSendNotification);
        ScaledPreview::styleEmpty (label, value.isEmpty());
    };

    if (const auto& preset = facts.preset)
    {
        const auto title = preset->getName() + (facts.modified ? "*" : "");
        titleLabel.setText (title.isEmpty() ? juce::String ("empty") : title, juce::dontSendNotification);
        auto font = titleLabel.getFont();
        // An edited "Pad" reads "Pad*" in italics at full strength, while an unedited preset
        // without a name reads "empty" in italics at half strength.
        font.setItalic (facts.modified || title.isEmpty());
        titleLabel.setFont (font);
        titleLabel.setAlpha (title.isEmpty() ? 0.5f : 1.0f);
        description.setText (preset->description, false);
        setFact (categoryLabel, preset->category);
        setFact (authorLabel, preset->author);
        const auto address = PresetBrowserText::authorAddressText (preset->authorUrl);
        // resized() tests this url to decide whether the link gets a row, so it is cleared when
        // there is no address text to show.
        authorLink.url = address.isEmpty() ? juce::URL() : preset->authorUrl;
        authorLink.setText (address, juce::dontSendNotification);
        authorLink.repaint();
        // The full list is kept because resized() has to fit the tags again for each new label
        // width.
        tags = preset->tags;
        updateTagsText();
        setFact (bankLabel, facts.bankName);
    }
    else
    {
        titleLabel.setText (facts.fallbackName, juce::dontSendNotification);
        auto font = titleLabel.getFont();
        font.setItalic (true);
        titleLabel.setFont (font);
        titleLabel.setAlpha (0.5f);
    }
    resized();
}

void LibraryPreviewSection::updateTagsText()
{
    PresetPageParts::fitTagsIntoLabel (tagsLabel, tags);
}

void LibraryPreviewSection::paint (juce::Graphics& g)
{
    g.fillAll (getBackdropColour());
}

// Made opaque, and used by paint() too, so the colour reported to others is the one actually
// filled.
juce::Colour LibraryPreviewSection::getBackdropColour() const
{
    return findColour (0x20000017).withAlpha (1.0f);
}

void LibraryPreviewSection::resized()
{
    if (referenceWidth == 0 || referenceHeight == 0)
        return;

    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int W = getWidth(), H = getHeight();
    const int icon = (int) (24.0f * s), gap = (int) (4.0f * s), m = (int) (32.0f * s), rowGap = (int) (20.0f * s);
    const int avail = std::max (0, W - 2 * m);
    // The clamps keep heights from going negative in a tiny panel: at scale 1, H 400 gives top 16
    // and previewH 352, while H 10 gives top 10 and previewH 0.
    const int top = std::min (std::max (H, 0), (int) (16.0f * s));
    const int rest = std::max (H, 0) - top;
    const int previewH = std::max (0, rest - std::min (rest, m));

    const auto fit = ScaledPreview::fit (referenceWidth, referenceHeight, avail / 2, previewH, 32.0f * s, 16.0f * s);
    if (! fit)
        return;
    if (previewPage != nullptr)
        ScaledPreview::place (*previewPage, referenceWidth, referenceHeight, *fit);

    // The page's right edge decides the column: with W 1000, a reference width of 800, fit scale
    // 0.5 and x 32, right is 432, infoX 464 and infoW 504.
    const int right = (int) ((float) referenceWidth * fit->scale + fit->x);
    const int infoX = right + m, infoW = std::max (0, W - (right + 2 * m));

    // Centres icon, gap and text as one unit, shifted 4 units left. The first bounds serve for
    // measuring and are then replaced: infoW 504 and a text width of 100 give x0 = 188 - 4 = 184,
    // with the label at 212.
    const auto placeRow = [&] (juce::Component& iconButton, juce::Label& label, int y) {
        label.setBounds (infoX, top, infoW, std::max (icon, 0));
        const int t = getLabelTextWidth (label);
        const int c = t + icon + gap;
        const int x0 = (int) ((float) ((infoW - c) / 2) - 4.0f * s);
        label.setBounds (x0 + icon + gap, y, t, icon);
        iconButton.setBounds (x0, y, icon, icon);
    };

    placeRow (presetIcon, titleLabel, 0);
    int y = icon;
    if (description.getText().isNotEmpty())
    {
        // Set to the final width first, because the height of wrapped text depends on it. A text
        // height of 60 gives an editor 64 high from y 32, so the rows continue from 96.
        description.setBounds (infoX, top, infoW, previewH);
        const int textHeight = description.getTextHeight();
        description.setBounds (0, icon + 2 * gap, infoW, textHeight + 4);
        y = icon + 2 * gap + textHeight + 4;
    }
    y += rowGap;
    placeRow (categoryIcon, categoryLabel, y);
    y += icon + rowGap;
    placeRow (authorIcon, authorLabel, y);
    // bottom is the lower edge of the author block, with or without the link. An author row at 160
    // ends at 184, or at 216 with the link below it, and the tags follow 20 further down.
    int bottom = y + icon;
    if (! authorLink.url.isEmpty())
    {
        authorLink.setBounds (0, y + icon + 2 * gap, infoW, icon);
        bottom = y + icon + 2 * gap + icon;
    }
    y = bottom + rowGap;
    const int shift = std::min (infoW, icon + gap);
    // The order matters: the label first gets the width left beside its icon, then the tags are
    // fitted, and placeRow() comes last because it measures the fitted text.
    tagsLabel.setBounds (infoX + shift, top, infoW - shift, std::max (icon, 0));
    updateTagsText();
    placeRow (tagIcon, tagsLabel, y);
    y += icon + rowGap;
    placeRow (bankIcon, bankLabel, y);
    const int columnH = y + icon;

    column.setSize (infoW, columnH);
    // A short column is centred against the preview height: 304 in 352 starts 24 below top. A
    // taller one is cut to previewH and scrolls.
    const int vh = std::min (columnH, previewH);
    viewport.setBounds (infoX, top + (previewH - vh) / 2, infoW, vh);
}
