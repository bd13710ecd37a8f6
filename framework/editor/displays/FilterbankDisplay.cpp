/*
 * Draws the bands as overlapping triangles below their sliders and keeps the picture in step with
 * the processor's parameters. The timer callback copies the parameter values and compares them
 * with the last ones; a new band count goes through resized, another change straight to
 * updateFilterPositions, which rebuilds peakX and repaints. paint relies on the peakX,
 * columnCentreX and plotBottom that those two methods leave behind. Mouse events change the
 * hovered band and the sliders' active state, not the geometry.
 */
#include "FilterbankDisplay.h"

#include "DisplaySurface.h"

#include <core/processor/FilterbankAudioProcessor.h>
#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

#include <cmath>

namespace
{
/** 1 / ln (1 + 20000 / 700): the Mel axis ends at 20 kHz. */
constexpr float inverseMelOf20k = 0.29526323f;

bool isOn (const OrvaneParameterBool* p)
{
    return p != nullptr && p->getValue() >= 0.5f;
}
} // namespace

float FilterbankDisplay::melPosition (float hz) noexcept
{
    // For 1000 Hz, ln (1 + 1000 / 700) is 0.8873, which times the constant gives 0.262.
    return inverseMelOf20k * std::log (1.0f + hz / 700.0f);
}

FilterbankDisplay::FilterbankDisplay (FilterbankAudioProcessor& processor, ManagedTimerSource& timers)
    : ManagedTimer (&timers), numFiltersParameter (processor.numFiltersParameter), uiScaleParameter (processor.uiScaleParameter)
{
    plotBottom = getHeight();
    addAndMakeVisible (axis);
    addAndMakeVisible (captionLabel);
    captionLabel.setText ("Mel Scale", juce::dontSendNotification);

    for (int i = 0; i < maxBands; ++i)
    {
        const auto index = static_cast<size_t> (i);
        centreParameters[index] = processor.centreParameters[index];
        centreValues[index] = centreParameters[index] != nullptr ? centreParameters[index]->getPlainValue() : 0.0f;
        sliders[index] = std::make_unique<OrvaneLabelSlider> (*processor.centreParameters[index], &timers, uiScaleParameter);
        addAndMakeVisible (*sliders[index]);
        sliders[index]->numDecimals = 0;
        // Neighbouring centres are about a quarter apart: whole kilohertz alone
        // would read alike ("1k 1k 2k").
        sliders[index]->tenthsInThousands = true;
        sliders[index]->onValueTextChanged = [this] { keepShownTextsApart(); };
        soloParameters[index] = processor.soloParameters[index];
        soloStates[index] = isOn (soloParameters[index]);
    }

    // The true flag also delivers the events of child components, which is how mouseEnter gets to
    // see the sliders.
    addMouseListener (this, true);
    // The component has no size yet, so these positions are provisional; resized computes them
    // again.
    updateFilterPositions();
    // The rendered picture is cached, so a change of state shows only after a repaint.
    setBufferedToImage (true);

    // The numbers are precomputed melPosition results, so they must change together with its
    // formula or constant.
    static const std::pair<const char*, float> melLabels[] = { { "0 Hz", 0.0f },        { "200 Hz", 0.074204f },
                                                               { "500 Hz", 0.159146f }, { "1 kHz", 0.261988f },
                                                               { "2 kHz", 0.398584f },  { "5 kHz", 0.619209f },
                                                               { "10 kHz", 0.805159f }, { "20 kHz", 1.0f } };
    for (const auto& [text, value] : melLabels)
        axis.addLabel (text, value);
}

FilterbankDisplay::~FilterbankDisplay()
{
    removeMouseListener (this);
}

float FilterbankDisplay::uiScaleValue() const noexcept
{
    return WidgetDrawing::scaleOf (uiScaleParameter);
}

void FilterbankDisplay::setHoveredBand (int band)
{
    hoveredBand = band < numSliders ? band : -1;
    // With no band hovered all sliders are active, otherwise just the hovered one.
    for (int i = 0; i < maxBands; ++i)
        sliders[static_cast<size_t> (i)]->setActive (hoveredBand < 0 || i == hoveredBand);
}

void FilterbankDisplay::keepShownTextsApart()
{
    juce::String lastShown;
    for (int i = 0; i < numVisible; ++i)
    {
        // The sliders tell as they are built, before the later ones exist.
        if (sliders[static_cast<size_t> (i)] == nullptr)
            return;
        auto& label = sliders[static_cast<size_t> (i)]->getValueLabel();
        const auto text = label.getText().trim();
        // Compared with the last text shown, not with the left neighbour's, so a run of equal
        // texts keeps its first box. A box being edited stays visible whatever it holds.
        const auto shown = label.isBeingEdited() || (text.isNotEmpty() && text != lastShown);
        label.setVisible (shown);
        if (shown)
            lastShown = text;
    }
}

