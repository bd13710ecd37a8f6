#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** An icon button whose icon is a path scaled into the button. Build one of its
    two drawing variants, OrvaneClosedPathButton or OrvaneOpenPathButton. */
class OrvanePathButton : public juce::Button
{
public:
    OrvanePathButton (const juce::Path& path, int margin, OrvaneParameterFloat* uiScale);

    /** The highlighted state; repaints on a change. */
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    void resized() override;

protected:
    juce::Path fittedPath;
    bool active = false;

private:
    juce::Path sourcePath;
    int margin;
    OrvaneParameterFloat* uiScale;
};

/** Filled and outlined icon; filled and outlined in the accent colour while active. */
class OrvaneClosedPathButton : public OrvanePathButton
{
public:
    using OrvanePathButton::OrvanePathButton;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

/** Outlined icon with round line ends. */
class OrvaneOpenPathButton : public OrvanePathButton
{
public:
    using OrvanePathButton::OrvanePathButton;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
