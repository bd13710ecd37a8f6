#pragma once

#include "IntrinsicHeightComponent.h"

namespace ry
{
/** A block of the assistant's markdown text: prompts, descriptions, progress texts and
    history entries. Painted from a laid-out attributed string until the first press,
    then shown in a read-only transparent text editor so that it can be selected and
    copied. Its height follows its width. Links are inert text. Message thread only. */
class MessageComponent : public IntrinsicHeightComponent
{
public:
    MessageComponent (const juce::String& markdownText, bool isIndented);
    ~MessageComponent() override;

    /** Shows `text` (markdown); `markdown` itself is left as it is. */
    void setMarkdownString (const juce::String& text);
    void setTextAlpha (float alpha);

    int getIntrinsicHeight() const override { return intrinsicHeight; }
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The text as displayed, for tests: the runs' texts joined. */
    juce::String getDisplayedText() const;
    bool isShowingEditor() const noexcept { return useTextEditor; }

protected:
    int textLeft() const { return indented ? 36 : 8; }
    void displayMarkdown() { setMarkdownString (markdown); }

    int intrinsicHeight = 0;
    juce::String markdown;
    bool indented;
    float textAlpha = 1.0f;

private:
    /** Rebuilds the active mode from `markup`, lays it out and repaints. */
    void showMarkup();
    void buildAttributedString();
    void populateTextEditor();
    void updateFonts();
    juce::Colour textColour() const;

    juce::String markup;
    juce::AttributedString attributedText;
    juce::TextLayout layout;
    std::unique_ptr<juce::TextEditor> textEditor;
    bool useTextEditor = false;
    juce::Font regularFont, boldFont;
    bool fontsSet = false;
};
} // namespace ry
