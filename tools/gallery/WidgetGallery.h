#pragma once

#include "GalleryParameterHost.h"

#include "gui/ManagedTimerSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One of every widget of the kit, bound to a GalleryParameterHost and laid out at
    the host's "UI Scale". Used by the gallery tool, the reference-image test and
    the drawing benchmarks. Message thread. */
class WidgetGallery : public juce::Component
{
public:
    static constexpr int baseWidth = 600;
    static constexpr int baseHeight = 330;

    WidgetGallery (GalleryParameterHost& host, ManagedTimerSource* ticks);
    ~WidgetGallery() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> widgets;
    GalleryParameterHost& host;
};

/** Renders the gallery in software for a colour scheme (0..2) and a UI scale. */
juce::Image renderWidgetGallery (int schemeIndex, float uiScale);
