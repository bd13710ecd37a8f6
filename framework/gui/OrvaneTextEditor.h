#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrvaneParameterFloat;

/** A single-line text entry whose font height follows the "UI Scale" parameter by
    itself. The parameter may change on any thread; the font is updated
    asynchronously on the message thread. */
class OrvaneTextEditor : public juce::TextEditor, public juce::AudioProcessorParameter::Listener, public juce::AsyncUpdater
{
public:
    /** uiScale may be null: the text then stays 15 pixels high. */
    explicit OrvaneTextEditor (OrvaneParameterFloat* uiScale);
    ~OrvaneTextEditor() override;

    void lookAndFeelChanged() override;
    /** Any thread: only schedules the font update. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void handleAsyncUpdate() override;

private:
    OrvaneParameterFloat* uiScale;
    float baseFontHeight = 15.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneTextEditor)
};
