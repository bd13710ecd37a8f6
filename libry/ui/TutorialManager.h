#pragma once

#include <gui/TutorialSteps.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ry
{
/** The assistant window's guided tour: a dark speech bubble per step with a "Got it"
    button, its tail pointing at the step's area, over a light dimming of the window
    that lets every click through. A step whose area is empty is skipped, so the tour
    never leaves the window dimmed with no way on. Not the editors' tour of the
    framework, though the two keep their steps alike (TutorialSteps) and place and
    outline their bubbles alike (TutorialGeometry). Message thread only. */
class TutorialManager : public juce::Button::Listener
{
public:
    class Bubble : public juce::Component, public juce::Button::Listener
    {
    public:
        static constexpr int width = 260, height = 90;

        Bubble();
        void resized() override;
        void paint (juce::Graphics&) override;
        void buttonClicked (juce::Button*) override;

        std::function<void()> onNext;
        juce::String text;
        juce::Rectangle<int> textArea;
        juce::TextButton gotItButton { "Got it" };
        juce::Point<float> target;
    };

    class Overlay : public juce::Component
    {
    public:
        Overlay() { setInterceptsMouseClicks (false, true); }
        bool hitTest (int x, int y) override;
        void paint (juce::Graphics&) override;

        std::unique_ptr<Bubble> bubble;
    };

    explicit TutorialManager (juce::Component& parent);
    ~TutorialManager() override;

    void addStep (juce::String text, std::function<juce::Rectangle<int>()> area);
    /** Starts the tour when it has steps and none is shown. */
    void start();
    /** Shows that step, passing over steps with an empty area; past the last, ends. */
    void showStep (int index);
    void cancel();
    void buttonClicked (juce::Button*) override;
    /** Follows a new size of the parent: the overlay covers it again, and the bubble goes
        where the current step's area now is. */
    void updateLayout();

    bool isRunning() const noexcept { return overlay != nullptr; }
    int getCurrentStep() const noexcept { return steps.current(); }
    bool wasCancelled() const noexcept { return cancelled; }
    Overlay* getOverlay() const noexcept { return overlay.get(); }

private:
    void placeCurrentBubble();

    bool cancelled = false;
    juce::Component* parent;
    TutorialSteps steps;
    std::unique_ptr<Overlay> overlay;
};
} // namespace ry
