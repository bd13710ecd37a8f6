// Widgets driven by synthesised mouse and keyboard events, each recording what it
// tells the host. Runs under Xvfb.
#include "GuiTestSupport.h"
#include "core/MessagePump.h"

#include "gui/FilledButton.h"
#include "gui/FilledRadioButton.h"
#include "gui/FilledToggleButton.h"
#include "gui/HorizontalOrvaneSlider.h"
#include "gui/HorizontalSliderMacroComponent.h"
#include "gui/LabelTextWidth.h"
#include "gui/ManagedTimerSource.h"
#include "gui/MiniLabelKnob.h"
#include "gui/OrvaneComboBox.h"
#include "gui/OrvaneHyperlinkLabel.h"
#include "gui/OrvaneLabelSlider.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/OrvaneTextEditor.h"
#include "gui/TagBag.h"
#include "gui/UrlLauncher.h"
#include "gui/VerticalOrvaneSlider.h"
#include "gui/OrvaneLabel.h"
#include "gui/WidgetDrawing.h"

#include <gtest/gtest.h>

namespace
{
// Positions are relative to c, which is both the event's component and its originator. A drag has
// to pass downAt, because the default places the press at the component's origin and the distance
// moved would be measured from there.
juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> p,
                             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, juce::Point<float> downAt = {},
                             bool dragged = false, int clicks = 1)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), clicks, dragged);
}

/** Presses a key in a text editor; the editor reports Return and Escape asynchronously. */
void press (juce::TextEditor& editor, int keyCode)
{
    // The pump gives the editor's posted message time to arrive; without it a caller would check
    // before the label has reacted. Closing may delete the editor, so it is not touched after this
    // call and callers fetch it again.
    editor.keyPressed (juce::KeyPress (keyCode));
    pumpMessages (30);
}

// Calls the handlers directly, past JUCE's own dispatch and hit testing, so a disabled or covered
// widget still receives the click and must ignore it itself. Press and release share one point, so
// it is never a drag.
void click (juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (mouseEvent (c, centre, mods, centre));
    c.mouseUp (mouseEvent (c, centre, mods, centre));
}

/** A parent holding the widget under test, with the look-and-feel set. It stays off
    the desktop: a console program has no X error handler of JUCE's to open windows with. */
struct Stage
{
    Stage()
    {
        window.setLookAndFeel (&lookAndFeel);
        window.setBounds (0, 0, 400, 300);
        window.setVisible (true);
    }
    // Detaches the children without deleting them, since the tests own their widgets, and drops
    // the look-and-feel link while both objects are still alive.
    ~Stage()
    {
        window.removeAllChildren();
        window.setLookAndFeel (nullptr);
    }
    // Adds the widget before sizing it, so its first layout already runs with the parent's
    // look-and-feel. Ownership stays with the caller.
    void show (juce::Component& c, juce::Rectangle<int> bounds)
    {
        window.addAndMakeVisible (c);
        c.setBounds (bounds);
    }

    // The member order matters: lookAndFeel is built from host.uiScale, so host comes first, and
    // window comes last so that it is destroyed before the look-and-feel it used.
    ParameterHost host;
    OrvaneLookAndFeel lookAndFeel { host.uiScale };
    // Tests call its timerCallback themselves, so one call is one tick and nothing depends on real
    // time.
    ManagedTimerSource ticks;
    juce::Component window;
};
} // namespace

TEST (WidgetGestures, ToggleClickIsOneGestureAndFollowsTheHost)
{
    Stage stage;
    auto& parameter = *stage.host.active;
    FilledToggleButton toggle (parameter, &stage.ticks, stage.host.uiScale);
    stage.show (toggle, { 10, 10, 60, 20 });
    EXPECT_TRUE (toggle.getToggleState());

    // Attached after the widget is built, so the recording starts clean and holds what the click
    // causes.
    GestureRecorder recorder (parameter);
    click (toggle);
    EXPECT_EQ (recorder.sequence(), "begin,set 0.000,end");
    EXPECT_FALSE (toggle.getToggleState());

    // A host change shows at the next tick and is not written back.
    recorder.events.clear();
    // A plain setValue does not notify listeners, so anything the recorder picks up after it was
    // written by the widget.
    parameter.setValue (1.0f);
    stage.ticks.timerCallback();
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (recorder.events.isEmpty());

    // Just under one half reads as off, which puts the switching point at the middle of the range.
    parameter.setValue (0.4999f);
    stage.ticks.timerCallback();
    EXPECT_FALSE (toggle.getToggleState());
}