void FilterbankDisplay::updateFilterPositions()
{
    peakX.clear();
    const auto usable = static_cast<float> (getWidth() - leftMargin - rightMargin);
    for (int i = 0; i < numVisible; ++i)
    {
        auto& slider = *sliders[static_cast<size_t> (i)];
        slider.setVisible (true);
        // More bands give finer dragging: 2500 pixels for a full-range drag with one band.
        slider.setMouseDragSensitivity (100 * numVisible + 2400);
        // At width 510 the usable width is 500, so a centre of 1 kHz (0.262) lands at 131 + 5 =
        // 136.
        peakX.push_back (usable * melPosition (centreValues[static_cast<size_t> (i)]) + static_cast<float> (leftMargin));
    }
    for (int i = numVisible; i < maxBands; ++i)
        sliders[static_cast<size_t> (i)]->setVisible (false);
    repaint();
}

void FilterbankDisplay::managedTimerCallback()
{
    // The index counts from 0, so index 7 means 8 bands; without the parameter the result is
    // maxBands. It must not exceed maxBands, since the loops over numVisible index the sliders
    // with it.
    const auto visible = (numFiltersParameter != nullptr ? numFiltersParameter->getIndex() : maxBands - 1) + 1;
    const bool countChanged = visible != numVisible;
    numVisible = visible;
    bool changed = false;
    for (size_t i = 0; i < static_cast<size_t> (maxBands); ++i)
    {
        const auto centre = centreParameters[i] != nullptr ? centreParameters[i]->getPlainValue() : 0.0f;
        if (centre != centreValues[i])
            centreValues[i] = centre, changed = true;
        const auto solo = isOn (soloParameters[i]);
        if (solo != soloStates[i])
            soloStates[i] = solo, changed = true;
    }
    // Column widths depend on the count, so resized has to run; it ends in updateFilterPositions,
    // which also takes up centres changed on the same tick.
    if (countChanged)
        resized();
    else if (changed)
        updateFilterPositions();
}

void FilterbankDisplay::resized()
{
    const auto a = uiScaleValue();
    const auto w = getWidth(), h = getHeight();
    const auto e = static_cast<int> (20.0f * a);
    plotBottom = juce::jmax (h - e - 2, 0);

    columnCentreX.clear();
    if (numVisible > 0)
    {
        // The column width is rounded down, but x comes from the exact fraction, which spreads the
        // leftover pixels over the row: width 107 with 4 bands gives c = 26 and x = 0, 26, 53, 80.
        const auto c = w / numVisible;
        for (int i = 0; i < numVisible; ++i)
        {
            const auto x = static_cast<int> (static_cast<double> (w) * i / numVisible);
            sliders[static_cast<size_t> (i)]->setBounds (x + 1, 1, c - 2, e);
            columnCentreX.push_back (static_cast<float> (x) + static_cast<float> (c) / 2.0f);
        }
    }
    axis.setBounds (0, h - e, w, e);

    const auto g = static_cast<int> (static_cast<float> (e) - 8.0f * a);
    // Placed twice: first for the height alone, then centred with the measured text width. A width
    // of 500 and a text of 60 give x = 220.
    captionLabel.setBounds (0, 0, 0, g);
    const auto t = getLabelTextWidth (captionLabel);
    captionLabel.setBounds ((w / 2) - (t / 2), static_cast<int> (7.0f * a - static_cast<float> (e) + static_cast<float> (h)), t,
                            g);
    updateFilterPositions();
}

