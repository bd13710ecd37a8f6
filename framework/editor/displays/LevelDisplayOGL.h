#pragma once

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

/** What the bar and waveform meter displays share: a dB scale that may be skewed
    toward its top, a "BYPASSED" caption that covers the display while processing is
    off, an optional shaded frame, and the surface both draw on: by OpenGL on the
    OpenGL thread in OpenGL mode, by paint on the message thread otherwise.

    A derived display keeps its per-source records under the display lock, which the
    message thread also takes when it changes them, and calls leaveRenderer first thing
    in its destructor; the channels themselves are read without any lock. */
class LevelDisplayOGL : public MeterDisplayBase, public ManagedOpenGLComponent, public ManagedTimer
{
public:
    /** timers may be null (then the display never ticks). */
    explicit LevelDisplayOGL (ManagedTimerSource* timers);

    /** Shows the "BYPASSED" caption while not active. */
    void setActive (bool active);
    /** Sets the dB range and the skew toward its top (0 linear in dB). */
    void setRangeWithSkew (float minimum, float maximum, float skewAmount);
    void setRange (float minimum, float maximum) override { setRangeWithSkew (minimum, maximum, 0.0f); }

    /** Takes the scheme's background as the colour each OpenGL frame clears to. */
    void lookAndFeelChanged() override;
    void resized() override;

    void setOpenGLMode (bool shouldUseOpenGL) { openGLMode = shouldUseOpenGL; }
    bool isOpenGLMode() const noexcept { return openGLMode; }
    /** A shaded frame `depth` pixels deep inside the edge, painted over the content in
        both modes (off by default). */
    void setFrameShading (bool shouldShade, int depth = FrameShading::defaultDepth);
    int getFrameShadingDepth() const noexcept { return frameDepth; }
    bool isShowingCaption() const noexcept { return overlay.isVisible(); }
    const SkewedLevelScale& getScale() const noexcept { return scale; }

protected:
    /** Paints the shaded frame (when on) over what paint drew. Message thread. */
    void paintFrame (juce::Graphics& g) const;
    /** Clears the frame to the scheme's background and puts the drawing state over the
        display's area, which it returns in physical pixels. OpenGL thread, under the
        display lock. */
    juce::Rectangle<int> beginFrame() const;
    /** Takes the display's place and has it drawn again (a frame in OpenGL mode) when
        it moved, a channel has new entries, a change was marked, or alsoChanged. The
        tick's last step. Message thread. */
    void redrawIfChanged (bool alsoChanged);

    mutable DisplayLock displayLock;
    SkewedLevelScale scale;
    DisplaySurface::Placement placement;
    RedrawCheck redrawCheck;
    std::atomic<bool> openGLMode { true };

private:
    TextOverlayComponent overlay { "BYPASSED" };
    int frameDepth = 0;
    float clearColour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
};
