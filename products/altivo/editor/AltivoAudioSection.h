#pragma once

#include <gui/OrvaneComboBox.h>
#include <gui/OrvaneLabel.h>

class AltivoProcessor;
class ManagedTimerSource;

/** The limiter's own settings section: "Apply dither", the output word length the
    dither is shaped for, or off. Message thread. */
class AltivoAudioSection : public juce::Component
{
public:
    AltivoAudioSection (AltivoProcessor& processor, ManagedTimerSource& timers);
    ~AltivoAudioSection() override;

    void resized() override;

    /** Height at UI scale 1 on the settings page. */
    static constexpr float baseHeight = 72.0f;

    OrvaneSectionHeader title;
    OrvaneLabel ditherLabel;
    OrvaneComboBox ditherBox;

private:
    OrvaneParameterFloat* uiScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AltivoAudioSection)
};
