#pragma once

#include "gui/ActivityFollowingGroup.h"
#include "gui/SliderMacroTitle.h"
#include "gui/VerticalOrvaneSlider.h"

/** A vertical (or reversed) slider with a title of several lines, an optional
    on/off switch bound to a second parameter and captions at its top and bottom. */
class VerticalSliderMacroComponent : public ActivityFollowingGroup
{
public:
    VerticalSliderMacroComponent (OrvaneParameter& sliderParameter, ManagedTimerSource* timerSource, bool hasOnOff,
                                  OrvaneParameter* onOffParameter, bool reversed, OrvaneParameterFloat* uiScale);
    ~VerticalSliderMacroComponent() override;

    /** Rebuilds the title lines from titleText and titleLines. */
    void rebuildTitleLabels();

    void resized() override;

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
    void applyActivity() override;

    SliderMacroTitle title { *this, *this };
    std::unique_ptr<ParameterToggleButton> onOffButton;
    std::unique_ptr<VerticalOrvaneSlider> slider;
    OrvaneParameter* onOffParameter;
    bool hasOnOff;
    ManagedTimerSource* timerSource;
    OrvaneParameterFloat* uiScale;
};
