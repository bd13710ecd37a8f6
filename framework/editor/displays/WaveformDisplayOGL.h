#pragma once

#include "LevelDisplayOGL.h"
#include "WaveformTrace.h"

#include <atomic>
#include <vector>

class OrvaneParameterBool;
class OrvaneParameterFloat;

/** The recent history of several display channels as traces scrolling across the
    width, each source's whole ring from its oldest entry at the left to its newest at
    the right; overlaid, or spread one above another (see LevelDisplayOGL for the
    caption, the frame and the two drawing modes).

    Per-source lists are allocated when a source is added and rewritten in place each
    frame, under the display lock; channels are read without locks and without reader
    indices (every frame redraws the whole ring). */
class WaveformDisplayOGL : public LevelDisplayOGL
{
public:
    /** The "showmeters", "meterbrightness" and "UI Scale" parameters; any may be null
        (meters shown, full brightness, scale 1). */
    WaveformDisplayOGL (ManagedTimerSource* timers, OrvaneParameterBool* showMeters, OrvaneParameterFloat* brightness,
                        OrvaneParameterFloat* uiScale);
    ~WaveformDisplayOGL() override;

    /** Adds a trace plotting the given reading of each entry (by default the mean of
        its minimum and maximum), a line lineThickness pixels thick (the edge of a
        filled trace); false for a null channel or one longer than
        WaveformTrace::maxEntries. Message thread. */
    bool addLabelledSource (DisplayChannelMutableBase* channel, juce::Colour colour, const juce::String& label, int fillMode,
                            WaveformTrace::Reading reading = WaveformTrace::mean, float lineThickness = 1.0f);
    void setSpread (bool shouldSpread);
    /** For a display built without a "showmeters" parameter: shows or hides the traces
        (the parameter decides when there is one). Takes effect at the next tick. */
    void setMetersShown (bool shouldShow) { metersShownWithoutParameter = shouldShow; }
    bool areMetersShown() const noexcept { return metersShown; }

    bool clearSources() override;
    bool removeSource (int index) override;

    void paint (juce::Graphics&) override;
    void renderOpenGL() override;
    /** Follows the parameters and the display's place, and draws it again (a frame in
        OpenGL mode) only when a channel has new entries or something it shows changed. */
    void managedTimerCallback() override;

    /** The label row: each non-empty label's box, side by side and centred. */
    static std::vector<juce::Rectangle<int>> labelBoxes (const std::vector<int>& textWidths, int width, float uiScale);

private:
    struct Trace
    {
        juce::Colour colour;
        int fillMode = WaveformTrace::line;
        WaveformTrace::Reading reading = WaveformTrace::mean;
        float thickness = 1.0f;
        juce::String label;
        std::vector<float> vertices;
        std::vector<uint16_t> indices;
    };

    float uiScaleValue() const noexcept;
    /** The traces in software, under the display lock the caller holds. */
    void paintTraces (juce::Graphics&, juce::uint8 alpha);
    bool tracesVisible() const noexcept { return metersShown && visibleEnough; }
    juce::uint8 brightnessAlpha() const noexcept;

    OrvaneParameterBool* const showMetersParameter;
    OrvaneParameterFloat* const brightnessParameter;
    OrvaneParameterFloat* const uiScaleParameter;
    std::vector<Trace> traces;
    bool spread = false;
    std::atomic<bool> metersShown { true };
    std::atomic<bool> metersShownWithoutParameter { true };
    std::atomic<float> brightness { 1.0f };
    std::atomic<bool> visibleEnough { true };
    float lastBrightnessPercent = 100.0f;
};
