/*
 * Draws a level meter of one or more columns beside a dB scale, with peak, mean and gain reduction
 * channels as moving bars and a numeric value for each channel. A timer tick reads the channels
 * into the columns, turns the readings into bar positions and label texts, and asks for a repaint;
 * paint then only cuts strips from images rendered beforehand. Those images and the tick positions
 * depend on size, UI scale, desktop scale and colours, so a resize or scheme change rebuilds them.
 * Entry i of columns belongs to entry i of sources, and the two lists must stay in step.
 */
#include "TickMeter.h"

#include "DisplaySurface.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/OrvaneFonts.h>
#include <gui/ManagedTimerSource.h>
#include <gui/WidgetDrawing.h>

#include <algorithm>
#include <cmath>

namespace
{
// Lengths before UI scaling. At a scale of 1.5 a value label is 18 pixels high, and the second row
// starts at (6 + 12) * 1.5 = 27.
constexpr int scaleWidthUnits = 20;
constexpr int labelHeightUnits = 12;
constexpr int labelGapUnits = 6;
constexpr int meanInsetUnits = 4;

/** Scheme colour ID of each role. */
constexpr int schemeColourIds[TickMeter::numColourRoles] = { 0x20000000, 0x2000000a, 0x20000001, 0x20000009, 0x20000008,
                                                             0x20000007, 0x20000006, 0x2000000d, 0x2000000b, 0x2000000c };

// The value a hold starts from. Reduction is held with jmin and levels with jmax, so 0 and -144
// give way to the first reading beyond them.
float heldStart (bool gainReduction) noexcept
{
    return gainReduction ? 0.0f : -144.0f;
}
} // namespace

TickMeter::TickMeter (int side, ManagedTimerSource* timers, OrvaneParameterFloat* uiScaleParameter)
    : ManagedTimer (timers), scaleSide (side), uiScale (uiScaleParameter)
{
    // One colour per role, in the same order as schemeColourIds, used until lookAndFeelChanged()
    // fetches the scheme's colours.
    colours = { juce::Colour (0xffffffff), juce::Colour (0xfff5f5f5), juce::Colour (0xff000000), juce::Colour (0xff008000),
                juce::Colour (0xffffff00), juce::Colour (0xffff0000), juce::Colour (0xffff0000), juce::Colour (0xff0000ff),
                juce::Colour (0xff008000), juce::Colour (0xffff0000) };
    ticks = TickMeterScale::tickPositions (getHeight(), uiScaleValue());
    // An opaque component has to cover its whole area itself, which paint() does by filling with
    // the background first.
    setOpaque (true);
}

TickMeter::~TickMeter()
{
    // The labels point at valueLookAndFeel, a member of the meter, so they let go of it before any
    // member is destroyed.
    for (auto& column : columns)
        column.valueLabel->setLookAndFeel (nullptr);
}

float TickMeter::uiScaleValue() const noexcept
{
    return WidgetDrawing::scaleOf (uiScale);
}

void TickMeter::addChannel (DisplayChannelMutableBase* channel, int columnIndex, bool useMean, bool gainReduction,
                            int imageSelector)
{
    // A refused channel must not get a column either, or columns[i] would no longer match
    // sources[i] in readColumns() and resetPeaks().
    if (addSource (channel) < 0)
        return;
    // Counts positions, not channels, since channels may share a column: a peak and a mean channel
    // at index 0 and another pair at index 1 make two columns, not four.
    columnCount = juce::jmax (columnCount, columnIndex + 1);
    Column column;
    // Reading starts at the channel's present write position, so entries written before it was
    // added do not count.
    column.readerIndex = channel->getWriteIndex();
    column.useMean = useMean;
    column.columnIndex = columnIndex;
    column.current = column.held = heldStart (gainReduction);
    column.gainReduction = gainReduction;
    column.imageSelector = imageSelector;
    column.valueLabel = std::make_unique<OrvaneLabel> ("", "", uiScale);
    column.valueLabel->setLookAndFeel (&valueLookAndFeel);
    column.valueLabel->setEditable (false);
    column.valueLabel->setInterceptsMouseClicks (false, false);
    column.valueLabel->setJustificationType (juce::Justification::centred);
    column.valueLabel->setFontHeight (static_cast<float> (labelHeightUnits));
    column.valueLabel->setColour (juce::Label::textColourId, colours[text]);
    // Kept hidden and drawn by the meter's own paint: a shown label would ask for a
    // repaint (in OpenGL mode a frame) of its own each time its text changes.
    addChildComponent (*column.valueLabel);
    columns.push_back (std::move (column));
    // A higher column count narrows all columns, so the widths, label bounds and images are worked
    // out again, including those of the new column.
    resized();
}

