/*
 * Ties a slider working in the normalised range 0..1 to a parameter and overlays it with two
 * labels, one for the value and one for the short name. User changes arrive in valueChanged and
 * changes of the parameter in updateFromParameter; both bring up the value label. The timer
 * callback swaps back to the name once the pointer has been away long enough. The colour helpers
 * fold in the alpha that setActive chooses.
 */
#include "gui/OrvaneSliderBase.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/ValueTextFitter.h"
#include "gui/WidgetDrawing.h"

#include "core/parameters/OrvaneParameter.h"

#include "core/parameters/OrvaneParameterFloat.h"

OrvaneSliderBase::OrvaneSliderBase (OrvaneParameter& p, ManagedTimerSource* timers, OrvaneParameterFloat* uiScaleParameter,
                                    bool nameWhenIdle)
    : ParameterSlider (p, timers), shortName (p.getName (10)), uiScale (uiScaleParameter)
{
    showNameWhenIdle = nameWhenIdle;
    // Kept in the parameter's own units; updateDefaultValuePosition converts it back to 0..1.
    defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
    updateDefaultValuePosition();

    valueLabel = std::make_unique<OrvaneLabel> (p.getName (20), p.getText (parameter->getValue(), 5), uiScale);
    addAndMakeVisible (*valueLabel);
    // Mouse events pass through the label to the slider, so dragging works over the text and
    // mouseDoubleClick opens the editor.
    valueLabel->setInterceptsMouseClicks (false, false);
    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setBorderSize ({ 0, 2, 0, 2 });
    valueLabel->addListener (this);
    valueLabel->setEnabled (true);
    valueLabel->setVisible (! showNameWhenIdle);
    valueLabel->setWantsKeyboardFocus (true);

    nameLabel = std::make_unique<OrvaneLabel> (p.getName (20), shortName, uiScale);
    addChildComponent (*nameLabel);
    nameLabel->setInterceptsMouseClicks (false, false);
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setBorderSize ({ 0, 2, 0, 2 });
    nameLabel->setVisible (showNameWhenIdle);

    setSliderSnapsToMousePosition (false);
    setRange (0.0, 1.0);
    // The overlaid labels take the place of the built-in text box.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    setBufferedToImage (false);
}

OrvaneSliderBase::~OrvaneSliderBase()
{
    // lookAndFeelChanged may have pointed the label at a look-and-feel owned elsewhere; that link
    // and the listener registration end before the members are destroyed.
    valueLabel->setLookAndFeel (nullptr);
    valueLabel->removeListener (this);
}

float OrvaneSliderBase::getScale() const noexcept
{
    return WidgetDrawing::scaleOf (uiScale);
}

int OrvaneSliderBase::horizontalBorders() const
{
    const auto border = valueLabel->getBorderSize();
    return border.getLeft() + border.getRight();
}

int OrvaneSliderBase::getCharWidth()
{
    // Asks the label's own look-and-feel, so the width matches the font that look-and-feel picks
    // for the label.
    const auto font = valueLabel->getLookAndFeel().getLabelFont (*valueLabel);
    return static_cast<int> (std::ceil (font.getStringWidthFloat ("O")));
}

juce::Colour OrvaneSliderBase::colourTimesAlpha (int colourId) const
{
    return WidgetDrawing::timesAlpha (findColour (colourId), alpha);
}

juce::Colour OrvaneSliderBase::getValueBoxColour() const
{
    // During editing the box takes the text colour. Otherwise its background is faded twice, by
    // boxAlpha and by the active state's alpha.
    return valueLabel->isBeingEdited()
               ? colourTimesAlpha (juce::Slider::textBoxTextColourId)
               : WidgetDrawing::timesAlpha (
                   WidgetDrawing::timesAlpha (findColour (juce::Slider::textBoxBackgroundColourId), boxAlpha), alpha);
}

