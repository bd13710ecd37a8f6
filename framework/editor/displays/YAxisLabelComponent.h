#pragma once

#include "AxisTick.h"

#include <gui/OrvaneLabel.h>

#include <memory>
#include <vector>

class OrvaneParameterFloat;

/** Labelled ticks along a vertical axis (0 at the bottom of the usable height, 1 at
    the top): ticks on the right edge with labels to their left, or with labelsLeft
    ticks on the left edge and labels to their right. The decibel scales beside the
    meters use it. Message thread. */
class YAxisLabelComponent : public juce::Component
{
public:
    /** uiScale may be null (scale 1). */
    YAxisLabelComponent (float colourMix, OrvaneParameterFloat* uiScale);
    ~YAxisLabelComponent() override;

    /** narrowText is what the mark shows where text is too wide for the axis (a small
        scale): the same value in fewer letters, so the axis keeps its values rather than
        losing them. Without one, a text ending in the unit "dB" ("0dB") drops the unit. */
    void addLabel (int tickLength, const juce::String& text, float value, const juce::String& narrowText = {});
    /** Takes every tick and label off (no relayout); the labels are kept hidden for the
        marks added next, so a refilled axis shows them in the same components. */
    void clearLabels();
    /** Gives the first mark whose text is matchText the text newText and lays the axis
        out again; nothing when no mark has that text. */
    void replaceLabelText (const juce::String& matchText, const juce::String& newText);
    /** Gives mark `index` (in the order added) the text, with the shorter form addLabel
        would give it by default; nothing for an index out of range.
        Lays the axis out again. Marks whose texts can coincide are best renamed this way. */
    void setLabelText (int index, const juce::String& newText);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    /** The layout keeps every mark it can: each text, or its narrow text where the
        text is too wide, in the axis's font; where that still leaves marks out (too wide,
        or overlapping a neighbour), the whole axis in the largest smaller font, down to
        the smallest text height, that shows them all, or else the most of them. */
    void resized() override;

    /** Which labels to show, given each one's vertical span (empty for a label
        without text): the outermost labelled ends first, then the others in order,
        each only where it overlaps no label already shown. */
    static std::vector<bool> labelsThatFit (const std::vector<juce::Range<int>>& spans);

    /** The shorter form of a mark's text that addLabel gives it by default: the text
        without a trailing "dB", or empty where it has none. */
    static juce::String withoutUnit (const juce::String& text);

    /** A tick's drawn length in pixels at a UI scale: as given at scale 1 and above, and
        shorter with the scale below it (2 at least), so a narrower axis keeps the room
        its marks' texts need. */
    static int drawnTickLength (int tickLength, float scale) noexcept;

    const std::vector<AxisTick>& getTicks() const noexcept { return ticks; }
    const OrvaneLabel& getLabel (int index) const { return *labels[static_cast<size_t> (index)]; }

    int topMargin = 5;
    int bottomMargin = 5;
    int fontHeight = 12;
    float colourMix;
    bool labelsLeft = false;
    bool showTicks = true;

private:
    std::vector<AxisTick> ticks;
    std::vector<std::unique_ptr<OrvaneLabel>> labels;
    std::vector<std::unique_ptr<OrvaneLabel>> spareLabels;
    /** Never shown: the layout measures its candidate placements on it. */
    std::unique_ptr<OrvaneLabel> measuringLabel;
    int maxTickLength = 0;
    OrvaneParameterFloat* const uiScaleParameter;
};
