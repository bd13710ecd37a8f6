// One managed tick over 300 parameter-bound widgets, and software painting of the
// widget gallery at UI scales 1 and 2.
#include "WidgetGallery.h"

#include "gui/FilledToggleButton.h"
#include "gui/OrvaneComboBox.h"
#include "gui/OrvaneLabelSlider.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/VerticalOrvaneSlider.h"

#include <benchmark/benchmark.h>

namespace
{
void ensureJuce()
{
    // Built on the first call and kept until the program exits, so each benchmark can call this
    // and JUCE starts only once.
    static juce::ScopedJuceInitialiser_GUI initialiser;
}

/** 300 widgets of four kinds bound to the gallery's parameters, laid out in a parent. */
struct TickRig
{
    TickRig()
    {
        ensureJuce();
        parent.setLookAndFeel (&lookAndFeel);
        // Alternating on i gives 50 sliders to each of the two parameters; with the 100 buttons,
        // 50 boxes and 50 label sliders that makes the 300 the item counts rely on.
        for (int i = 0; i < 100; ++i)
            add (std::make_unique<VerticalOrvaneSlider> (i % 2 == 0 ? *host.gain : *host.amount, &ticks, host.uiScale), 40, 150);
        for (int i = 0; i < 100; ++i)
            add (std::make_unique<FilledToggleButton> (i % 2 == 0 ? *host.active : *host.solo, &ticks, host.uiScale), 50, 20);
        for (int i = 0; i < 50; ++i)
            add (std::make_unique<OrvaneComboBox> (*host.page, &ticks), 100, 24);
        for (int i = 0; i < 50; ++i)
            add (std::make_unique<OrvaneLabelSlider> (*host.frequency, &ticks, host.uiScale), 40, 20);
        parent.setSize (1000, 1000);
    }

    ~TickRig()
    {
        // The widgets go first, while the parent, tick source and parameters they refer to still
        // exist.
        widgets.clear();
        parent.setLookAndFeel (nullptr);
    }

    // Takes ownership: the parent keeps only a plain pointer to its child, so the widget must stay
    // in the vector for as long as it is shown.
    void add (std::unique_ptr<juce::Component> widget, int w, int h)
    {
        parent.addAndMakeVisible (*widget);
        widget->setSize (w, h);
        widgets.push_back (std::move (widget));
    }

    /** Moves every bound parameter to a new value, as host automation would. */
    void changeEveryParameter (int step)
    {
        // Runs from 0 to 15/16 and wraps, so consecutive steps always differ: step 17 gives
        // 0.0625, hence gain 0.0625 and amount 0.9375.
        const auto phase = static_cast<float> (step % 16) / 16.0f;
        host.gain->setValue (phase);
        host.amount->setValue (1.0f - phase);
        host.frequency->setValue (0.1f + 0.5f * phase);
        host.active->setValue (step % 2 == 0 ? 1.0f : 0.0f);
        host.solo->setValue (step % 2 == 0 ? 0.0f : 1.0f);
        host.page->setValue (static_cast<float> (step % 5) / 4.0f);
    }

    // Declared first because the look and feel's initialiser reads uiScale from it.
    GalleryParameterHost host;
    OrvaneLookAndFeel lookAndFeel { host.uiScale };
    ManagedTimerSource ticks;
    juce::Component parent;
    std::vector<std::unique_ptr<juce::Component>> widgets;
};

void TickOf300WidgetsNoChange (benchmark::State& state)
{
    TickRig rig;
    // One untimed tick takes up whatever the first call has to do after construction.
    rig.ticks.timerCallback();
    for (auto _ : state)
        rig.ticks.timerCallback();
    state.SetItemsProcessed (state.iterations() * 300);
}
BENCHMARK (TickOf300WidgetsNoChange)->Unit (benchmark::kMicrosecond);

void TickOf300WidgetsEveryValueChanging (benchmark::State& state)
{
    TickRig rig;
    int step = 0;
    for (auto _ : state)
    {
        // Setting the six parameters is timed along with the tick. Step starts at 1.
        rig.changeEveryParameter (++step);
        rig.ticks.timerCallback();
    }
    state.SetItemsProcessed (state.iterations() * 300);
}
BENCHMARK (TickOf300WidgetsEveryValueChanging)->Unit (benchmark::kMicrosecond);

void PaintGallery (benchmark::State& state)
{
    ensureJuce();
    const auto scale = static_cast<float> (state.range (0));
    GalleryParameterHost host;
    // setValue() takes a normalised value, so the plain scale is converted first.
    host.uiScale->setValue (host.uiScale->plainToNormalised (scale));
    OrvaneLookAndFeel lookAndFeel (host.uiScale);
    lookAndFeel.setColourScheme (1);
    WidgetGallery gallery (host, nullptr);
    gallery.setLookAndFeel (&lookAndFeel);
    gallery.setSize (juce::roundToInt (WidgetGallery::baseWidth * scale), juce::roundToInt (WidgetGallery::baseHeight * scale));
    // A software image keeps its pixels in main memory, so the drawing is done by JUCE's own
    // renderer on the CPU.
    juce::Image target (juce::Image::ARGB, gallery.getWidth(), gallery.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        // Every widget repaints, as after a scheme change; buffered ones redraw their caches.
        gallery.sendLookAndFeelChange();
        juce::Graphics g (target);
        gallery.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelData());
    }
    gallery.setLookAndFeel (nullptr);
}
// Scale 2 doubles both sides, so it paints about four times the pixels of scale 1.
BENCHMARK (PaintGallery)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace
