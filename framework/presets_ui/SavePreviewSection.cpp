/*
 * Shows a preset about to be saved: a scaled page on the left and, beside it, a scrolling column
 * with name, description, category, author and tags. show copies the form into the labels and then
 * calls resized, since row positions depend on the measured texts. The layout needs a non-zero
 * pageWidth and pageHeight and places nothing until both are set.
 */
#include "SavePreviewSection.h"
#include "PresetIcons.h"
#include "PresetPageParts.h"
#include "ScaledPreview.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

SavePreviewSection::SavePreviewSection (OrvaneParameterFloat* scale, std::unique_ptr<juce::Component> page)
    : previewPage (std::move (page)), uiScale (scale), nameIcon (PresetIcons::makePresetIcon(), 4, scale),
      nameLabel ("PRESET", "PRESET", scale), descriptionView (scale), categoryIcon (PresetIcons::makeCategoryIcon(), 4, scale),
      categoryLabel ("CATEGORY", "CATEGORY", scale), authorIcon (PresetIcons::makeAuthorIcon(), 4, scale),
      authorLabel ("AUTHOR", "AUTHOR", scale), authorLink (juce::URL(), {}, {}, scale),
      tagsIcon (PresetIcons::makeTagIcon(), 3, scale), tagsLabel ({}, {}, scale)
{
    // The argument has been moved from by now, so the test must read the member. Without a page
    // the text column is still laid out beside the space it would take.
    if (previewPage != nullptr)
    {
        ScaledPreview::makeInert (*previewPage);
        addAndMakeVisible (*previewPage);
    }
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (4);

    nameLabel.setFontHeight (18.0f);
    nameLabel.setJustificationType (juce::Justification::centred);
    descriptionView.setMultiLine (true, true);
    descriptionView.setReadOnly (true);
    descriptionView.setScrollbarsShown (false);
    descriptionView.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    descriptionView.setIndents (0, 0);
    descriptionView.setJustification (juce::Justification::centredTop);
    for (auto* label : { &categoryLabel, &authorLabel, &tagsLabel })
    {
        label->setJustificationType (juce::Justification::left);
        label->setFontHeight (16.0f);
        label->setAlpha (0.75f);
    }
    authorLink.setJustificationType (juce::Justification::centred);
    authorLink.setFontHeight (16.0f);
    authorLink.setAlpha (0.8f);
    for (auto* icon : { &nameIcon, &categoryIcon, &authorIcon, &tagsIcon })
    {
        icon->setInterceptsMouseClicks (false, false);
        if (icon != &nameIcon)
            icon->setAlpha (0.75f);
    }
    juce::Component* children[] = { &nameIcon,   &nameLabel,   &descriptionView, &categoryIcon, &categoryLabel,
                                    &authorIcon, &authorLabel, &authorLink,      &tagsIcon,     &tagsLabel };
    for (auto* c : children)
        content.addAndMakeVisible (c);
}

void SavePreviewSection::show (const Form& form)
{
    const auto fill = [] (juce::Label& label, const juce::String& value) {
        // An empty value shows the word "empty", so after show these labels always have text to
        // measure.
        label.setText (value.isEmpty() ? juce::String ("empty") : value, juce::dontSendNotification);
        ScaledPreview::styleEmpty (label, value.isEmpty());
    };
    fill (nameLabel, form.name);
    descriptionView.setText (form.description, false);
    fill (categoryLabel, form.category);
    fill (authorLabel, form.author);
    // An empty address gives an empty URL, which makes resized leave out the link row.
    authorLink.url = form.address.isEmpty() ? juce::URL() : juce::URL (form.address);
    authorLink.setText (form.address, juce::dontSendNotification);
    authorLink.repaint();
    // Kept because the summary depends on the label's width and is fitted again at each layout.
    tags = form.tags;
    updateTagSummary();
    resized();
}

