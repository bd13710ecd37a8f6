#pragma once

#include "gui/MessageThreadFlag.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OrvaneParameterFloat;

/** A single-line text entry whose font height follows the "UI Scale" parameter by
    itself. The parameter may change on any thread; the font follows on the message
    thread. */
class OrvaneTextEditor : public juce::TextEditor, public juce::AudioProcessorParameter::Listener
{
public:
    /** uiScale may be null: the text then stays 15 pixels high. */
    explicit OrvaneTextEditor (OrvaneParameterFloat* uiScale);
    ~OrvaneTextEditor() override;

    void lookAndFeelChanged() override;
    /** Any thread: only flags the font update. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    /** Sets the font height the scale asks for. Message thread. */
    void updateFont();

private:
    OrvaneParameterFloat* uiScale;
    float baseFontHeight = 15.0f;
    MessageThreadFlag scaleChanged { [this] { updateFont(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneTextEditor)
};
