#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The library's logo as a silhouette in logoColourId, with a band of logoAccentColourId
    sweeping across it during the first 5 seconds of every 30. Animates on a 33 ms timer
    for its whole life. Message thread only. */
class AnimatedLogo : public juce::Component, private juce::Timer
{
public:
    AnimatedLogo();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Position in the 30-second shine cycle, 0 … 1. */
    float getShinePhase() const noexcept { return shinePhase; }

    /** Advances the shine by `elapsedMs`, as each timer tick does. */
    void advance (juce::uint32 elapsedMs);

private:
    void timerCallback() override;

    juce::Path scaledPath;
    bool firstTick = true;
    juce::uint32 lastTime = 0;
    float shinePhase = 0.0f;
};

/** A spinner of two circles orbiting a dot: one turn a second, their distance pulsing
    over five. Runs exactly while shown. Message thread only. */
class RotatingLogo : public juce::Component, private juce::Timer
{
public:
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    bool firstTick = true;
    juce::uint32 lastTime = 0;
    float angle = 0.0f;
    float pulsePhase = 0.0f;
};
} // namespace ry
