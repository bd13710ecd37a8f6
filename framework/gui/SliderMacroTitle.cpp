/*
 * Builds and owns the title lines that are shown as children of another component. rebuild creates
 * the components and spreads the words over them, and measure then sets their height and reports
 * the width they need. When there are buttons, labels and buttons run in parallel, with the same
 * index meaning the same line.
 */
#include "gui/SliderMacroTitle.h"
#include "gui/LabelTextWidth.h"
#include "gui/SliderMacroActivity.h"

// Both references are kept, so owner and listener have to outlive this object.
SliderMacroTitle::SliderMacroTitle (juce::Component& ownerComponent, juce::Button::Listener& clickListener)
    : owner (ownerComponent), listener (clickListener)
{
}

SliderMacroTitle::~SliderMacroTitle()
{
    buttons.clear();
    labels.clear();
}

void SliderMacroTitle::rebuild (int numLines, const juce::String& text, OrvaneParameter* onOff, ManagedTimerSource* timerSource)
{
    // Deleting the old lines also takes them out of the owner; pointers from an earlier
    // getAllLabels are invalid from here on.
    buttons.clear();
    labels.clear();

    for (int i = 0; i < numLines; ++i)
    {
        // Title lines keep the label base height: they are made without the UI scale.
        auto* label = labels.add (std::make_unique<OrvaneLabel> (juce::String(), juce::String(), nullptr));
        owner.addAndMakeVisible (label);
        if (onOff != nullptr)
        {
            // The hidden label still gets the line's text, because measure takes the widths from
            // the labels alone.
            label->setVisible (false);
            auto* button =
                buttons.add (std::make_unique<OrvaneLabelButton> (*onOff, timerSource, juce::String(), juce::String(), nullptr));
            owner.addAndMakeVisible (button);
            button->addListener (&listener);
        }
    }

    // Also sets buttonLine, which becomes -1 when numLines is 0.
    const auto lines = SliderMacroActivity::titleLinesFor (text, numLines, buttonLine);
    for (int i = 0; i < labels.size(); ++i)
    {
        labels[i]->setText (lines[i], juce::dontSendNotification);
        // OwnedArray returns null for an index out of range, which is the case for every line when
        // there is no onOff.
        if (auto* button = buttons[i])
            button->getFaceLabel().setText (lines[i], juce::dontSendNotification);
    }
}

int SliderMacroTitle::measure (int lineHeight)
{
    auto widest = 0;
    for (auto* label : labels)
    {
        // Each line is left at the origin with no width, so the caller has to place it after
        // measuring.
        label->setBounds (0, 0, 0, lineHeight);
        widest = juce::jmax (widest, getLabelTextWidth (*label));
    }
    for (auto* button : buttons)
        button->setBounds (0, 0, 0, lineHeight);
    return widest;
}

juce::Array<OrvaneLabel*> SliderMacroTitle::getAllLabels() const
{
    juce::Array<OrvaneLabel*> all;
    for (auto* label : labels)
        all.add (label);
    for (auto* button : buttons)
        all.add (&button->getFaceLabel());
    return all;
}
