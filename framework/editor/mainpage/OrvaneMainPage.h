#pragma once

#include <editor/MainPageSetup.h>
#include <editor/OrvaneGUIComponent.h>

/** Base of a product's main page built from the shared parts: it keeps what the
    editor handed it and owns the page background. Drawn in software, the page fills
    itself with the scheme's background; through OpenGL it paints none and each frame
    starts from the renderer's clear colour, which every scheme change sets.

    Message thread only. */
class OrvaneMainPage : public OrvaneGUIComponent
{
public:
    explicit OrvaneMainPage (const MainPageSetup& setup);

    const MainPageSetup& getSetup() const noexcept { return handedSetup; }
    bool isLive() const noexcept { return handedSetup.isLive(); }
    bool drawsThroughOpenGL() const noexcept { return handedSetup.drawsThroughOpenGL; }

    /** Overrides call the base. */
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;

private:
    const MainPageSetup handedSetup;
};
