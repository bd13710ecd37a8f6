/*
 * Animates two logos from timers that tick about 30 times a second. Each timerCallback turns the
 * measured time since the last tick into phases, and paint derives the picture from those phases
 * alone, so late ticks do not slow the motion. AnimatedLogo sends a band of light across a
 * silhouette, and RotatingLogo turns two circles about a common centre.
 */
#include "AnimatedLogo.h"

#include "AssistantArtwork.h"
#include "BaseLookAndFeel.h"

namespace ry
{
AnimatedLogo::AnimatedLogo()
{
    startTimer (33);
}

void AnimatedLogo::resized()
{
    // Starts from the unscaled path each time, so that repeated resizes do not stack their
    // transforms.
    scaledPath = AssistantArtwork::logoPath();
    const auto box = scaledPath.getBounds();

    if (! getLocalBounds().isEmpty() && ! box.isEmpty())
        scaledPath.applyTransform (scaledPath.getTransformToScaleToFit (getLocalBounds().toFloat(), true));
}

void AnimatedLogo::advance (juce::uint32 elapsedMs)
{
    // One cycle lasts 30 seconds, and fmod keeps the phase below 1.
    shinePhase = std::fmod (shinePhase + (float) elapsedMs / 30000.0f, 1.0f);
}

void AnimatedLogo::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    if (firstTick)
    {
        firstTick = false;
        shinePhase = 0.0f;
    }
    else
    {
        // The unsigned difference stays right when the millisecond counter wraps round to 0.
        advance (now - lastTime);
    }

    lastTime = now;

    // Only the sweep moves: between sweeps the silhouette stays as drawn.
    if (shinePhase < 1.0f / 6.0f + 0.01f)
        repaint();
}

void AnimatedLogo::paint (juce::Graphics& g)
{
    const auto fill = findColour (BaseLookAndFeel::logoColourId);
    g.setColour (fill);
    g.fillPath (scaledPath);

    // The sweep fills the first sixth of the cycle, 5 seconds. The timer goes on repainting for
    // 0.01 more, 300 ms, so that this plain picture replaces the last sweep frame.
    if (shinePhase >= 1.0f / 6.0f)
        return;

    const auto width = (float) getWidth();
    juce::Graphics::ScopedSaveState state (g);
    // Clips before the transform is added, so the clip stays on the logo while the gradient moves.
    g.reduceClipRegion (scaledPath);
    juce::ColourGradient gradient (fill, -3.0f * width, 0.0f, fill, 0.0f, 0.0f, false);
    gradient.addColour (0.5, findColour (BaseLookAndFeel::logoAccentColourId));
    g.setGradientFill (gradient);
    // Moves the band by four widths per sweep. The accent starts at -1.5 widths, so at phase 1/12
    // the shift is 2 widths and it stands at the middle of the logo.
    g.addTransform (juce::AffineTransform::translation (4.0f * width * shinePhase * 6.0f, 0.0f));
    g.fillRect (juce::Rectangle<float> (-3.0f * width, 0.0f, 4.0f * width, (float) getHeight()));
}

// The timer runs only while the component is visible.
void RotatingLogo::visibilityChanged()
{
    if (isVisible())
        startTimer (33);
    else
        stopTimer();
}

void RotatingLogo::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    if (firstTick)
    {
        firstTick = false;
        angle = pulsePhase = 0.0f;
    }
    else
    {
        const auto elapsed = (float) (now - lastTime);
        // One turn takes a second, one pulse five.
        angle = std::fmod (angle + juce::MathConstants<float>::twoPi * elapsed / 1000.0f, juce::MathConstants<float>::twoPi);
        pulsePhase = std::fmod (pulsePhase + elapsed / 5000.0f, 1.0f);
    }

    lastTime = now;
    repaint();
}

void RotatingLogo::paint (juce::Graphics& g)
{
    constexpr float aspect = 0.72333336f;
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (w <= 0 || h <= 0)
        return;

    // Takes the largest width that keeps the aspect ratio: 100 by 100 gives about 72.3, a stroke t
    // of 10.5 and a diameter d of 61.8.
    const auto s = w / h > aspect ? aspect * h : w;
    const auto t = s / aspect / 9.5f;
    const auto d = s - t;
    // The sine moves the circles apart and together again; they coincide at pulse phases 0 and
    // 0.5.
    const auto m = (s - d / 2 - t) / 2 * std::sin (juce::MathConstants<float>::twoPi * pulsePhase);
    const juce::Point<float> o (m * std::sin (angle), m * std::cos (angle));
    const juce::Point<float> centre (w / 2, h / 2);
    juce::Path circles;
    circles.addEllipse (juce::Rectangle<float> (d, d).withCentre (centre + o));
    circles.addEllipse (juce::Rectangle<float> (d, d).withCentre (centre - o));
    g.setColour (findColour (BaseLookAndFeel::rotatingLogoColourId));
    g.strokePath (circles, juce::PathStrokeType (t));
    g.fillEllipse (juce::Rectangle<float> (1.4f * t, 1.4f * t).withCentre (centre));
}
} // namespace ry