void FilterbankDisplay::paint (juce::Graphics& g)
{
    const auto a = uiScaleValue();
    const auto w = static_cast<float> (getWidth());
    const auto L = static_cast<float> (leftMargin), R = static_cast<float> (rightMargin);
    const auto P = static_cast<float> (plotBottom);
    const auto topRow = 20.0f * a;
    const auto apexY = 80.0f * a;
    const auto text = findColour (0x20000001), background = findColour (0x20000000);
    const auto baseOpacity = hoveredBand == -1 ? 1.0f : 0.5f;
    juce::Point<float> hoveredA, hoveredB;

    // Counted from peakX, so the neighbour lookups below stay in range.
    const auto count = static_cast<int> (peakX.size());
    for (int i = 0; i < count; ++i)
    {
        const bool hovered = i == hoveredBand;
        const auto thickness = hovered ? 2.0f : 1.25f;
        // An inner band's feet lie under its neighbours' peaks, 5 pixels below the plot's bottom.
        // The first and last band lack an outer neighbour, so their outer side runs level at apex
        // height to the margin.
        const juce::Point<float> A =
            i == 0 ? juce::Point<float> (L, apexY) : juce::Point<float> (peakX[static_cast<size_t> (i - 1)], P + 5.0f);
        const juce::Point<float> B = i == count - 1 ? juce::Point<float> (w - R, apexY)
                                                    : juce::Point<float> (peakX[static_cast<size_t> (i + 1)], P + 5.0f);
        const juce::Point<float> C (peakX[static_cast<size_t> (i)], apexY);
        const auto whole = [] (juce::Point<float> p) { return juce::Point<float> (std::trunc (p.x), std::trunc (p.y)); };

        g.setColour (text.withAlpha (hovered ? 1.0f : baseOpacity));
        g.drawLine ({ whole (A), whole (C) }, thickness);
        g.drawLine ({ whole (C), whole (B) }, thickness);

        // Read live; soloStates merely lets the timer notice a change.
        const bool soloed = isOn (soloParameters[static_cast<size_t> (i)]);
        if (soloed || hovered)
        {
            // For an inner band the lower corners coincide with the feet and the shape is a
            // triangle. For the first band A is at apex height, so the left edge drops straight
            // down from there; the last band mirrors this.
            juce::Path fill;
            fill.startNewSubPath (std::floor (A.x) + 0.5f, P + 5.5f);
            fill.lineTo (std::floor (A.x) + 0.5f, std::floor (A.y) + 0.5f);
            fill.lineTo (std::floor (C.x) + 0.5f, std::floor (apexY) + 0.5f);
            fill.lineTo (std::floor (B.x) + 0.5f, std::floor (B.y) + 0.5f);
            fill.lineTo (std::floor (B.x) + 0.5f, P + 5.5f);
            fill.closeSubPath();
            g.setColour (text.withAlpha (soloed ? 1.0f : 0.5f));
            g.fillPath (fill);
        }

        // No column centre may exist yet before the first resize, hence the fallback to 0.
        const auto columnX = static_cast<size_t> (i) < columnCentreX.size() ? columnCentreX[static_cast<size_t> (i)] : 0.0f;
        const juce::Line<float> connector (columnX, topRow, C.x, apexY);
        if (connector.getLength() >= 0.1f)
        {
            const float dashes[] = { 5.0f * a, 5.0f * a };
            g.setColour (text.withAlpha (hovered ? 1.0f : baseOpacity));
            g.drawDashedLine (connector, dashes, 2, hovered ? 2.0f : 0.625f);
        }
        // Kept for after the loop, so that the shading also covers bands drawn later than the
        // hovered one.
        if (hovered)
            hoveredA = A, hoveredB = B;
    }

    // Must follow the bands: it covers the feet that reach below the plot's bottom.
    g.setColour (background);
    g.fillRect (0.0f, P, w, P + 5.0f);

    // Both x values stay 0 unless the loop met the hovered band.
    if (hoveredBand >= 0 && hoveredBand < count && hoveredA.x > 0.0f && hoveredB.x > 0.0f)
    {
        const float dashes[] = { 5.0f * a, 5.0f * a };
        g.setColour (text);
        g.drawDashedLine ({ hoveredA.x, 70.0f * a, hoveredA.x, P + 10.0f * a }, dashes, 2, 1.0f);
        g.drawDashedLine ({ hoveredB.x, 70.0f * a, hoveredB.x, P + 10.0f * a }, dashes, 2, 1.0f);
        g.setColour (text.withAlpha (0.25f));
        // The height makes the shading end with the dashed lines: with P = 200 and a = 1 it starts
        // at 70 and is 140 high, ending at 210 = P + 10.
        g.fillRect (hoveredA.x, 70.0f * a, hoveredB.x - hoveredA.x, P - 60.0f * a);
    }

    g.setColour (text.interpolatedWith (background, 0.75f));
    // Truncated as the slider row's height is in resized, so the frame starts on a whole pixel.
    const auto top = static_cast<float> (static_cast<int> (20.0f * a));
    g.drawRect (L, top, juce::jmax (w + 1.0f - L - R, 0.0f), juce::jmax (P - top, 0.0f), 1.0f);
}

void FilterbankDisplay::mouseEnter (const juce::MouseEvent& event)
{
    for (int k = 0; k < numSliders; ++k)
        if (event.eventComponent == sliders[static_cast<size_t> (k)].get())
        {
            setHoveredBand (k);
            repaint();
            return;
        }
    // Reached on entering something other than a slider, such as the axis or the bare plot; the
    // test saves a repaint when nothing was emphasised.
    if (hoveredBand != -1)
    {
        setHoveredBand (-1);
        repaint();
    }
}

void FilterbankDisplay::mouseExit (const juce::MouseEvent&)
{
    // Moving from one slider to the next clears the emphasis here first; the enter event that
    // follows sets the new band.
    setHoveredBand (-1);
    repaint();
}

void FilterbankDisplay::lookAndFeelChanged()
{
    captionLabel.setColour (juce::Label::textColourId, DisplaySurface::mixedTextColour (*this, 0.5f));
}