void TickMeter::managedTimerCallback()
{
    if (! redrawCheck.takeChange (sources))
        return;
    // Read here, not in paint: a value label changed while the meter paints would ask
    // for a second paint (in OpenGL mode a second frame) right after this one, which
    // would read and change the labels again.
    readColumns();
    if (auto* source = getManagedTimerSource())
        source->repaintAfterTick (*this);
    else
        repaint();
}

void TickMeter::readColumns()
{
    for (size_t i = 0; i < columns.size(); ++i)
        readColumn (columns[i], *sources[i]);
    showReadings();
}

// Works from the stored readings alone and consumes nothing from the channels, so resized() and
// lookAndFeelChanged() can call it between ticks without losing entries.
void TickMeter::showReadings()
{
    for (auto& column : columns)
    {
        // The bar follows the height too, which may have changed since the reading.
        column.barTop = TickMeterScale::levelToY (column.current, ticks, getHeight()).y;
        // A mean follows the latest reading, while peak and reduction values show the hold. A mean
        // of -64.6 reads "-65" and one of -65 or less the infinity sign; a held -3.27 becomes
        // floor(-32.2) = -33 and reads "-3.3".
        const auto shown = column.useMean ? column.current : column.held;
        const auto silent = column.useMean ? shown <= -65.0f : shown <= -80.0f;
        const auto labelText = silent           ? juce::String (juce::CharPointer_UTF8 (TickMeterScale::minusInfinity))
                               : column.useMean ? juce::String (juce::roundToInt (shown))
                                                : juce::String (std::floor (shown * 10.0f + 0.5f) * 0.1f, 1);
        // The over colour is the meter's mark colour, chosen for the bar: as a value's
        // text it is moved just far enough to read on the meter's background.
        column.valueLabel->setColour (juce::Label::textColourId,
                                      shown >= 0.0f ? WidgetDrawing::legibleTextColour (colours[overColour], colours[background])
                                                    : colours[text]);
        column.valueLabel->setText (labelText, juce::dontSendNotification);
    }
}

// Drops the entries not yet read by moving each reader to the write position, then restarts the
// holds. Without that move, a peak written just before the reset would come back at the next tick.
void TickMeter::resetPeaks()
{
    for (size_t i = 0; i < columns.size(); ++i)
    {
        auto& column = columns[i];
        column.readerIndex = sources[i]->getWriteIndex();
        column.over = false;
        column.current = column.held = heldStart (column.gainReduction);
    }
    showReadings();
    repaint();
}

void TickMeter::mouseDown (const juce::MouseEvent& event)
{
    // The area that resets runs from the top edge to just below the 0 dB tick: with that tick at
    // 30, clicks at 0 to 32 count.
    if (event.y < ticks[0] + 3)
        resetPeaks();
}

void TickMeter::lookAndFeelChanged()
{
    // The colours come first because the images have them painted in and the labels take their
    // text colour from them.
    for (int role = 0; role < numColourRoles; ++role)
        colours[static_cast<size_t> (role)] = findColour (schemeColourIds[role]);
    rebuildImages();
    showReadings();
    repaint();
}

// Also called by addChannel() and paint(), so it must give the same layout whenever it runs. A
// width of 100 with a scale of 20 and two columns gives 40 pixels each; the remainder of the
// division stays unused.
void TickMeter::resized()
{
    const auto u = uiScaleValue();
    const auto scaleWidthNow = static_cast<float> (scaleWidth());
    columnWidth = columnCount > 0 ? juce::jmax (
                      static_cast<int> ((static_cast<float> (getWidth()) - scaleWidthNow) / static_cast<float> (columnCount)), 0)
                                  : 0;
    meanWidth = juce::jmax (columnWidth - static_cast<int> (11.0f * u), 0);
    for (auto& column : columns)
    {
        const auto x = column.columnIndex * columnWidth + (scaleSide == scaleOnLeft ? scaleWidth() : 0);
        // A mean value sits in the second row, level with the "RMS" caption of the scale, so it
        // can share a column with a peak value in the first.
        const auto y = column.useMean ? static_cast<int> (static_cast<float> (labelGapUnits + labelHeightUnits) * u) : 0;
        column.valueLabel->setBounds (x, y, columnWidth - 2, static_cast<int> (static_cast<float> (labelHeightUnits) * u));
    }
    // The images and the bar positions both use the ticks, so these have to be current before
    // either is made.
    ticks = TickMeterScale::tickPositions (getHeight(), u);
    rebuildImages();
    showReadings();
}

