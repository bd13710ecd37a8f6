/*
 * Fills a result row once from its preset, then changes only its look, widths and heart on the
 * owner's orders. Input goes the other way: a click on the row or on the heart is passed to the
 * listeners and alters nothing here. The text labels let the mouse through, so the row itself
 * receives clicks and hovering over them, while the heart handles its own.
 */
#include "OrvanePresetComponent.h"
#include "PresetIcons.h"

#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeAccent = 0x20000002, schemeForeground = 0x20000005, schemeHighlight = 0x20000016;
}

void OrvanePresetComponent::PresetLabel::paint (juce::Graphics& g)
{
    // The height is computed from the scale at each paint, so the label's stored font size has no
    // effect. A placeholder's half opacity multiplies with the label's own alpha: at 0.75 in an
    // unselected row it ends near 0.38.
    auto drawFont = getFont().withHeight (15.0f * WidgetDrawing::scaleOf (uiScale));
    drawFont.setItalic (isPlaceholder);
    g.setFont (drawFont);
    const auto colour = findColour (juce::Label::textColourId);
    g.setColour (isPlaceholder ? colour.withAlpha ((juce::uint8) 128) : colour);
    g.drawText (getText(), getLocalBounds(), getJustificationType(), true);
}

// Starts come from the running sum of unscaled widths, so rounding does not build up from column
// to column. The 2 and 4 pixel insets are not scaled. Widths 30, 130, 130 at scale 1 give the
// heart 0 to 26, the name 32 to 158 and the category a start at 162.
std::array<juce::Rectangle<int>, 5> OrvanePresetComponent::layoutColumns (const ColumnWidths& c, float s, int h)
{
    const auto px = [s] (int units) { return (int) ((float) units * s); };
    std::array<juce::Rectangle<int>, 5> bounds;
    bounds[0] = { 0, 0, px (c[0]) - 4, h };
    int sum = c[0];
    for (size_t i = 1; i < 5; ++i)
    {
        bounds[i] = { px (sum) + 2, 0, px (c[i]) - 4, h };
        sum += c[i];
    }
    return bounds;
}

OrvanePresetComponent::OrvanePresetComponent (std::shared_ptr<Preset> p, const juce::String& bankName,
                                              OrvaneParameterFloat* scale)
    : heart (PresetIcons::makeHeartPath(), 5, scale), nameLabel (scale), categoryLabel (scale), authorLabel (scale),
      bankLabel (scale), preset (std::move (p)), uiScale (scale)
{
    setRepaintsOnMouseActivity (true);
    heart.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (heart);
    heart.addListener (this);

    const auto fill = [] (PresetLabel& label, const juce::String& value, const juce::String& placeholder) {
        label.isPlaceholder = value.isEmpty();
        label.setText (value.isEmpty() ? placeholder : value, juce::dontSendNotification);
    };
    fill (nameLabel, preset->getName(), {});
    // The name has no placeholder text, so an empty one must not be drawn in placeholder style.
    nameLabel.isPlaceholder = false;
    fill (categoryLabel, preset->category, "no category");
    fill (authorLabel, preset->author, "unknown");
    fill (bankLabel, bankName, "no bank");

    for (auto* label : { &nameLabel, &categoryLabel, &authorLabel, &bankLabel })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setMinimumHorizontalScale (1.0f);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    applySelectionLook();
}

void OrvanePresetComponent::applySelectionLook()
{
    for (auto* label : { &nameLabel, &categoryLabel, &authorLabel, &bankLabel })
        label->setColour (juce::Label::textColourId, findColour (selected ? schemeAccent : schemeForeground));
    for (auto* label : { &categoryLabel, &authorLabel, &bankLabel })
        label->setAlpha (selected ? 1.0f : 0.75f);
}

void OrvanePresetComponent::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    applySelectionLook();
}

void OrvanePresetComponent::setFavorite (bool isFavoriteNow)
{
    heart.setActive (isFavoriteNow);
}

void OrvanePresetComponent::setColumnWidths (const ColumnWidths& widths)
{
    columnWidths = widths;
    // Called by hand, because JUCE calls resized only when the component's size changes. The
    // widths are zero until the owner sets them.
    resized();
}

void OrvanePresetComponent::mouseUp (const juce::MouseEvent& event)
{
    // A press that turned into a drag does not count as a click.
    if (! event.mouseWasDraggedSinceMouseDown())
        listeners.call ([this] (Listener& l) { l.presetClicked (this); });
}

void OrvanePresetComponent::buttonClicked (juce::Button* button)
{
    if (button == &heart)
        listeners.call ([this] (Listener& l) { l.favoriteClicked (this); });
}

void OrvanePresetComponent::lookAndFeelChanged()
{
    applySelectionLook();
}

void OrvanePresetComponent::paint (juce::Graphics& g)
{
    bool hovered = false;
    // The heart is a child that takes the mouse, so pointing at it does not highlight the row. A
    // touch source counts only while the finger is down, since its last position would otherwise
    // leave the row lit.
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == this && (source.isDragging() || ! source.isTouch()))
            hovered = true;
    g.fillAll (hovered ? findColour (schemeHighlight).withAlpha ((juce::uint8) 0x1a) : juce::Colours::transparentBlack);
}

void OrvanePresetComponent::resized()
{
    const auto bounds = layoutColumns (columnWidths, WidgetDrawing::scaleOf (uiScale), getHeight());
    heart.setBounds (bounds[0]);
    nameLabel.setBounds (bounds[1]);
    categoryLabel.setBounds (bounds[2]);
    authorLabel.setBounds (bounds[3]);
    bankLabel.setBounds (bounds[4]);
}
