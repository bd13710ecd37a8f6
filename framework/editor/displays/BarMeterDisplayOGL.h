#pragma once

#include "BarGeometry.h"
#include "DisplayLock.h"
#include "DisplaySurface.h"
#include "FrameShading.h"
#include "MeterDisplayBase.h"
#include "RedrawCheck.h"
#include "SkewedLevelScale.h"
#include "TextOverlayComponent.h"

#include <editor/ManagedOpenGLComponent.h>
#include <gui/ManagedTimer.h>

#include <atomic>
#include <vector>

/** One vertical bar per meter source, in slots across the width (one slot per band),
    each following the level its display channel reports, on a dB scale that may be
    skewed toward its top. Drawn by OpenGL on the OpenGL thread in OpenGL mode, by
    paint on the message thread otherwise; a "BYPASSED" caption covers it while
    processing is off.

    The sources, their records and every drawing run under the display lock, which the
    message thread also takes when it changes the sources; the channels themselves are
    read without any lock. */
class BarMeterDisplayOGL : public MeterDisplayBase, public ManagedOpenGLComponent, public ManagedTimer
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
    /** Shows the "BYPASSED" caption while not active. */
    void setActive (bool active);
    /** Sets the dB range and the skew toward its top (0 linear in dB). */
    void setRangeWithSkew (float minimum, float maximum, float skewAmount);

    void setRange (float minimum, float maximum) override { setRangeWithSkew (minimum, maximum, 0.0f); }
    bool clearSources() override;
    bool removeSource (int index) override;

    void lookAndFeelChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void renderOpenGL() override;
    /** Takes the display's place on screen and draws it again (a frame in OpenGL
        mode) only when a channel has new entries or something it shows changed. */
    void managedTimerCallback() override;

    void setOpenGLMode (bool shouldUseOpenGL) { openGLMode = shouldUseOpenGL; }
    /** A shaded frame `depth` pixels deep inside the edge, painted over the content in
        both modes (off by default). */
    void setFrameShading (bool shouldShade, int depth = FrameShading::defaultDepth);
    int getFrameShadingDepth() const noexcept { return frameDepth; }
    bool isOpenGLMode() const noexcept { return openGLMode; }
    /** While false neither paint nor renderOpenGL draws anything. */
    void setBarsDrawn (bool shouldDraw);
    bool areBarsDrawn() const noexcept { return barsDrawn; }
    bool isShowingCaption() const noexcept { return overlay.isVisible(); }
    int getBarCount() const noexcept { return barCount; }
    const SkewedLevelScale& getScale() const noexcept { return scale; }
    std::vector<BarRecord> getRecords() const;

    void* const owner;

protected:
    /** Reads bar i's channel with its reducer(s) and advances its reader: the position
        of the reading and, for the spanning style, of the minimum. Under the lock. */
    std::pair<float, float> readBar (size_t index);

    mutable DisplayLock displayLock;

private:
    TextOverlayComponent overlay { "BYPASSED" };
    bool openGLMode = true;
    int frameDepth = 0;
    std::atomic<bool> barsDrawn { true };
    float clearColour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    std::vector<BarRecord> records;
    int barCount = 0;
    SkewedLevelScale scale;
    DisplaySurface::Placement placement;
    RedrawCheck redrawCheck;
};