// A click on choice i of n writes the middle of its share of the range, (i + 0.5) / n. For i = 3
// of 5 that is 3.5 / 5 = 0.7, while the parameter then reports the choice as 3 / 4 = 0.75.
TEST (WidgetGestures, RadioGroupWritesTheChoiceCentreOnceAndNothingForTheCurrentChoice)
{
    Stage stage;
    auto& parameter = *stage.host.page;
    juce::OwnedArray<FilledRadioButton> buttons;
    for (int i = 0; i < 5; ++i)
        stage.show (*buttons.add (std::make_unique<FilledRadioButton> (parameter, 1, i, 5, &stage.ticks, stage.host.uiScale)),
                    { 10 + 50 * i, 10, 45, 20 });
    // The tick brings the buttons in line with the parameter before the starting state is checked.
    stage.ticks.timerCallback();
    EXPECT_TRUE (buttons[0]->getToggleState());

    GestureRecorder recorder (parameter);
    click (*buttons[3]);
    EXPECT_EQ (recorder.sequence(), "begin,set 0.700,end");
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.75f); // the choice reads back as its own normalised value
    stage.ticks.timerCallback();
    // Goes through the whole group, so a button that stays lit after losing the choice is caught
    // as well.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (buttons[i]->getToggleState(), i == 3) << i;

    recorder.events.clear();
    // The current choice opens no gesture at all, unlike the combo box below, which leaves an
    // empty begin and end.
    click (*buttons[3]);
    EXPECT_TRUE (recorder.events.isEmpty());
}

// Item IDs count from 1, so with three choices an ID stands for (id - 1) / 2: ID 3 writes 1.0 and
// ID 2 writes 0.5. Both boxes share one parameter and so must follow each other's choices.
TEST (WidgetGestures, ComboBoxChoicesAreOneGestureEach)
{
    Stage stage;
    auto& parameter = *stage.host.scheme;
    OrvaneComboBox box (parameter, &stage.ticks);
    MiniComboBox mini (parameter, &stage.ticks);
    stage.show (box, { 10, 10, 120, 24 });
    stage.show (mini, { 10, 40, 60, 20 });
    EXPECT_EQ (box.getSelectedId(), 2);

    GestureRecorder recorder (parameter);
    // The synchronous notification runs the box's change handler before the call returns, so no
    // message pump is needed.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (recorder.sequence(), "begin,set 1.000,end");

    // The parameter already holds the choice: one empty gesture, nothing written.
    recorder.events.clear();
    // Set with no tick after it, so the box still shows choice 3. Picking ID 1 is then a change
    // for the box but not for the parameter.
    parameter.setValue (0.0f);
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (recorder.sequence(), "begin,end");

    recorder.events.clear();
    // Needed before the next choice: mini has had no tick since it was built on choice 2, and
    // selecting the ID it already shows would send no notification. The tick moves it to choice 1
    // first.
    stage.ticks.timerCallback();
    mini.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (recorder.sequence(), "begin,set 0.500,end");

    // A host change reaches both boxes within a tick, with nothing written back.
    recorder.events.clear();
    parameter.setValue (1.0f);
    stage.ticks.timerCallback();
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (mini.getSelectedId(), 3);
    EXPECT_TRUE (recorder.events.isEmpty());
}

TEST (WidgetGestures, SliderDragIsOneGestureAndOptionClickResetsWithinIt)
{
    Stage stage;
    auto& parameter = *stage.host.gain;
    // Set before the slider is built, so the check below shows that the constructor takes over the
    // parameter's value without a tick.
    parameter.setValue (0.25f);
    HorizontalOrvaneSlider slider (parameter, &stage.ticks, stage.host.uiScale);
    stage.show (slider, { 10, 10, 300, 30 });
    EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), 0.25f);

    GestureRecorder recorder (parameter);
    const juce::Point<float> start (100.0f, 15.0f);
    // A press, two moves and a release. The shape folds repeated sets into one, so the test fixes
    // the single gesture around the moves and not how many values are written.
    slider.mouseDown (mouseEvent (slider, start, juce::ModifierKeys::leftButtonModifier, start));
    slider.mouseDrag (
        mouseEvent (slider, start + juce::Point<float> (30.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, start, true));
    slider.mouseDrag (
        mouseEvent (slider, start + juce::Point<float> (60.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, start, true));
    slider.mouseUp (
        mouseEvent (slider, start + juce::Point<float> (60.0f, 0.0f), juce::ModifierKeys::leftButtonModifier, start, true));
    EXPECT_EQ (recorder.shape(), "begin,set,end");
    // Only the direction is checked; the exact value depends on the slider's travel.
    EXPECT_GT (parameter.getValue(), 0.25f);

    recorder.events.clear();
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    slider.mouseDown (mouseEvent (slider, start, alt, start));
    // The mouse moves on with the modifier still held, and the final 0.5 shows that this movement
    // does not pull the value off the default.
    slider.mouseDrag (mouseEvent (slider, start + juce::Point<float> (40.0f, 0.0f), alt, start, true));
    slider.mouseUp (mouseEvent (slider, start + juce::Point<float> (40.0f, 0.0f), alt, start, true));
    // An assertion rather than an expectation, because the lines below index into the events.
    ASSERT_GE (recorder.events.size(), 3);
    EXPECT_EQ (recorder.events[0], "begin"); // the reset belongs to the press's gesture
    EXPECT_EQ (recorder.events[1], "set 0.500");
    EXPECT_EQ (recorder.events[recorder.events.size() - 1], "end");
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f);

    // The slider itself moves to the default only on the next tick, and writes nothing then.
    recorder.events.clear();
    stage.ticks.timerCallback();
    EXPECT_FLOAT_EQ (static_cast<float> (slider.getValue()), 0.5f);
    EXPECT_TRUE (recorder.events.isEmpty());
}

