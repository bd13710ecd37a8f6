#include "MessageComponent.h"

#include "BaseLookAndFeel.h"
#include "MarkdownMarkup.h"

namespace ry
{
MessageComponent::MessageComponent (const juce::String& markdownText, bool isIndented)
    : markdown (markdownText), indented (isIndented)
{
    setMarkdownString (markdown);
}

MessageComponent::~MessageComponent() = default;

juce::Colour MessageComponent::textColour() const
{
    return findColour (BaseLookAndFeel::messageTextColourId, true);
}

void MessageComponent::updateFonts()
{
    if (auto* base = dynamic_cast<BaseLookAndFeel*> (&getLookAndFeel()))
    {
        regularFont = base->getFont().withPointHeight (11.0f);
        boldFont = base->getBoldFont().withPointHeight (11.0f);
        fontsSet = true;
    }
    else if (! fontsSet)
    {
        regularFont = juce::Font (11.0f);
        boldFont = regularFont.boldened();
    }
}

void MessageComponent::setMarkdownString (const juce::String& text)
{
    markup = MarkdownMarkup::convertFromMarkdown (text);
    showMarkup();
}

void MessageComponent::showMarkup()
{
    if (useTextEditor && textEditor != nullptr)
        populateTextEditor();
    else
        buildAttributedString();

    resized();
    repaint();
}

void MessageComponent::setTextAlpha (float alpha)
{
    if (alpha == textAlpha)
        return;

    textAlpha = alpha;

    if (textEditor != nullptr)
        textEditor->setAlpha (alpha);

    repaint();
}

void MessageComponent::buildAttributedString()
{
    if (! fontsSet)
        updateFonts();

    attributedText = {};
    const auto colour = textColour();

    for (auto& run : MarkdownMarkup::runsFromMarkup (markup))
        attributedText.append (run.text, run.bold ? boldFont : regularFont, colour);
}

void MessageComponent::populateTextEditor()
{
    if (textEditor == nullptr)
        return;

    textEditor->clear();
    const auto colour = textColour();

    for (auto& run : MarkdownMarkup::runsFromMarkup (markup))
    {
        textEditor->setFont (run.bold ? boldFont : regularFont);
        textEditor->setColour (juce::TextEditor::textColourId, colour);
        textEditor->moveCaretToEnd();
        textEditor->insertTextAtCaret (run.text);
    }

    textEditor->repaint();
}

juce::String MessageComponent::getDisplayedText() const
{
    return useTextEditor && textEditor != nullptr ? textEditor->getText() : attributedText.getText();
}

void MessageComponent::lookAndFeelChanged()
{
    updateFonts();

    if (markup.isNotEmpty())
        showMarkup();
}

void MessageComponent::resized()
{
    const auto textWidth = getWidth() - 44;

    if (useTextEditor && textEditor != nullptr)
    {
        textEditor->setBounds (textLeft(), 10, textWidth, getHeight() - 16);
        textEditor->setBounds (textLeft(), 10, textWidth, 10000);
        const auto h = textEditor->getTextHeight();
        intrinsicHeight = h + 16;
        textEditor->setSize (textWidth, h + 5);
        return;
    }

    // A view not yet given its width lays out nothing rather than a column of letters.
    if (textWidth <= 0)
    {
        layout = {};
        intrinsicHeight = 16;
        return;
    }

    layout.createLayout (attributedText, (float) textWidth);
    intrinsicHeight = (int) layout.getHeight() + 16;
}

void MessageComponent::paint (juce::Graphics& g)
{
    if (useTextEditor)
        return;

    g.setOpacity (textAlpha);
    layout.draw (g, juce::Rectangle<int> (textLeft(), 10, getWidth() - 44, getHeight() - 16).toFloat());
}

void MessageComponent::mouseDown (const juce::MouseEvent&)
{
    if (useTextEditor)
        return;

    useTextEditor = true;
    textEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*textEditor);
    textEditor->setReadOnly (true);
    textEditor->setMultiLine (true, true);
    textEditor->setScrollbarsShown (false);
    textEditor->setCaretVisible (false);

    for (auto id :
         { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        textEditor->setColour (id, juce::Colours::transparentBlack);

    textEditor->setIndents (0, 0);
    textEditor->setBorder ({});
    textEditor->setAlpha (textAlpha);
    populateTextEditor();
    resized();
    repaint();
}
} // namespace ry
