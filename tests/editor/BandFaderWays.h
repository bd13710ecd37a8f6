#pragma once

#include "core/MessagePump.h"

#include <core/parameters/OrvaneParameter.h>
#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/VerticalOrvaneSlider.h>
#include <presets/OrvanePresetManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

/** Every way a band page's fader value can be written, each followed by a check that
    every shown fader reads what its parameter holds. The pointer's events go through
    the window's peer, as the display delivers them: the fader and the page's own mouse
    listener see them in JUCE's order, with JUCE's drag and double-click tracking. */
namespace band_fader_ways
{
/** What the table needs of one band page on a window of its own (on the desktop). */
struct BandPage
{
    juce::String name;
    juce::Component& window;
    OrvaneAudioProcessor& processor;
    /** The shown faders, at least five; the page's band count stays as it is. */
    std::vector<VerticalOrvaneSlider*> faders;
    juce::Button& resetButton;
    OrvaneParameter& drawCurve;
    /** One tick of the editor's timer: faders and the page poll their parameters. */
    std::function<void()> tick;
};

enum class Way
{
    drag,
    drawStroke,
    drawClick,
    typedValue,
    reset,
    undo,
    redo,
    abSwitch,
    presetLoad,
    hostAutomation
};

struct WayCase
{
    Way way;
    const char* name;
    /** The way moves a band away from what it held before (A/B comes back to it). */
    bool changesABand;
};

/** In this order: undo and redo step back over the reset before them. */
inline const WayCase everyWay[] = {
    { Way::drag, "drag", true },
    { Way::drawStroke, "draw stroke", true },
    { Way::drawClick, "click in draw mode", true },
    { Way::typedValue, "typed value", true },
    { Way::reset, "reset", true },
    { Way::undo, "undo", true },
    { Way::redo, "redo", true },
    { Way::abSwitch, "A/B", false },
    { Way::presetLoad, "preset load", true },
    { Way::hostAutomation, "host automation", true },
};

/** The window's peer, fed events as if from the display. */
class Pointer
{
public:
    explicit Pointer (juce::Component& windowToUse) : window (windowToUse) {}

