/*
 * Draws one tour step and passes its button clicks on through onNext and onExit. The constructor
 * fixes the step's number and controls, resized shares out the space and paint draws the outline
 * and text into it. The arrow target is set separately, once the bubble has its place.
 */
#include "TutorialBubble.h"

#include "TutorialLayout.h"

#include <gui/OrvaneLookAndFeel.h>
#include <gui/TutorialGeometry.h>

TutorialBubble::TutorialBubble (juce::String t, int stepNumber, int numSteps, bool isPointing)
    : isLastStep (stepNumber == numSteps), text (std::move (t)), pointing (isPointing)
{
    nextButton.setButtonText ("Next " + juce::String (stepNumber) + "/" + juce::String (numSteps));
    nextButton.addListener (this);
    addAndMakeVisible (nextButton);
    // The last step offers the check box instead of Exit: exitButton still gets its text and
    // bounds, but is never made a child there. The check box needs no listener, since its tick is
    // read when the tour finishes.
    exitButton.setButtonText ("Exit");
    if (isLastStep)
        addAndMakeVisible (runAgainBox);
    else
    {
        exitButton.addListener (this);
        addAndMakeVisible (exitButton);
    }
}

TutorialBubble::~TutorialBubble()
{
    nextButton.removeListener (this);
    exitButton.removeListener (this);
}

void TutorialBubble::setArrowTarget (juce::Point<float> target)
{
    arrowTarget = target;
    repaint();
}

juce::AttributedString TutorialBubble::attributed (const juce::String& t, juce::Colour colour)
{
    juce::AttributedString s;
    s.append (t, juce::Font (14.0f), colour);
    s.setJustification (juce::Justification::centredLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    return s;
}

float TutorialBubble::textHeightFor (const juce::String& t)
{
    juce::TextLayout layout;
    // Measures at the fixed text width, 216, which is also the text area's width in a 260-pixel
    // bubble: 260 - 24 - 20. The colour does not affect the height.
    layout.createLayout (attributed (t, juce::Colours::black), TutorialLayout::textWidth);
    return layout.getHeight();
}

void TutorialBubble::resized()
{
    const auto c = TutorialLayout::children (getWidth(), getHeight());
    nextButton.setBounds (c.next);
    exitButton.setBounds (c.exit);
    runAgainBox.setBounds (c.checkbox);
    textArea = c.text;
}

void TutorialBubble::paint (juce::Graphics& g)
{
    juce::Path shape;
    // The plain body is inset by 12 pixels on each side, so a 260 x 90 bubble draws a 236 x 66
    // box; jmax stops tiny bubbles giving a negative size.
    if (pointing)
        shape = TutorialGeometry::pointerOutline (getWidth(), getHeight(), arrowTarget);
    else
        shape.addRoundedRectangle (12.0f, 12.0f, juce::jmax (0.0f, static_cast<float> (getWidth()) - 24.0f),
                                   juce::jmax (0.0f, static_cast<float> (getHeight()) - 24.0f), 6.0f);

    g.setColour (findColour (OrvaneLookAndFeel::backgroundColourId).withAlpha (static_cast<juce::uint8> (0xe6)));
    g.fillPath (shape);
    g.setColour (findColour (OrvaneLookAndFeel::textColourId).withAlpha (static_cast<juce::uint8> (0xe6)));
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    juce::TextLayout layout;
    layout.createLayout (attributed (text, findColour (OrvaneLookAndFeel::controlTextColourId)),
                         static_cast<float> (textArea.getWidth()));
    layout.draw (g, textArea.toFloat());
}

void TutorialBubble::buttonClicked (juce::Button* button)
{
    // Either action replaces or deletes this bubble: run a copy, not the member.
    auto action = button == &nextButton ? onNext : onExit;
    if (action)
        action();
}