// Reduces the entries since the last reading to one value, by mean, minimum or maximum. Reduction
// deepens downwards, so its minimum is the extreme: readings of -2, -6 and -3 leave current at -3
// and held at -6.
void TickMeter::readColumn (Column& column, const DisplayChannelMutableBase& channel)
{
    const auto writeIndex = channel.getWriteIndex();
    const auto reading = column.useMean         ? getMean (channel, writeIndex, column.readerIndex)
                         : column.gainReduction ? getMinimum (channel, writeIndex, column.readerIndex)
                                                : getMaximum (channel, writeIndex, column.readerIndex);
    column.current = reading;
    if (column.gainReduction)
    {
        column.held = juce::jmin (column.held, reading);
        column.over = false;
    }
    else
        column.held = juce::jmax (column.held, reading);

    const auto level = TickMeterScale::levelToY (reading, ticks, getHeight());
    column.barTop = level.y;
    // Only ever set here, so the mark stays on after the level has fallen, until resetPeaks()
    // clears it.
    if (level.over && ! column.gainReduction)
        column.over = true;
}

const juce::Image& TickMeter::imageFor (int selector) const noexcept
{
    // A selector outside 0 to 3 yields the unlit image, so the bar of such a column does not stand
    // out.
    return selector >= 0 && selector < 4 ? litImages[static_cast<size_t> (selector)] : unlitImage;
}

void TickMeter::paint (juce::Graphics& g)
{
    // The images are rendered for one desktop scale, which changes when the window moves to a
    // display of another density. Rebuilding stores the new scale, so this runs once per change
    // and not at every paint.
    if (std::abs (DisplaySurface::desktopScaleFor (*this) - imageScale) > 0.01f)
        resized();

    const auto u = uiScaleValue();
    const auto height = getHeight();
    const auto scaleX = scaleSide == scaleOnLeft ? 0 : columnCount * columnWidth;
    g.fillAll (colours[background]);
    if (scaleImage.isValid())
        g.drawImage (scaleImage, scaleX, 0, scaleWidth(), height, 0, 0, scaleImage.getWidth(), scaleImage.getHeight());

    // Keeps the distance from the lowest tick to the bar's end even: with a height of 200 and that
    // tick at 185, the odd 15 moves the limit to 199.
    const auto bottomLimit = height - ((height - ticks[7]) % 2);
    // Image pixels per component pixel, not a height: an image 300 high for a meter 200 high gives
    // 1.5. Taken from the real image, it includes the rounding of the image's size.
    const auto columnImageHeight =
        static_cast<float> (unlitImage.isValid() ? unlitImage.getHeight() : 0) / static_cast<float> (juce::jmax (height, 1));

    // Part of a column image, from its y0 to y1 in component pixels.
    const auto drawStrip = [&] (const juce::Image& image, int x, int stripWidth, int imageX, int y0, int y1) {
        if (! image.isValid() || y1 <= y0 || stripWidth <= 0)
            return;
        // The source rows match the rows drawn to, so the gradient and ticks stand still while the
        // bar's edge moves over them.
        const auto sy0 = juce::roundToInt (static_cast<float> (y0) * columnImageHeight);
        const auto sy1 = juce::roundToInt (static_cast<float> (y1) * columnImageHeight);
        const auto sx = juce::roundToInt (static_cast<float> (imageX) * imageScale);
        g.drawImage (image, x, y0, stripWidth, y1 - y0, sx, sy0, juce::roundToInt (static_cast<float> (stripWidth) * imageScale),
                     sy1 - sy0);
    };

    // A meter on a tick is read by the tick alone; one without (a snapshot) reads here.
    if (getManagedTimerSource() == nullptr)
        readColumns();

    // Columns are painted in the order they were added. A mean bar is seen over a peak bar of the
    // same index only if it was added later, because a peak column paints its full width.
    for (const auto& column : columns)
    {
        const auto x = column.columnIndex * columnWidth + (scaleSide == scaleOnLeft ? scaleWidth() : 0);
        // The inner jmax keeps the range valid for a meter without height, as jlimit needs a lower
        // bound no greater than the upper.
        const auto barTop = juce::jlimit (0, juce::jmax (bottomLimit, 0), column.barTop);

        if (column.useMean)
        {
            const auto meanX = x + static_cast<int> (static_cast<float> (meanInsetUnits) * u);
            // The mean bar never rises past the over mark, two pixels above the 0 dB tick, and so
            // stays clear of the value labels.
            const auto top = juce::jmax (barTop, ticks[0] - 2);
            drawStrip (litImages[3], meanX, meanWidth, meanX - x, top, bottomLimit);
        }
        else
        {
            const auto& lit = imageFor (column.imageSelector);
            // Reduction hangs from the top and a level stands on the bottom. With barTop at 60 and
            // a height of 200, reduction lights 0 to 60 and a level 60 to 200.
            if (column.gainReduction)
            {
                drawStrip (lit, x, columnWidth, 0, 0, barTop);
                drawStrip (unlitImage, x, columnWidth, 0, barTop, height);
            }
            else
            {
                drawStrip (unlitImage, x, columnWidth, 0, 0, barTop);
                drawStrip (lit, x, columnWidth, 0, barTop, height);
            }
            if (column.over)
            {
                // Covers the same pixel row as the upper mark line in the column images, which the
                // unlit strip hides once the level drops.
                g.setColour (colours[overColour]);
                g.fillRect (x, ticks[0] - 2, columnWidth, 1);
            }
        }
    }

    g.setColour (captionColour());
    for (const auto& caption : reductionCaptions())
    {
        g.setFont (caption.font);
        g.drawText (caption.text, caption.area, caption.justification, false);
    }

    for (const auto& column : columns)
    {
        auto& label = *column.valueLabel;
        // Restored after each label; otherwise the origins would add up and the clip regions would
        // shrink from one label to the next.
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (label.getPosition());
        g.reduceClipRegion (label.getLocalBounds());
        label.paint (g);
    }
}

