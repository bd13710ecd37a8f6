#pragma once

#include "MultibandPageMaths.h"

#include <core/processor/OrvaneAudioProcessor.h>

#include <optional>

class MultibandMeterSliderField;

/** A curve drawn with the pointer across a row of band faders, from the press that starts
    it to the release: the pressed band takes the height under the pointer, and each
    later point sets every band between it and the stroke's other points to the straight
    line through them (MultibandPageMaths::strokeHeights). With Alt held a band takes its
    default instead. The whole stroke is one undo step, whatever gestures its faders write.
    Points are in the fader row's coordinates. Message thread. */
class FaderStroke
{
public:
    /** A press in drawing mode: starts a stroke (no points yet, an undo step of processor
        open until end()) when it lands on the fader row, else leaves no stroke under way.
        Returns onRow. */
    bool press (bool onRow, OrvaneAudioProcessor& processor);

    /** The pressed band takes the height of point. */
    void setPressedBand (MultibandMeterSliderField& row, int band, juce::Point<int> point, const juce::MouseEvent& event);

    /** Records point for band and sets every band the stroke now spans, of numBands. */
    void extend (MultibandMeterSliderField& row, int band, juce::Point<int> point, int numBands, const juce::MouseEvent& event);

    /** The release: the stroke's undo step closes. */
    void end() { undoStep.reset(); }

    /** Whether the last press in drawing mode started a stroke. */
    bool isDrawing() const noexcept { return drawing; }

private:
    bool drawing = false;
    std::optional<OrvaneAudioProcessor::UndoStepHold> undoStep;
    MultibandPageMaths::Stroke points;
};
