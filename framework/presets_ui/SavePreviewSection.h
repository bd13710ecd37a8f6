#pragma once

#include <gui/OrvaneHyperlinkLabel.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>
#include <gui/OrvaneTextEditor.h>
#include <gui/TextBackdrop.h>

#include <memory>

/** The save page's preview: an inert scaled copy of the main page and the preset
    as it will be listed (name, description, category, author with link, tags).
    Message thread. */
class SavePreviewSection : public juce::Component, public TextBackdrop
{
public:
    SavePreviewSection (OrvaneParameterFloat* uiScale, std::unique_ptr<juce::Component> previewPage);

    struct Form
    {
        juce::String name, description, category, author, address;
        juce::StringArray tags;
    };
    void show (const Form& form);
    void updateTagSummary();

    void paint (juce::Graphics&) override;
    void resized() override;
    /** The panel's colour, which it fills itself with. */
    juce::Colour getBackdropColour() const override;

    std::unique_ptr<juce::Component> previewPage;
    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component content;
    OrvaneOpenPathButton nameIcon;
    OrvaneLabel nameLabel;
    OrvaneTextEditor descriptionView;
    OrvaneOpenPathButton categoryIcon;
    OrvaneLabel categoryLabel;
    OrvaneOpenPathButton authorIcon;
    OrvaneLabel authorLabel;
    OrvaneHyperlinkLabel authorLink;
    OrvaneOpenPathButton tagsIcon;
    OrvaneLabel tagsLabel;
    juce::StringArray tags;
    int pageWidth = 0, pageHeight = 0;
};