void TickMeter::rebuildImages()
{
    // Set before anything is built, since both image builders take their pixel size and transform
    // from it.
    imageScale = DisplaySurface::desktopScaleFor (*this);
    scaleImage = buildScaleImage();
    // An image needs at least one pixel each way. Before the first channel is added columnWidth is
    // 0, and paint() skips strips without width.
    if (columnWidth >= 1 && columnWidth <= 1000 && getHeight() > 0)
    {
        litImages[0] =
            buildColumnImage (colours[overColour], colours[gradientHigh], colours[gradientMiddle], colours[gradientLow]);
        // The single-colour images shade from brighter to darker around one colour. Index 3 is
        // reserved for mean bars, which paint() picks without looking at the column's selector.
        const auto second = [this] (juce::Colour c) {
            return buildColumnImage (c.brighter (0.4f), c.brighter (0.4f), c, c.darker (0.4f));
        };
        litImages[1] = second (colours[secondGradientLow]);
        litImages[2] = second (colours[secondGradientHigh]);
        litImages[3] = second (colours[mean]);
        // One colour throughout makes a flat bar whose ticks show only in the gap beside it.
        unlitImage = buildColumnImage (colours[scale], colours[scale], colours[scale], colours[scale]);
    }
}

juce::Image TickMeter::buildColumnImage (juce::Colour marks, juce::Colour top, juce::Colour middle, juce::Colour bottom) const
{
    const auto s = imageScale;
    const auto u = uiScaleValue();
    const auto w = columnWidth, h = getHeight();
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (w) * s),
                       juce::roundToInt (static_cast<float> (h) * s), true);
    juce::Graphics g (image);
    // From here on drawing is in component pixels, and the transform supplies the extra detail on
    // dense displays.
    g.addTransform (juce::AffineTransform::scale (s));
    g.fillAll (colours[background]);

    // The bar leaves a gap of 3 units on the side facing the scale. The tick lines cross the full
    // width, so they bridge that gap to the scale's marks.
    const auto litX = scaleSide == scaleOnLeft ? static_cast<float> (static_cast<int> (3.0f * u)) : 0.0f;
    const auto litWidth = juce::jmax (0.0f, static_cast<float> (w) - 3.0f * u);
    const auto t = [this] (int i) { return static_cast<float> (ticks[static_cast<size_t> (i)]); };
    // The two gradients meet two pixels below the -3 tick, both in the middle colour, so no seam
    // shows. With ticks at 30 and 50, the first runs from 30 to 52 and the second from 52 to the
    // bottom.
    const auto split = t (2) + 2.0f;

    g.setGradientFill (juce::ColourGradient (top, 0.0f, t (0), middle, 0.0f, split, false));
    g.fillRect (litX, t (0), litWidth, split - t (0));
    for (int i : { 0, 1 })
        g.fillRect (0.0f, t (i), static_cast<float> (w), 1.0f);

    g.setGradientFill (juce::ColourGradient (middle, 0.0f, split, bottom, 0.0f, static_cast<float> (h), false));
    g.fillRect (litX, split, litWidth, static_cast<float> (h) - split);
    for (int i = 2; i < TickMeterScale::numTicks; ++i)
        g.fillRect (0.0f, t (i), static_cast<float> (w), 1.0f);

    g.setColour (marks);
    // The half-pixel offsets centre each line on a pixel row: with the 0 dB tick at 30, the two
    // lines fill rows 30 and 28 sharply.
    g.drawLine (0.0f, t (0) + 0.5f, static_cast<float> (w), t (0) + 0.5f, 1.0f);
    g.drawLine (0.0f, t (0) - 1.5f, static_cast<float> (w), t (0) - 1.5f, 1.0f);
    return image;
}