juce::Colour OrvaneSliderBase::getDimColour() const
{
    // Three quarters of the way from the text colour to the background.
    return WidgetDrawing::timesAlpha (
        findColour (juce::Slider::textBoxTextColourId).interpolatedWith (findColour (juce::Slider::backgroundColourId), 0.75f),
        alpha);
}

juce::Colour OrvaneSliderBase::getGlowColour() const
{
    return colourTimesAlpha (OrvaneLookAndFeel::controlFillColourId);
}

juce::Colour OrvaneSliderBase::getOutlineColour (juce::Colour normal) const
{
    return WidgetDrawing::isHostHighlighted (parameter) ? parameter->highlightColour : normal;
}

void OrvaneSliderBase::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // Remembered as the reference editorHidden compares with.
    textWhenEditorOpened = editor.getText();
}

void OrvaneSliderBase::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // Closing the editor without typing (or with Escape, which puts the shown text
    // back) leaves the parameter alone: the shown text may be shortened or rounded
    // and must not be written back.
    if (editor.getText() == textWhenEditorOpened)
        return;

    writeTypedValue (editor.getText());
}

void OrvaneSliderBase::showValueLabel()
{
    valueLabel->setVisible (true);
    nameLabel->setVisible (false);
    // Restarts the idle count, so the value stays visible for a full period after each call.
    idleTicks = 0;
}

void OrvaneSliderBase::setActive (bool shouldBeActive)
{
    if (shouldBeActive != active)
    {
        active = shouldBeActive;
        alpha = active ? 1.0f : 0.5f;
        repaint();
    }
}

void OrvaneSliderBase::setNameText (const juce::String& newName)
{
    shortName = newName;
    nameLabel->setText (newName, juce::dontSendNotification);
}

void OrvaneSliderBase::updateDefaultValuePosition()
{
    // A rotary slider stores the default as a proportion of the range, the other styles as a pixel
    // position. The latter depends on the bounds, so it must be recomputed after a resize; without
    // a size it is 0.
    const auto n = parameter->convertTo0to1 (defaultValue);
    if (getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag)
        defaultPosition = n / static_cast<float> (getMaximum() - getMinimum());
    else
        defaultPosition = getWidth() > 0 || getHeight() > 0 ? getPositionOfValue (n) : 0.0f;
}

void OrvaneSliderBase::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    showValueLabel();
}

void OrvaneSliderBase::mouseDoubleClick (const juce::MouseEvent&)
{
    showValueLabel();
    valueLabel->showEditor();
}

void OrvaneSliderBase::startedDragging()
{
    ParameterSlider::startedDragging();
    showValueLabel();
}

void OrvaneSliderBase::valueChanged()
{
    writeValueToParameter();
    updateValueLabel();
    showValueLabel();
}

juce::String OrvaneSliderBase::getTextFromValue (double value)
{
    return ValueTextFitter::valueText (*parameter, static_cast<float> (value), numDecimals, showUnit);
}

bool OrvaneSliderBase::updateFromParameter()
{
    // A false result leaves the labels alone; otherwise each poll would reset the idle count and
    // the name would never return.
    if (! ParameterSlider::updateFromParameter())
        return false;
    updateValueLabel();
    showValueLabel();
    return true;
}

void OrvaneSliderBase::managedTimerCallback()
{
    if (isMouseOverOrDragging (true))
    {
        idleTicks = 0;
    }
    else if (++idleTicks >= 11 && showNameWhenIdle)
    {
        nameLabel->setVisible (true);
        valueLabel->setVisible (false);
    }

    ParameterSlider::managedTimerCallback();
}

void OrvaneSliderBase::lookAndFeelChanged()
{
    const auto wasActive = active;
    // setActive ignores an unchanged state, so the flag is flipped first to force it to set alpha
    // again and repaint.
    active = ! wasActive;
    setActive (wasActive);

    // The value label uses the separate look-and-feel held inside OrvaneLookAndFeel. Under any
    // other look-and-feel it keeps what it had.
    if (auto* orvane = dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()))
        valueLabel->setLookAndFeel (&orvane->getValueLookAndFeel());
}