TEST (WidgetGestures, ClosingTheValueEditorWritesOnlyAChangedText)
{
    Stage stage;
    auto& parameter = *stage.host.frequency;
    VerticalOrvaneSlider slider (parameter, &stage.ticks, stage.host.uiScale);
    stage.show (slider, { 10, 10, 40, 200 });
    GestureRecorder recorder (parameter);

    // Opening and closing the editor, or Escape, must not write the shortened shown text back.
    auto& label = slider.getValueLabel();
    // The handler is called directly, so the event's click count of 1 does not matter.
    slider.mouseDoubleClick (mouseEvent (slider, { 20.0f, 100.0f }));
    // Stops the test here if no editor opened, since the next line dereferences the pointer.
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    press (*label.getCurrentTextEditor(), juce::KeyPress::returnKey);
    EXPECT_TRUE (recorder.events.isEmpty());

    // Opens a new editor, as the one closed by Return must not be used again.
    slider.mouseDoubleClick (mouseEvent (slider, { 20.0f, 100.0f }));
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    // The false suppresses the text-change message. Escape then has to throw this text away,
    // although it differs from the shown value.
    label.getCurrentTextEditor()->setText ("5000", false);
    press (*label.getCurrentTextEditor(), juce::KeyPress::escapeKey);
    EXPECT_TRUE (recorder.events.isEmpty());

    // A typed value is written once, in a gesture of its own.
    slider.mouseDoubleClick (mouseEvent (slider, { 20.0f, 100.0f }));
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("5000", false);
    press (*label.getCurrentTextEditor(), juce::KeyPress::returnKey);
    EXPECT_EQ (recorder.shape(), "begin,set,end");
    // The shape would hide repeated sets, so the count of three is what proves a single write.
    EXPECT_EQ (recorder.events.size(), 3);
    // The value passes through the normalised range as a float, so a typed 5000 may come back
    // slightly off.
    EXPECT_NEAR (parameter.getPlainValue(), 5000.0f, 1.0f);
}

TEST (WidgetGestures, LabelSliderTypesOnceInAGestureAndShortensItsText)
{
    Stage stage;
    auto& parameter = *stage.host.frequency;
    // Set ahead of the slider, so that its first text already has five digits to shorten.
    parameter.setValue (parameter.plainToNormalised (12345.0f));
    OrvaneLabelSlider slider (parameter, &stage.ticks, stage.host.uiScale);
    stage.show (slider, { 10, 10, 30, 20 });
    const auto shown = slider.getValueLabel().getText();
    EXPECT_EQ (shown, "12k"); // a 30-pixel box holds four characters

    GestureRecorder recorder (parameter);
    slider.mouseDoubleClick (mouseEvent (slider, { 15.0f, 10.0f }));
    auto* editor = slider.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("800", false);
    press (*editor, juce::KeyPress::returnKey);
    // The expected text is built from the value the parameter ended with; the check after it ties
    // that value to the typed 800.
    EXPECT_EQ (recorder.sequence(), "begin,set " + juce::String (parameter.getValue(), 3) + ",end");
    EXPECT_NEAR (parameter.getPlainValue(), 800.0f, 1.0f);

    // Dragging the box runs inside one gesture.
    recorder.events.clear();
    const juce::Point<float> start (15.0f, 10.0f);
    slider.mouseDown (mouseEvent (slider, start, juce::ModifierKeys::leftButtonModifier, start));
    // Moves 30 pixels up and out of the 20-pixel box: a drag has to go on beyond the widget's
    // edge.
    slider.mouseDrag (mouseEvent (slider, { 15.0f, -20.0f }, juce::ModifierKeys::leftButtonModifier, start, true));
    slider.mouseUp (mouseEvent (slider, { 15.0f, -20.0f }, juce::ModifierKeys::leftButtonModifier, start, true));
    EXPECT_EQ (recorder.shape(), "begin,set,end");
}