namespace
{
// Entry i names ticks[i], so order and count must match the scale. scaleWidth() measures the first
// entry as the widest.
const char* const tickTexts[TickMeterScale::numTicks] = { "0dB", "-1", "-3", "-6", "-12", "-24", "-40", "-60" };

// The embedded text face, as every other text of the editors: its small heights are
// drawn with the thicker strokes that keep the ticks legible.
juce::Font tickFontFor (float u)
{
    return OrvaneFonts::getTextRegular().withHeight (WidgetDrawing::scaledTextHeight (9.0f, u));
}

juce::Font captionFontFor (float u)
{
    return OrvaneFonts::getTextRegular().withHeight (
        WidgetDrawing::scaledTextHeight (static_cast<float> (labelHeightUnits) * 0.8f, u));
}

/** The caption font for text in width pixels: smaller down to the smallest text height,
    then narrowed as far as a label narrows its value (to 0.7 of its width), so that at
    the smallest scales a caption stays beside the values it names as they do. Texts
    still too wide come back in a font they do not fit. */
juce::Font captionFontFitting (float u, const juce::String& text, float width)
{
    constexpr auto narrowest = 0.7f;
    auto font = WidgetDrawing::fitToWidth (captionFontFor (u), text, width);
    const auto needed = font.getStringWidthFloat (text);
    // A text needing 20 pixels in a width of 15 is narrowed to about 0.749; in 13, less than 0.7 *
    // 20, it keeps its width and the callers leave it out. The factor 0.999 keeps the result just
    // inside the width, so their comparison passes.
    if (needed > width && width > 0.0f && width >= narrowest * needed)
        font.setHorizontalScale (0.999f * width / needed);
    return font;
}
} // namespace

int TickMeter::scaleWidth() const
{
    // 20 units, or more where the smallest text height no longer fits the widest tick label.
    const auto u = uiScaleValue();
    const auto markLength = 3.0f * u;
    const auto needed = WidgetDrawing::neededWidth (tickFontFor (u), tickTexts[0]) + static_cast<int> (std::ceil (markLength));
    // At a scale of 1, a label needing 19 pixels plus a mark of 3 gives 22, which wins over 20.
    // Layout, painting and the scale image all call this, so they agree on where the columns
    // begin.
    return juce::jmax (static_cast<int> (static_cast<float> (scaleWidthUnits) * u), needed);
}

std::vector<DrawnText> TickMeter::getDrawnTexts()
{
    auto texts = scaleTexts (juce::jmax (1, scaleWidth()));
    const auto scaleX = static_cast<float> (scaleSide == scaleOnLeft ? 0 : columnCount * columnWidth);
    // scaleTexts() places its texts relative to the scale's own left edge, so they are moved to
    // where paint() puts the scale. The reduction captions are already in component coordinates.
    for (auto& t : texts)
        t.area.translate (scaleX, 0.0f);
    const auto captions = reductionCaptions();
    texts.insert (texts.end(), captions.begin(), captions.end());
    return texts;
}