    void press (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        send (c, p, keys.withFlags (juce::ModifierKeys::leftButtonModifier), 0);
    }
    void moveTo (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        send (c, p, keys.withFlags (juce::ModifierKeys::leftButtonModifier), 20);
    }
    void release (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        send (c, p, keys, 20);
        pumpMessages (20);
    }
    /** A press and release, then the next gesture comes later than a double-click. */
    void click (juce::Component& c, juce::Point<float> p, juce::ModifierKeys keys = {})
    {
        press (c, p, keys);
        release (c, p, keys);
        time += 2000;
    }
    void doubleClick (juce::Component& c, juce::Point<float> p)
    {
        press (c, p);
        release (c, p);
        press (c, p);
        release (c, p);
        time += 2000;
    }
    void finishGesture() { time += 2000; }

private:
    void send (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int advanceMs)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr) << "the band page's window is not on the desktop";
        time += advanceMs;
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint (&c, p), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** The number a label shows must be the parameter's own value, rounded to the decimals
    the label shows; its box sits where the fader draws that value's thumb. */
inline void expectEveryLabelShowsItsParameter (const BandPage& page, const char* way)
{
    for (auto* fader : page.faders)
    {
        auto& parameter = fader->getParameter();
        SCOPED_TRACE (page.name + ", after " + way + ": " + parameter.getName (64));
        const auto shown = fader->getValueLabel().getText().trim();
        ASSERT_TRUE (shown.isNotEmpty()) << "an empty thumb";
        const auto point = shown.indexOfChar ('.');
        const auto decimals = point < 0 ? 0 : shown.initialSectionContainingOnly ("-+.0123456789").length() - point - 1;
        // The parameter's text carries two decimals, rounded once more.
        const auto held = parameter.getText (parameter.getValue(), 1024).getDoubleValue();
        EXPECT_NEAR (shown.getDoubleValue(), held, 0.5 * std::pow (10.0, -decimals) + 0.0051)
            << "shows \"" << shown << "\", holds " << parameter.getText (parameter.getValue(), 1024);
        EXPECT_NEAR (fader->getValue(), parameter.getValue(), 1.0e-6);
        const auto thumbCentre = fader->getThumbCentre (parameter.getValue());
        EXPECT_NEAR (static_cast<float> (fader->getValueLabel().getBounds().getCentreY()), thumbCentre, 2.5f)
            << "the value box is not on the thumb";
    }
}

/** A point on the fader's middle line, proportion of its height from the top. */
inline juce::Point<float> pointAt (const VerticalOrvaneSlider& fader, float proportion)
{
    return { 0.5f * static_cast<float> (fader.getWidth()), proportion * static_cast<float> (fader.getHeight()) };
}

inline void setDrawCurve (BandPage& page, bool on)
{
    page.drawCurve.setValueNotifyingHost (on ? 1.0f : 0.0f);
    page.tick();
}

/** Writes values by the given way; each way leaves values the one before did not. */
inline void apply (BandPage& page, Way way, Pointer& pointer, juce::var& savedPreset)
{
    auto& faders = page.faders;
    auto& processor = page.processor;
    switch (way)
    {
    case Way::drag:
    {
        setDrawCurve (page, false);
        auto& fader = *faders[1];
        // Toward the middle of the range, from wherever the band starts.
        const auto step = fader.getParameter().getValue() > 0.5f ? 7.3f : -7.3f;
        const auto start = fader.getLocalBounds().getCentre().toFloat();
        pointer.press (fader, start);
        for (int i = 1; i <= 5; ++i)
            pointer.moveTo (fader, start + juce::Point<float> (0.0f, step * static_cast<float> (i)));
        pointer.release (fader, start + juce::Point<float> (0.0f, step * 5.0f));
        pointer.finishGesture();
        break;
    }
    case Way::drawStroke:
    {
        setDrawCurve (page, true);
        // Pressed on one fader, across three more, released on the last.
        pointer.press (*faders[0], pointAt (*faders[0], 0.63f));
        for (size_t i = 1; i <= 4; ++i)
            pointer.moveTo (*faders[i], pointAt (*faders[i], 0.63f - 0.087f * static_cast<float> (i)));
        pointer.release (*faders[4], pointAt (*faders[4], 0.28f));
        pointer.finishGesture();
        break;
    }
    case Way::drawClick:
        setDrawCurve (page, true);
        pointer.click (*faders[2], pointAt (*faders[2], 0.137f));
        break;
    case Way::typedValue:
    {
        setDrawCurve (page, false);
        auto& fader = *faders[3];
        auto& parameter = fader.getParameter();
        pointer.doubleClick (fader, fader.getLocalBounds().getCentre().toFloat());
        auto* editor = fader.getValueLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << "a double-click opens no value editor";
        // A value a third of the way up the range, typed with two decimals.
        const auto typed = parameter.getText (0.3317f, 1024);
        editor->setText (typed, false);
        // All of it shows while it is typed, not only its last letters.
        EXPECT_LE (editor->getFont().getStringWidthFloat (typed),
                   static_cast<float> (editor->getWidth() - editor->getBorder().getLeftAndRight() - editor->getLeftIndent()))
            << typed << " in a value editor " << editor->getWidth() << " px wide";
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (30);
        break;
    }
    case Way::reset:
        pointer.click (page.resetButton, page.resetButton.getLocalBounds().getCentre().toFloat());
        break;
    case Way::undo:
        ASSERT_TRUE (processor.undoStep());
        break;
    case Way::redo:
        ASSERT_TRUE (processor.redoStep());
        break;
    case Way::abSwitch:
    {
        // A holds the values so far; B gets others from the host; back to A.
        processor.presetManager->selectSlot (1);
        pumpMessages (20);
        for (size_t i = 0; i < faders.size(); ++i)
            faders[i]->getParameter().setValueNotifyingHost (0.9f - 0.11f * static_cast<float> (i));
        page.tick();
        processor.presetManager->selectSlot (0);
        break;
    }
    case Way::presetLoad:
        // The state a preset file stores, the bands moved elsewhere since, then the preset.
        for (size_t i = 0; i < faders.size(); ++i)
            faders[i]->getParameter().setValueNotifyingHost (0.07f + 0.093f * static_cast<float> (i));
        savedPreset = processor.getStateAsVar();
        for (auto* fader : faders)
            fader->getParameter().setValueNotifyingHost (0.5f);
        page.tick();
        processor.setStateFromVar (savedPreset, true, false);
        break;
    case Way::hostAutomation:
        for (size_t i = 0; i < faders.size(); ++i)
            faders[i]->getParameter().setValueNotifyingHost (0.777f - 0.061f * static_cast<float> (i));
        break;
    }
    pumpMessages (30);
    page.tick();
    page.tick();
}

/** Every way in turn on the page, each checked before the next. */
inline void runEveryWay (BandPage& page)
{
    ASSERT_GE (page.faders.size(), 5u);
    Pointer pointer (page.window);
    juce::var savedPreset;
    const auto values = [&page] {
        std::vector<float> v;
        for (auto* fader : page.faders)
            v.push_back (fader->getParameter().getValue());
        return v;
    };
    for (const auto& c : everyWay)
    {
        const auto before = values();
        apply (page, c.way, pointer, savedPreset);
        if (c.changesABand)
        {
            EXPECT_NE (values(), before) << page.name << ": " << c.name << " wrote nothing";
        }
        expectEveryLabelShowsItsParameter (page, c.name);
    }
}
} // namespace band_fader_ways
