#pragma once

#include "DisplayLock.h"
#include "DisplaySurface.h"
#include "MeterDisplayBase.h"
#include "RedrawCheck.h"
#include "SoftClipCurve.h"

#include <editor/ManagedOpenGLComponent.h>
#include <gui/ManagedTimer.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

/** A soft clipper's transfer curve (output against input for the current drive,
    shape, symmetry and mix) with the signal's operating point over it: a rectangle
    centred on the display whose half-width is the input level and half-height the
    output level, so its corners touch the curve where the signal sits.

    The curve is drawn into an image (curve, axis ticks and a mask that lets the
    operating point show only along the curve) when a setting, the size or the scheme
    changes; the point is drawn every frame, by OpenGL or by paint. Sources come in
    pairs: input level (x), then output level (y), both linear. */
class SoftGainCurveOGL : public MeterDisplayBase, public ManagedOpenGLComponent, public ManagedTimer
{
public:
    /** The settings the curve follows; drive (dB), shape (%) and their switches are
        required, the others may be null. */
    struct Parameters
    {
        juce::RangedAudioParameter* drive = nullptr;
        juce::RangedAudioParameter* driveOn = nullptr;
        juce::RangedAudioParameter* shape = nullptr;
        juce::RangedAudioParameter* shapeOn = nullptr;
        juce::RangedAudioParameter* symmetry = nullptr;
        juce::RangedAudioParameter* symmetryOn = nullptr;
        juce::RangedAudioParameter* mix = nullptr;
        juce::RangedAudioParameter* mixOn = nullptr;
        juce::RangedAudioParameter* curveKind = nullptr;
    };

    /** The output axis reaches 0.3 dB above full scale. */
    static constexpr float verticalScale = 1.0351422f;

    SoftGainCurveOGL (const Parameters& parameters, ManagedTimerSource* timers);
    ~SoftGainCurveOGL() override;

    /** Adds a source (null is ignored). Message thread. */
    int addSource (DisplayChannelMutableBase* channel) override { return addSource (channel, juce::Colours::white); }
    int addSource (DisplayChannelMutableBase* channel, juce::Colour colour);
    /** Sets the colour of the first source when which is not 0. */
    void setDisplayColour (int which, juce::Colour colour);
    /** The colour the source at index is drawn in; transparent when there is none. */
    juce::Colour getSourceColour (int index) const;
    bool removeSource (int index) override;
    bool clearSources() override;

    void setOpenGLMode (bool shouldUseOpenGL) { openGLMode = shouldUseOpenGL; }
    void setAlternateBackground (bool shouldUseAlternate);
    /** Frames drawn in OpenGL fade over this many (a power of two). */
    void setTrailLength (int powerOfTwo);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void renderOpenGL() override;
    /** Follows the settings and the display's place, and draws it again (a frame in
        OpenGL mode) only when a channel has new entries or something it shows changed. */
    void managedTimerCallback() override;

    /** The sampled curve: input x and output of the positive and negative half for the
        given settings (drive dB, shape, symmetry and mix as fractions) and width. Pure. */
    struct Samples
    {
        std::vector<float> x, positive, negative;
    };
    static Samples sampleCurve (int width, float driveDb, float shape, float symmetry, float mix, int kind,
                                SoftClipCurve& positiveCurve, SoftClipCurve& negativeCurve);

    const juce::Image& getCurveImage() const noexcept { return curveImage; }
    const juce::Path& getCurvePath() const noexcept { return curvePath; }

private:
    struct Settings
    {
        int kind = SoftClipCurve::quarticKnee;
        float drive = 0, shape = 0, symmetry = 0, mix = 0;
        bool driveOn = false, shapeOn = false, symmetryOn = false, mixOn = false;
        bool operator== (const Settings& o) const noexcept;
    };

    Settings readSettings() const;
    void updateCurveImage();
    juce::Point<float> readPoint (size_t index, float xScale, float yScale, float drawnWidth, float drawnHeight);
    juce::Colour backgroundColour() const;

    const Parameters parameters;
    Settings cached;
    juce::Path curvePath;
    SoftClipCurve positiveCurve, negativeCurve;
    std::vector<std::array<float, 4>> trail;
    int trailWriteIndex = 0;
    int trailFramesLeft = 0;
    float pointInset = 0.0f;
    float clearColour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    juce::Image curveImage;

    struct Record
    {
        int readerIndex;
        juce::Colour colour;
    };
    std::vector<Record> records;
    mutable DisplayLock displayLock;
    std::atomic<bool> openGLMode { true };
    bool alternateBackground = false;
    DisplaySurface::Placement placement;
    RedrawCheck redrawCheck;
};
