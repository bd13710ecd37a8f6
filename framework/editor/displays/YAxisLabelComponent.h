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

    /** narrowText, when given, is what the mark shows where text is too wide for the
        axis (a small scale): the same value in fewer letters, so the axis keeps its
        values rather than losing them. */
    void addLabel (int tickLength, const juce::String& text, float value, const juce::String& narrowText = {});
    /** Deletes every tick and label (no relayout). */
    void clearLabels();
    /** Gives the first mark whose text is matchText the text newText and lays the axis
        out again; nothing when no mark has that text. */
    void replaceLabelText (const juce::String& matchText, const juce::String& newText);
    /** Gives mark `index` (in the order added) the text; nothing for an index out of range.
        Lays the axis out again. Marks whose texts can coincide are best renamed this way. */
    void setLabelText (int index, const juce::String& newText);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Which labels to show, given each one's vertical span (empty for a label
        without text): the outermost labelled ends first, then the others in order,
        each only where it overlaps no label already shown. */
    static std::vector<bool> labelsThatFit (const std::vector<juce::Range<int>>& spans);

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
    int maxTickLength = 0;
    OrvaneParameterFloat* const uiScaleParameter;
};