// The switch works on its own parameter, active, and the slider on gain, so the recorder here
// listens to the switch.
TEST (WidgetGestures, MacroSwitchFadesTheSlider)
{
    Stage stage;
    HorizontalSliderMacroComponent macro (*stage.host.gain, &stage.ticks, *stage.host.active, stage.host.uiScale);
    stage.show (macro, { 10, 10, 200, 60 });
    EXPECT_TRUE (macro.slider.isActive());

    GestureRecorder recorder (*stage.host.active);
    click (macro.titleButton); // the title toggles the switch too
    EXPECT_EQ (recorder.sequence(), "begin,set 0.000,end");
    // After a click on the title the slider is checked once a tick has passed; after a click on
    // the switch itself it must follow at once, with no tick in between.
    stage.ticks.timerCallback();
    EXPECT_FALSE (macro.slider.isActive());

    click (macro.onOffButton);
    EXPECT_TRUE (macro.slider.isActive());
    // Sets the slider's state from code, with no click.
    macro.setActive (false);
    EXPECT_FALSE (macro.slider.isActive());
}

TEST (WidgetGestures, HyperlinkOpensOnlyWebAddressesThroughTheLauncher)
{
    Stage stage;
    juce::StringArray launched;
    // Replaces the real opener, so no browser starts, and notes the second argument, where the
    // test expects the address.
    UrlLauncher::setOpenerForTesting ([&] (const juce::StringArray& args) { launched.add (args[1]); });

    OrvaneHyperlinkLabel link ({}, {}, {}, stage.host.uiScale);
    stage.show (link, { 10, 10, 200, 20 });
    // With no URL set, a click launches nothing.
    click (link);
    EXPECT_TRUE (launched.isEmpty());

    link.url = juce::URL ("https://orvane.audio/authors/someone");
    click (link);
    link.url = juce::URL ("file:///etc/passwd");
    click (link);
    link.url = juce::URL ("https://x.example/a b;$(reboot)");
    click (link);
    // Comparing the whole list shows that the web address went through once and unchanged, and
    // that neither the file URL nor the address with a space and shell characters was launched.
    EXPECT_EQ (launched, juce::StringArray ("https://orvane.audio/authors/someone"));
    // The opener holds a reference to the local list, so it must be taken out before the test
    // returns.
    UrlLauncher::setOpenerForTesting ({});
}

// Chips are ordered by their count, highest first, and by text where counts are equal: a and c
// both have 5, so a comes first, then b with 3. A repeated text adds no second chip, but "A" and
// "a" count as different, which makes four chips from five calls.
TEST (WidgetGestures, TagBagOrdersChipsAndReportsClicks)
{
    Stage stage;
    struct Recorder : TagBag::Listener
    {
        juce::StringArray calls;
        void tagClicked (TagBag*, const juce::String& t) override { calls.add ("click " + t); }
        void tagRemoveClicked (TagBag*, const juce::String& t) override { calls.add ("remove " + t); }
        void addTagClicked (TagBag*) override { calls.add ("add"); }
    } recorder;

    TagBag bag (stage.host.uiScale, true);
    bag.addListener (&recorder);
    stage.show (bag, { 0, 0, 300, 120 });
    bag.addTag ({ "b", TagBag::Tag::enabled, 3, -1 }, true);
    bag.addTag ({ "c", TagBag::Tag::enabled | TagBag::Tag::removable, 5, -1 }, true);
    bag.addTag ({ "a", TagBag::Tag::enabled, 5, 12 }, true);
    bag.addTag ({ "a", TagBag::Tag::enabled, 9, -1 }, true);
    bag.addTag ({ "A", 0, 0, -1 }, true);
    ASSERT_EQ (bag.getNumChips(), 4);
    EXPECT_EQ (bag.getChip (0)->getTag().text, "a");
    EXPECT_EQ (bag.getChip (1)->getTag().text, "c");
    EXPECT_EQ (bag.getChip (2)->getTag().text, "b");

    click (*bag.getChip (0));
    auto& removable = *bag.getChip (1);
    // Three pixels in from the right edge, within the area that removes the tag instead of
    // clicking it.
    const auto crossAt = juce::Point<float> (static_cast<float> (removable.getWidth()) - 3.0f, 5.0f);
    // A release alone is enough here, so the chip decides between click and remove on mouse-up,
    // from the position.
    removable.mouseUp (mouseEvent (removable, crossAt, {}, crossAt));
    // This chip is "A", added without the enabled flag. The helper still delivers the click, and
    // the chip must not report it.
    click (*bag.getChip (3)); // disabled
    click (*bag.getAddChip());
    EXPECT_EQ (recorder.calls.joinIntoString ("|"), "click a|remove c|add");

    // The last row is centred.
    const auto* last = bag.getAddChip();
    // A left-aligned row would start at 0; this does not check how exactly the row is centred.
    EXPECT_GT (last->getX(), 0);
    bag.removeListener (&recorder);
}

