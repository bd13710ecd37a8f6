#pragma once

#include "BarGeometry.h"
#include "LevelDisplayOGL.h"

#include <atomic>
#include <vector>

/** One vertical bar per meter source, in slots across the width (one slot per band),
    each following the level its display channel reports, on a dB scale that may be
    skewed toward its top (see LevelDisplayOGL for the caption, the frame and the two
    drawing modes).

    The sources, their records and every drawing run under the display lock, which the
    message thread also takes when it changes the sources; the channels themselves are
    read without any lock. */
class BarMeterDisplayOGL : public LevelDisplayOGL
{
public:
    struct BarRecord
    {
        int readerIndex = 0;
        int style = BarGeometry::rising;
        float widthFactor = 1.0f;
        float offset = 0.0f;
        juce::Colour colour;
        int bandIndex = 0;
        bool useMean = false;
    };

    /** owner: kept for derived rows; timers may be null (then the display never ticks). */
    BarMeterDisplayOGL (void* owner, ManagedTimerSource* timers);
    ~BarMeterDisplayOGL() override;

    /** Adds a bar for channel (null is ignored) in slot bandIndex. Message thread. */
    void addBandSource (DisplayChannelMutableBase* channel, juce::Colour colour, int style, int bandIndex, bool useMean,
                        float widthFactor, float offset);
    /** Full alpha for the bars of band (all bars when band < 0), half for the others. */
    void highlightBand (int band);
    /** Gives the bars of one band the alpha (a page that dims disabled bands). */
    void setBandAlpha (int band, juce::uint8 alpha);
    bool clearSources() override;
    bool removeSource (int index) override;

    void paint (juce::Graphics&) override;
    void renderOpenGL() override;
    /** Takes the display's place on screen and draws it again (a frame in OpenGL
        mode) only when a channel has new entries or something it shows changed. */
    void managedTimerCallback() override;

    /** While false neither paint nor renderOpenGL draws anything. */
    void setBarsDrawn (bool shouldDraw);
    bool areBarsDrawn() const noexcept { return barsDrawn; }
    int getBarCount() const noexcept { return barCount; }
    std::vector<BarRecord> getRecords() const;

    void* const owner;

protected:
    /** Reads bar i's channel with its reducer(s) and advances its reader: the position
        of the reading and, for the spanning style, of the minimum. Under the lock. */
    std::pair<float, float> readBar (size_t index);

private:
    std::atomic<bool> barsDrawn { true };
    std::vector<BarRecord> records;
    int barCount = 0;
};