void SavePreviewSection::updateTagSummary()
{
    PresetPageParts::fitTagsIntoLabel (tagsLabel, tags);
}

void SavePreviewSection::paint (juce::Graphics& g)
{
    g.fillAll (getBackdropColour());
}

juce::Colour SavePreviewSection::getBackdropColour() const
{
    return findColour (0x20000017).withAlpha (1.0f);
}

void SavePreviewSection::resized()
{
    if (pageWidth == 0 || pageHeight == 0)
        return;
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto px = [s] (float k) { return (int) (k * s); };
    const int W = getWidth(), H = getHeight();
    const int aw = std::max (0, W - 2 * px (32));
    // The margins give way before the height turns negative: H 400 at scale 1 leaves 352 between
    // two margins of 24, while H 40 gives margins of 24 and 16 and leaves 0.
    const int t = std::min (px (24), std::max (0, H));
    const int ah = std::max (0, H - t - std::min (px (24), std::max (0, H - t)));

    const auto fit = ScaledPreview::fit (pageWidth, pageHeight, aw / 2, ah, 32.0f * s, 24.0f * s);
    if (! fit)
        return;
    if (previewPage != nullptr)
        ScaledPreview::place (*previewPage, pageWidth, pageHeight, *fit);

    // The text column starts from the page's real right edge, not from the middle, so a narrow
    // page leaves it more room. At scale 1, with W 1000 and a page 1000 wide placed at x 32 with
    // scale 0.4, the edge is 432 and the column runs from 464 to 968.
    const int pageRight = (int) ((float) pageWidth * fit->scale + fit->x);
    const int x0 = pageRight + px (32);
    const int cw = std::max (0, W - pageRight - 2 * px (32));
    const int icon = px (24), gap = px (4);

    // Centres icon and text as one group, then moves it 4 units left. With cw 504 and text 100
    // wide, the icon starts at 184 and the text at 212.
    const auto placeRow = [&] (juce::Component& iconButton, juce::Label& label, int y) {
        label.setBounds (0, y, cw, icon);
        const int tw = getLabelTextWidth (label);
        const int g = (int) ((float) ((cw - (tw + icon + gap)) / 2) - 4.0f * s);
        iconButton.setBounds (g, y, icon, icon);
        label.setBounds (g + icon + gap, y, tw, icon);
    };

    placeRow (nameIcon, nameLabel, 0);
    int y = icon;
    if (descriptionView.getText().isNotEmpty())
    {
        // The text wraps at this width, so the width must be set before the height is read; 1000
        // is only a provisional height.
        descriptionView.setBounds (0, y, cw, 1000);
        const int h = descriptionView.getTextHeight();
        descriptionView.setBounds (0, y + 2 * gap, cw, h + 4);
        y += 2 * gap + h + 4;
    }
    y += px (20);
    if (categoryLabel.getText().isNotEmpty())
    {
        placeRow (categoryIcon, categoryLabel, y);
        y += icon + px (20);
    }
    if (authorLabel.getText().isNotEmpty() || ! authorLink.url.isEmpty())
    {
        placeRow (authorIcon, authorLabel, y);
        y += icon;
        if (! authorLink.url.isEmpty())
        {
            authorLink.setBounds (0, y + 2 * gap, cw, icon);
            y += 2 * gap + icon;
        }
        y += px (20);
    }
    // The label gets the width left beside its icon before the tags are fitted, and placeRow then
    // measures the fitted text, so these three steps must keep their order.
    tagsLabel.setBounds (0, y, std::max (0, cw - (icon + gap)), icon);
    updateTagSummary();
    placeRow (tagsIcon, tagsLabel, y);

    content.setSize (cw, y + icon);
    // A short column is centred against the page area: 200 of 352 starts at 100. A taller one
    // takes the full 352 and scrolls.
    const int v = std::min (content.getHeight(), ah);
    viewport.setBounds (x0, t + (ah - v) / 2, cw, v);
}