TEST (WidgetGestures, LabelWidthsAndScaledFonts)
{
    Stage stage;
    OrvaneLabel label ({}, "Gain", stage.host.uiScale);
    stage.show (label, { 0, 0, 100, 30 });
    stage.host.uiScale->setValue (stage.host.uiScale->plainToNormalised (2.0f));
    // Differs from the earlier height by one pixel on purpose: JUCE skips the layout when the size
    // is unchanged, and the label needs that pass after the scale has changed.
    label.setSize (100, 31);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 30.0f);
    // Heights are given for scale 1, so 18 becomes 36 at scale 2, even though the label is just 31
    // pixels high.
    label.setFontHeight (18.0f);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 36.0f);

    // The nominal font stays at 36 for both measurements, so the smaller width at 12 pixels shows
    // that the measured text follows the label's height.
    label.setSize (100, 12);
    const auto narrow = getLabelTextWidth (label);
    label.setSize (100, 36);
    EXPECT_GT (getLabelTextWidth (label), narrow);
    label.setText ({}, juce::dontSendNotification);
    // Exactly zero, with no padding added for an empty text.
    EXPECT_EQ (getLabelTextWidth (label), 0);

    // A null scale parameter is accepted and leaves the default height of 15 unscaled.
    OrvaneTextEditor plain (nullptr);
    EXPECT_FLOAT_EQ (plain.getFont().getHeight(), 15.0f);
}

TEST (WidgetGestures, QuietSlidersShowTheirShortNameAndAHostChangeBringsTheValueBack)
{
    Stage stage;
    auto& parameter = *stage.host.amount;
    VerticalOrvaneSlider slider (parameter, &stage.ticks, stage.host.uiScale);
    slider.showNameWhenIdle = true;
    stage.show (slider, { 10, 10, 50, 150 });

    // Ten quiet ticks leave the value showing and the eleventh swaps in the name, so the two
    // checks pin the delay from both sides.
    for (int tick = 0; tick < 10; ++tick)
        stage.ticks.timerCallback();
    EXPECT_TRUE (slider.getValueLabel().isVisible());
    stage.ticks.timerCallback();
    EXPECT_FALSE (slider.getValueLabel().isVisible());
    EXPECT_TRUE (slider.getNameLabel().isVisible());
    EXPECT_EQ (slider.getNameLabel().getText(), "Transient "); // the name cut to ten characters

    // A changed value needs a single tick to bring the read-out back, however long the slider has
    // been idle.
    parameter.setValue (0.9f);
    stage.ticks.timerCallback();
    EXPECT_TRUE (slider.getValueLabel().isVisible());
}

