#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** A command button drawn as a vector icon in the assistant's icon colours
    (BaseLookAndFeel::iconColourId, iconHighlightColourId), repainting on every mouse
    change so the hover colour shows at once. Message thread only. */
class AssistantButton : public juce::Button
{
public:
    explicit AssistantButton (const juce::String& name);

protected:
    /** Fills or strokes `unitPath` scaled into the bounds less `inset`, in the colour
        of the button's state. */
    void paintIcon (juce::Graphics& g, const juce::Path& unitPath, int inset, float strokeWidth, bool isHighlighted, bool isDown);

    /** The icon colour of a state: highlight when hovered or pressed, half alpha when
        disabled. */
    juce::Colour iconColourFor (bool isHighlighted, bool isDown) const;
};

/** The send button beside the prompt: a rounded right-pointing triangle. */
class PostButton : public AssistantButton
{
public:
    PostButton();
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const int inset = 2;
};

/** A cross: the assistant window's close button. */
class ExitButton : public AssistantButton
{
public:
    explicit ExitButton (int insetPixels);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const int inset;
};

/** Two overlapping sheets: the copy-to-clipboard command. */
class CopyButton : public AssistantButton
{
public:
    explicit CopyButton (int insetPixels);
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    const int inset;
};

/** A dot showing a selection: 0 nothing selected (iconColourId, black unless the page
    sets it), 1 selected, 2 some but not all selected (both in iconHighlightColourId, the
    partial one translucent). Disabled, it shows only its background. */
class SelectorButton : public AssistantButton
{
public:
    SelectorButton();
    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    /** Stores the state; repaints only when it changes. Message thread only. */
    void setState (int newState);
    int getState() const { return state; }

private:
    int state = 0;
};
} // namespace ry