std::vector<DrawnText> TickMeter::reductionCaptions() const
{
    const auto u = uiScaleValue();
    const auto rowY = static_cast<float> (labelGapUnits + labelHeightUnits) * u;
    const auto rowHeight = static_cast<float> (labelHeightUnits) * u;
    // The same width as the value labels get in resized(), so the caption is centred under its
    // value.
    const auto width = static_cast<float> (columnWidth - 2);
    const auto captionText = "GR";
    std::vector<DrawnText> captions;
    for (const auto& column : columns)
    {
        // The caption uses the second row, which belongs to the mean value when a mean channel
        // shares the column.
        const auto rowTaken = std::any_of (columns.begin(), columns.end(), [&] (const Column& other) {
            return other.useMean && other.columnIndex == column.columnIndex;
        });
        if (! column.gainReduction || column.useMean || rowTaken)
            continue;
        const auto font = captionFontFitting (u, captionText, width);
        // Too narrow a column even for the narrowed smallest text shows no caption rather than a cut one.
        if (font.getStringWidthFloat (captionText) > width)
            continue;
        const auto x = static_cast<float> (column.columnIndex * columnWidth + (scaleSide == scaleOnLeft ? scaleWidth() : 0));
        captions.push_back (
            { captionText, font, juce::Rectangle<float> (x, rowY, width, rowHeight), juce::Justification::centred });
    }
    return captions;
}

juce::Colour TickMeter::captionColour() const
{
    // Half way to the background, as other secondary texts, unless that leaves the
    // small tick labels and captions too faint to read as drawn.
    return WidgetDrawing::secondaryTextColour (colours[text], colours[background], 0.5f, WidgetDrawing::minimumSetContrast);
}

// The one source of the scale's texts: buildScaleImage() draws them and getDrawnTexts() reports
// them, so a change here reaches both.
std::vector<DrawnText> TickMeter::scaleTexts (int w) const
{
    const auto u = uiScaleValue();
    const auto justification = scaleSide == scaleOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft;
    const auto labelHeight = static_cast<float> (labelHeightUnits) * u;
    const auto caption = TickMeterScale::captionSpan (w, scaleSide == scaleOnLeft, u);
    const auto captionX = static_cast<float> (caption.x), captionW = static_cast<float> (caption.width);
    std::vector<DrawnText> texts;
    // A caption too long for the scale even narrowed at the smallest text height is left
    // out rather than cut.
    const auto addCaption = [&] (const char* captionText, float y) {
        const auto font = captionFontFitting (u, captionText, captionW);
        if (font.getStringWidthFloat (captionText) <= captionW)
            texts.push_back ({ captionText, font, juce::Rectangle<float> (captionX, y, captionW, labelHeight), justification });
    };
    // The captions stand in the rows of the value labels: at a scale of 1, "Peak" at 0 and "RMS"
    // at 18.
    addCaption ("Peak", 0.0f);
    addCaption ("RMS", static_cast<float> (labelGapUnits + labelHeightUnits) * u);

    const auto tickFont = tickFontFor (u);
    const auto markLength = 3.0f * u;
    for (int i = 0; i < TickMeterScale::numTicks; ++i)
    {
        const auto y = static_cast<float> (ticks[static_cast<size_t> (i)]);
        // The text keeps clear of the tick mark by one pixel, on whichever side the columns are.
        // Its box is centred on the tick: 95 to 105 for a tick at 100 and a scale of 1.
        const auto textX = scaleSide == scaleOnLeft ? 0.0f : markLength + 1.0f;
        texts.push_back ({ tickTexts[i],
                           WidgetDrawing::fitToWidth (tickFont, tickTexts[i], static_cast<float> (w) - markLength - 1.0f),
                           juce::Rectangle<float> (textX, y - 5.0f * u, static_cast<float> (w) - markLength - 1.0f, 10.0f * u),
                           justification });
    }
    return texts;
}

juce::Image TickMeter::buildScaleImage() const
{
    const auto s = imageScale;
    const auto u = uiScaleValue();
    // At least one pixel each way, because this also runs before the meter has been given a size.
    const auto w = juce::jmax (1, scaleWidth()), h = juce::jmax (1, getHeight());
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (w) * s),
                       juce::roundToInt (static_cast<float> (h) * s), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    g.fillAll (colours[background]);

    g.setColour (captionColour());
    const auto markLength = 3.0f * u;
    for (int i = 0; i < TickMeterScale::numTicks; ++i)
    {
        // The marks sit on the edge facing the columns, where the tick lines of the column images
        // continue them.
        const auto markX = scaleSide == scaleOnLeft ? static_cast<float> (w) - markLength : 0.0f;
        g.fillRect (markX, static_cast<float> (ticks[static_cast<size_t> (i)]), markLength, 1.0f);
    }
    for (const auto& t : scaleTexts (w))
    {
        g.setFont (t.font);
        g.drawText (t.text, t.area, t.justification, false);
    }
    return image;
}
