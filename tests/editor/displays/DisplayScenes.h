#pragma once

#include "core/TestProcessors.h"

#include <core/meters/DisplayChannel.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/SoftGainCurveOGL.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <gui/OrvaneLookAndFeel.h>

#include <functional>
#include <memory>
#include <vector>

/** Display channels holding a recording of a short programme: per-band levels of a
    sine sweep with a drum-like burst, written through the channels' own audio-thread
    path, so the displays read what a processor writes. Deterministic. */
struct RecordedChannels
{
    static constexpr int numBands = 8;
    static constexpr int ringLength = 256;

    RecordedChannels();

    /** Per band: input level, output level, gain reduction (dB). */
    std::vector<std::unique_ptr<DisplayChannelDB>> input, output, reduction;
    /** Broadband levels for a tick meter (dB): left, right. */
    std::vector<std::unique_ptr<DisplayChannelDB>> broadband;
    /** Linear input and output amplitude of a clipper. */
    DisplayChannel clipperInput { 32, 1, 0.0f }, clipperOutput { 32, 1, 0.0f };
};

/** A display on a background in one scheme, ready to be drawn: software, or its
    OpenGL-drawn part. */
struct DisplayScene
{
    virtual ~DisplayScene() = default;
    /** The component to snapshot (background and display). */
    virtual juce::Component& root() = 0;
    /** The OpenGL-drawn display in the scene, or null for software-only displays. */
    virtual ManagedOpenGLComponent* openGLDisplay() { return nullptr; }
    /** The component of the OpenGL-drawn display. */
    virtual juce::Component* openGLComponent() { return nullptr; }
};

/** The scenes every display is rendered in: name and a factory (scheme, OpenGL mode). */
struct SceneKind
{
    const char* name;
    bool hasOpenGL;
    std::function<std::unique_ptr<DisplayScene> (RecordedChannels&, TestFilterbankProcessor&, int scheme, bool openGL)> make;
};

const std::vector<SceneKind>& displaySceneKinds();
