/*
 * Draws one preset as a table row and stays in step with it by listening to it. The constructor
 * and setPreset fill the three labels and register the row with the preset, while presetChanged
 * and lookAndFeelChanged both end in applySelectionLook. A click does not change the selection
 * here: it is passed on to the row's own listeners. The row is registered with one preset at a
 * time, the one it holds.
 */
#include "PresetComponent.h"

#include "RyLookAndFeel.h"
#include "TableColumnLayout.h"

namespace ry
{
PresetComponent::PresetComponent (std::shared_ptr<Preset> rowPreset) : preset (std::move (rowPreset))
{
    addAndMakeVisible (selectorButton);
    // Neither the button nor the labels take mouse clicks, so that a click anywhere in the row
    // reaches the row's own mouseUp.
    selectorButton.setInterceptsMouseClicks (false, false);

    const std::array<std::pair<juce::Label*, const juce::String*>, 3> cells {
        { { &idLabel, &preset->id }, { &nameLabel, &preset->name }, { &authorLabel, &preset->author } }
    };
    for (const auto& [label, text] : cells)
    {
        addAndMakeVisible (*label);
        label->setText (*text, juce::dontSendNotification);
        label->setJustificationType (label == &idLabel ? juce::Justification::right : juce::Justification::left);
        label->setMinimumHorizontalScale (1.0f);
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::backgroundColourId, RyLookAndFeel::MiddleGrey.withAlpha ((juce::uint8) 0x80));
    }

    applySelectionLook();
    preset->addListener (this);
}

void PresetComponent::setPreset (std::shared_ptr<Preset> rowPreset)
{
    if (rowPreset == preset)
        return;

    // The old preset must be left before the pointer is replaced: afterwards the row could no
    // longer reach it to unregister, and the destructor leaves only the current one. The new
    // pointer must not be null, as it is read at once.
    preset->removeListener (this);
    preset = std::move (rowPreset);
    idLabel.setText (preset->id, juce::dontSendNotification);
    nameLabel.setText (preset->name, juce::dontSendNotification);
    authorLabel.setText (preset->author, juce::dontSendNotification);
    applySelectionLook();
    preset->addListener (this);
}

PresetComponent::~PresetComponent()
{
    preset->removeListener (this);
}

void PresetComponent::setColumnWidths (const std::vector<int>& widths)
{
    for (size_t i = 0; i < columnWidths.size() && i < widths.size(); ++i)
        columnWidths[i] = widths[i];
    resized();
}

void PresetComponent::resized()
{
    const int left = TableColumnLayout::selectorColumnWidth + spacing / 2;
    selectorButton.setBounds (0, 0, TableColumnLayout::selectorColumnWidth - spacing / 2, getHeight());
    // With widths 40 and 100 and a spacing of 2, the id gets 38 pixels from `left`, the name 98
    // pixels from left + 40, and the author whatever the row has left.
    idLabel.setBounds (left, 0, std::max (0, columnWidths[0] - spacing), getHeight());
    nameLabel.setBounds (left + columnWidths[0], 0, std::max (0, columnWidths[1] - spacing), getHeight());
    const int authorX = left + columnWidths[0] + columnWidths[1];
    authorLabel.setBounds (authorX, 0, std::max (0, getWidth() - spacing / 2 - authorX), getHeight());
}

void PresetComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.mouseWasDraggedSinceMouseDown())
        return;

    const auto modifiers = e.mods;
    listeners.call ([this, modifiers] (Listener& l) { l.presetComponentClicked (*this, modifiers); });
}

void PresetComponent::lookAndFeelChanged()
{
    if (auto* ry = dynamic_cast<RyLookAndFeel*> (&getLookAndFeel()))
        for (auto* label : { &idLabel, &nameLabel, &authorLabel })
            label->setFont (ry->getFont().withHeight (11.0f));

    applySelectionLook();
}

void PresetComponent::presetChanged (Preset&)
{
    applySelectionLook();
}

void PresetComponent::applySelectionLook()
{
    selectorButton.setState (preset->selected ? 1 : 0);
    const auto colour = getLookAndFeel().findColour (preset->selected ? BaseLookAndFeel::presetSelectedTextColourId
                                                                      : BaseLookAndFeel::presetUnselectedTextColourId);
    for (auto* label : { &idLabel, &nameLabel, &authorLabel })
        label->setColour (juce::Label::textColourId, colour);
}
} // namespace ry
