#pragma once

#include "MeterDisplayBase.h"
#include "RedrawCheck.h"
#include "TickMeterScale.h"

#include <gui/DrawnText.h>
#include <gui/ManagedTimer.h>
#include <gui/OrvaneLabel.h>
#include <gui/ValueLookAndFeel.h>

#include <array>
#include <memory>
#include <vector>

class OrvaneParameterFloat;

/** The classic level meter: a dB scale on one side and one column per audio channel
    (and optionally a gain-reduction column), each lit from a pre-rendered gradient
    image up to its level, with a held value above each column. A click on the label
    rows resets the held values.

    Drawn in software only; message thread only. Reads its channels without locks. */
class TickMeter : public MeterDisplayBase, public ManagedTimer, public DrawsTexts
{
public:
    enum ScaleSide
    {
        scaleOnLeft = 0,
        scaleOnRight = 1
    };

    /** uiScale may be null (scale 1). */
    TickMeter (int scaleSide, ManagedTimerSource* timers, OrvaneParameterFloat* uiScale);
    ~TickMeter() override;

    /** Adds a column reading channel. Peak columns hold their highest reading, mean
        columns show their current one, gain-reduction columns hang from the top and
        hold their lowest; imageSelector 0 … 3 picks a lit gradient. */
    void addChannel (DisplayChannelMutableBase* channel, int columnIndex, bool useMean, bool gainReduction, int imageSelector);
    /** Forgets held values and over marks; every reader jumps to its write index. */
    void resetPeaks();

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    /** Reads the channels and repaints when one has new entries: a meter fed nothing
        stays as it is. A meter without a tick reads in paint instead. */
    void managedTimerCallback() override;
    /** The scale's captions and tick labels, and the gain-reduction columns' captions
        (the value labels are child labels). */
    std::vector<DrawnText> getDrawnTexts() override;

    struct Column
    {
        int readerIndex = 0;
        bool useMean = false;
        int columnIndex = 0;
        int barTop = 0;
        float current = -144.0f;
        float held = -144.0f;
        bool over = false;
        bool gainReduction = false;
        int imageSelector = 0;
        std::unique_ptr<OrvaneLabel> valueLabel;
    };

    const std::vector<Column>& getColumns() const noexcept { return columns; }
    const TickMeterScale::Ticks& getTicks() const noexcept { return ticks; }
    int getColumnWidth() const noexcept { return columnWidth; }
    int getColumnCount() const noexcept { return columnCount; }

    /** Colours of the meter, in the order of its colour table. */
    enum ColourRole
    {
        background,
        scale,
        text,
        gradientLow,
        gradientMiddle,
        gradientHigh,
        overColour,
        mean,
        secondGradientLow,
        secondGradientHigh,
        numColourRoles
    };

private:
    float uiScaleValue() const noexcept;
    void readColumn (Column& column, const DisplayChannelMutableBase& channel);
    /** Reads every column, then shows the readings. */
    void readColumns();
    /** Places each column's bar for its reading at the current height and sets its value label. */
    void showReadings();
    void rebuildImages();
    juce::Image buildColumnImage (juce::Colour marks, juce::Colour top, juce::Colour middle, juce::Colour bottom) const;
    juce::Image buildScaleImage() const;
    /** The scale's texts in the scale's own coordinates, for a scale w pixels wide. */
    std::vector<DrawnText> scaleTexts (int w) const;
    /** "GR" in the second label row of each gain-reduction column, in the meter's
        coordinates: the "Peak" caption beside the first row names levels, so the
        reduction value in that row needs a caption of its own. */
    std::vector<DrawnText> reductionCaptions() const;
    /** The colour of the scale's marks and captions. */
    juce::Colour captionColour() const;
    int scaleWidth() const;
    const juce::Image& imageFor (int selector) const noexcept;

    const int scaleSide;
    OrvaneParameterFloat* const uiScale;
    TickMeterScale::Ticks ticks {};
    int columnWidth = 30;
    int meanWidth = 19;
    int columnCount = 0;
    float imageScale = 1.0f;
    juce::Image scaleImage, unlitImage;
    std::array<juce::Image, 4> litImages;
    std::array<juce::Colour, numColourRoles> colours;
    ValueLookAndFeel valueLookAndFeel;
    std::vector<Column> columns;
    RedrawCheck redrawCheck;
};
