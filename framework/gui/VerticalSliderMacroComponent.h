#pragma once

#include "gui/SliderMacroTitle.h"
#include "gui/VerticalOrvaneSlider.h"

/** A vertical (or reversed) slider with a title of several lines, an optional
    on/off switch bound to a second parameter and captions at its top and bottom. */
class VerticalSliderMacroComponent : public juce::Component, public juce::Button::Listener
{
public:
    VerticalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timerSource, bool hasOnOff,
                                  OrvaneParameter* onOffParameter, bool reversed, OrvaneParameterFloat* uiScale);
    ~VerticalSliderMacroComponent() override;

    void setActive (bool shouldBeActive);
    /** Rebuilds the title lines from titleText and titleLines. */
    void rebuildTitleLabels();

    void lookAndFeelChanged() override;
    /** JUCE sends no look-and-feel change when a component gains a parent, so the
        colours given to the labels are taken again from the new ancestors' scheme. */
    void parentHierarchyChanged() override;
    void buttonStateChanged (juce::Button*) override;
    /** A click on a title line toggles the switch: the activity follows at once. */
    void buttonClicked (juce::Button*) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    VerticalOrvaneSlider& getSlider() noexcept { return *slider; }
    /** The on/off switch; null for a group built without one. */
    ParameterToggleButton* getOnOffButton() const noexcept { return onOffButton.get(); }
    int getNumTitleLabels() const noexcept { return title.labels.size(); }
    OrvaneLabel* getTitleLabel (int line) const noexcept { return title.labels[line]; }
    int getButtonLine() const noexcept { return title.buttonLine; }

    int titleLines = 1;
    juce::String titleText;
    float minMaxAlpha = 0.75f;
    OrvaneLabel bottomLabel, topLabel;

private:
    void applyActivity();

    SliderMacroTitle title { *this, *this };
    std::unique_ptr<ParameterToggleButton> onOffButton;
    std::unique_ptr<VerticalOrvaneSlider> slider;
    OrvaneParameter* onOffParameter;
    bool hasOnOff;
    bool active = true;
    ManagedTimerSource* timerSource;
    OrvaneParameterFloat* uiScale;
};