TEST (WidgetGestures, SlidersBuiltToNameThemselvesWhenIdleStartWithTheNameAndReturnToIt)
{
    Stage stage;
    auto& parameter = *stage.host.amount;
    // The trailing true asks for the name when idle at construction, so the name shows at once
    // instead of after the quiet ticks.
    HorizontalOrvaneSlider horizontal (parameter, &stage.ticks, stage.host.uiScale, true);
    VerticalOrvaneSlider vertical (parameter, &stage.ticks, stage.host.uiScale, true);
    MiniLabelKnob knob (parameter, &stage.ticks, stage.host.uiScale, true);
    // Built without the flag as a control: it gets the same ticks and must keep showing its value.
    VerticalOrvaneSlider plain (parameter, &stage.ticks, stage.host.uiScale);
    for (auto* slider : std::initializer_list<OrvaneSliderBase*> { &horizontal, &vertical, &knob, &plain })
        stage.show (*slider, { 10, 10, 60, 120 });

    for (auto* slider : std::initializer_list<OrvaneSliderBase*> { &horizontal, &vertical, &knob })
    {
        EXPECT_TRUE (slider->getNameLabel().isVisible());
        EXPECT_FALSE (slider->getValueLabel().isVisible());
    }
    EXPECT_FALSE (plain.getNameLabel().isVisible());

    // A host change shows the value; eleven quiet ticks bring the name back.
    parameter.setValue (0.2f);
    stage.ticks.timerCallback();
    for (auto* slider : std::initializer_list<OrvaneSliderBase*> { &horizontal, &vertical, &knob })
        EXPECT_TRUE (slider->getValueLabel().isVisible());
    // Counted from the tick that showed the change, the same eleven as in the test above.
    for (int tick = 0; tick < 11; ++tick)
        stage.ticks.timerCallback();
    for (auto* slider : std::initializer_list<OrvaneSliderBase*> { &horizontal, &vertical, &knob })
    {
        EXPECT_TRUE (slider->getNameLabel().isVisible());
        EXPECT_FALSE (slider->getValueLabel().isVisible());
    }
    EXPECT_FALSE (plain.getNameLabel().isVisible());
    EXPECT_TRUE (plain.getValueLabel().isVisible());
}

TEST (WidgetGestures, MacroWithoutSwitchShowsItsTitleLabelAndFollowsOnlySetActive)
{
    Stage stage;
    HorizontalSliderMacroComponent macro (*stage.host.gain, &stage.ticks, stage.host.uiScale);
    macro.titleLabel.setText ("LENGTH", juce::dontSendNotification);
    macro.minLabel.setText ("1ms", juce::dontSendNotification);
    macro.maxLabel.setText ("50ms", juce::dontSendNotification);
    stage.show (macro, { 10, 10, 200, 60 });

    EXPECT_FALSE (macro.hasToggle());
    EXPECT_TRUE (macro.titleLabel.isVisible());
    // A width above zero shows that the label was laid out and not merely left visible.
    EXPECT_GT (macro.titleLabel.getWidth(), 0);
    // The button members exist in this form too but are never added to the macro, so they can
    // neither draw nor be clicked.
    EXPECT_EQ (macro.onOffButton.getParentComponent(), nullptr);
    EXPECT_EQ (macro.titleButton.getParentComponent(), nullptr);
    EXPECT_TRUE (macro.slider.isActive());
    macro.setActive (false);
    EXPECT_FALSE (macro.slider.isActive());
    macro.setActive (true);
    EXPECT_TRUE (macro.slider.isActive());

    // The switched form keeps its title on the button and hides the label.
    HorizontalSliderMacroComponent switched (*stage.host.gain, &stage.ticks, *stage.host.active, stage.host.uiScale);
    stage.show (switched, { 10, 80, 200, 60 });
    EXPECT_TRUE (switched.hasToggle());
    EXPECT_FALSE (switched.titleLabel.isVisible());
    EXPECT_EQ (switched.onOffButton.getParentComponent(), &switched);
}

TEST (WidgetGestures, MacrosBuiltBeforeTheirParentTakeTheSchemeColoursWhenAdded)
{
    // JUCE announces no look-and-feel change when a component gains a parent.
    Stage stage;
    const auto text = stage.lookAndFeel.findColour (OrvaneLookAndFeel::textColourId);
    for (const auto withSwitch : { true, false })
    {
        // The macro is built on its own, before any parent gives it access to the stage's
        // look-and-feel.
        auto macro = withSwitch
                         ? std::make_unique<HorizontalSliderMacroComponent> (*stage.host.gain, &stage.ticks, *stage.host.active,
                                                                             stage.host.uiScale)
                         : std::make_unique<HorizontalSliderMacroComponent> (*stage.host.gain, &stage.ticks, stage.host.uiScale);
        juce::Component holder;
        // The macro joins a holder that is not yet in the window, so the scheme comes within reach
        // when the holder gains a parent, not the macro. The macro has to react to a change
        // further up its hierarchy.
        holder.addAndMakeVisible (*macro);
        stage.show (holder, { 0, 0, 300, 100 });
        auto& title = withSwitch ? macro->titleButton.getFaceLabel() : macro->titleLabel;
        EXPECT_EQ (title.findColour (juce::Label::textColourId), text) << withSwitch;
        // Alpha is left out of this comparison, so the range label may be a dimmed form of the
        // text colour.
        EXPECT_EQ (macro->minLabel.findColour (juce::Label::textColourId).withAlpha (1.0f), text) << withSwitch;
        stage.window.removeChildComponent (&holder);
    }
}

TEST (WidgetGestures, SelectedTextInAValueEditorStandsOutInEveryScheme)
{
    // Each kind of value read-out that opens an editor on a double click.
    enum class Kind
    {
        vertical,
        horizontal,
        labelSlider,
        knob
    };
    for (const auto kind : { Kind::vertical, Kind::horizontal, Kind::labelSlider, Kind::knob })
        for (int scheme : { 0, 1, 2 })
        {
            SCOPED_TRACE ("kind " + juce::String (static_cast<int> (kind)) + ", scheme " + juce::String (scheme));
            Stage stage;
            // The scheme is chosen before the slider exists, so its label and editor are built
            // with that scheme's colours.
            stage.lookAndFeel.setColourScheme (scheme);
            auto& parameter = *stage.host.frequency;
            // Declared after the stage, so it is destroyed first, while the parameter and the tick
            // source it uses are still alive.
            std::unique_ptr<juce::Slider> slider;
            OrvaneLabel* valueLabel = nullptr;
            switch (kind)
            {
            case Kind::vertical:
            {
                auto s = std::make_unique<VerticalOrvaneSlider> (parameter, &stage.ticks, stage.host.uiScale);
                // Taken before the move, because the juce::Slider pointer no longer offers
                // getValueLabel. Moving a unique_ptr leaves the object where it is, so this
                // pointer stays valid.
                valueLabel = &s->getValueLabel();
                slider = std::move (s);
                stage.show (*slider, { 10, 10, 40, 200 });
                break;
            }
            case Kind::horizontal:
            {
                auto s = std::make_unique<HorizontalOrvaneSlider> (parameter, &stage.ticks, stage.host.uiScale);
                valueLabel = &s->getValueLabel();
                slider = std::move (s);
                stage.show (*slider, { 10, 10, 200, 24 });
                break;
            }
            case Kind::labelSlider:
            {
                auto s = std::make_unique<OrvaneLabelSlider> (parameter, &stage.ticks, stage.host.uiScale);
                valueLabel = &s->getValueLabel();
                slider = std::move (s);
                stage.show (*slider, { 10, 10, 200, 40 });
                break;
            }
            case Kind::knob:
            {
                auto s = std::make_unique<MiniLabelKnob> (parameter, &stage.ticks, stage.host.uiScale);
                valueLabel = &s->getValueLabel();
                slider = std::move (s);
                stage.show (*slider, { 10, 10, 80, 24 });
                break;
            }
            }
            slider->mouseDoubleClick (mouseEvent (*slider, slider->getLocalBounds().getCentre().toFloat()));
            auto* editor = valueLabel->getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            // In window coordinates, because the snapshots are taken from the window: they show
            // the editor together with whatever is drawn behind it.
            const auto area = stage.window.getLocalArea (editor, editor->getLocalBounds());
            // An editor may open with its text already selected, so the selection is cleared
            // before the first picture.
            editor->setHighlightedRegion ({});
            const auto unselected = stage.window.createComponentSnapshot (area, false);
            editor->selectAll();
            // Taken over the same area as the first picture, so pixels at equal positions can be
            // compared.
            const auto selected = stage.window.createComponentSnapshot (area, false);

            const auto background = editor->findColour (juce::TextEditor::backgroundColourId);
            const auto selection = editor->findColour (juce::TextEditor::highlightColourId);
            const auto selectedText = editor->findColour (juce::TextEditor::highlightedTextColourId);
            // The first check keeps the selection apart from the box and the second keeps the text
            // readable on the selection; either could fail alone.
            EXPECT_GE (WidgetDrawing::contrastRatio (selection, background), 3.0f);
            EXPECT_GE (WidgetDrawing::contrastRatio (selectedText, selection), 3.0f);
            // As drawn: the selection covers part of the box in a colour the unselected box
            // does not show there.
            auto changed = 0;
            for (int y = 0; y < selected.getHeight(); ++y)
                for (int x = 0; x < selected.getWidth(); ++x)
                    if (WidgetDrawing::contrastRatio (selected.getPixelAt (x, y), unselected.getPixelAt (x, y)) >= 2.0f)
                        ++changed;
            // At least a tenth of the area has to change clearly: for a box of 40 x 12 pixels that
            // is 48 of 480.
            EXPECT_GE (changed, selected.getWidth() * selected.getHeight() / 10)
                << "of " << selected.getWidth() << " x " << selected.getHeight();
            // Closes the editor before the slider that owns it goes away at the end of the pass.
            press (*editor, juce::KeyPress::escapeKey);
        }
}

TEST (VerticalSliderValueText, FollowsTheScaleAndStaysReadableAtTheSmallest)
{
    Stage stage;
    std::vector<float> heights;
    // The scales must stay in rising order, because each height is compared with the one before
    // it.
    for (const auto scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // Set before the slider is built, so its label starts out at this scale.
        stage.host.uiScale->setValue (stage.host.uiScale->plainToNormalised (scale));
        VerticalOrvaneSlider slider (*stage.host.gain, &stage.ticks, stage.host.uiScale);
        stage.show (slider, { 0, 0, static_cast<int> (40.0f * scale), static_cast<int> (140.0f * scale) });
        // Asks for the font as drawn, which may differ from the one set. The cast to a reference
        // throws if the label is of another type.
        const auto height = dynamic_cast<OrvaneLabel&> (slider.getValueLabel()).getDrawnFont().getHeight();
        EXPECT_GE (height, WidgetDrawing::minimumTextHeight);
        if (! heights.empty())
        {
            // Strictly larger, so the lower limit on text height must not make two neighbouring
            // scales come out equal.
            EXPECT_GT (height, heights.back());
        }
        heights.push_back (height);
    }
}

// getThumbCentre and valueAtHeight have to be inverses of each other. If they drift apart,
// pressing on a resting thumb would change the value.
TEST (VerticalSliderPointer, APointerAtAValuesThumbCentreMeansThatValueOnBothDirections)
{
    Stage stage;
    VerticalOrvaneSlider upward (*stage.host.gain, &stage.ticks, stage.host.uiScale);
    ReversedVerticalOrvaneSlider downward (*stage.host.gain, &stage.ticks, stage.host.uiScale);
    stage.show (upward, { 0, 0, 40, 300 });
    stage.show (downward, { 50, 0, 40, 300 });
    // The casts to the common base let both directions run through the same checks.
    for (auto* slider : { static_cast<VerticalOrvaneSlider*> (&upward), static_cast<VerticalOrvaneSlider*> (&downward) })
    {
        for (const auto value : { 0.0, 0.125, 0.5, 0.875, 1.0 })
        {
            SCOPED_TRACE (value);
            EXPECT_NEAR (slider->valueAtHeight (slider->getThumbCentre (value)), value, 1.0e-6);
        }
    }
    // Beyond the thumb's travel the pointer means the nearer end.
    EXPECT_EQ (upward.valueAtHeight (-20.0f), 1.0);
    EXPECT_EQ (upward.valueAtHeight (400.0f), 0.0);
    EXPECT_EQ (downward.valueAtHeight (-20.0f), 0.0);
    EXPECT_EQ (downward.valueAtHeight (400.0f), 1.0);
    // The top of the travel is half a thumb (and the frame's pixel) below the edge.
    EXPECT_EQ (upward.valueAtHeight (1.0f), 1.0);
}

TEST (VerticalSliderPointer, TheRowsAtTheDefaultsMarkWriteTheDefaultExactlyAsTheEndsDo)
{
    // A travel of an odd number of rows puts 0 dB between two pixel rows: without the
    // mark no row would write it (one row +0.035 dB, the next -0.035 dB).
    Stage stage;
    VerticalOrvaneSlider fader (*stage.host.gain, &stage.ticks, stage.host.uiScale);
    stage.show (fader, { 0, 0, 30, 255 });
    // The default of this parameter is 0.5, so this is the height of its mark.
    const auto centre = fader.getThumbCentre (0.5);
    const auto rows = VerticalOrvaneSlider::defaultMarkRows;
    auto exact = 0;
    for (int row = 0; row < fader.getHeight(); ++row)
    {
        const auto value = fader.valueAtHeight (static_cast<float> (row));
        // A row exactly half the mark's height from the centre still belongs to the mark.
        const auto offMark = std::abs (static_cast<float> (row) - centre) > 0.5f * rows;
        SCOPED_TRACE (row);
        if (offMark)
            EXPECT_NE (value, 0.5);
        else
            ++exact;
        // Holds in both directions: a row on the mark gives exactly 0.5, and a row off it never
        // does.
        EXPECT_EQ (value == 0.5, ! offMark);
    }
    // Makes sure the mark covers at least two rows, so the loop cannot pass with none or one.
    EXPECT_GE (exact, 2);
    // Rows away from the mark still follow the pointer.
    EXPECT_GT (fader.valueAtHeight (centre - 0.5f * rows - 1.0f), 0.5);
    EXPECT_LT (fader.valueAtHeight (centre + 0.5f * rows + 1.0f), 0.5);
}
