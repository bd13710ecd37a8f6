#pragma once

#include <editor/OrvanePage.h>
#include <gui/OrvaneHyperlinkLabel.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>
#include <gui/OrvaneTextEditor.h>
#include <gui/TextBackdrop.h>
#include <presets/Preset.h>

#include <memory>

class OrvaneParameterFloat;

/** The library's preview panel: an inert, scaled copy of the main page on the left
    and the current preset's facts on the right (name, description, category,
    author with link, tags, bank). Message thread. */
class LibraryPreviewSection : public juce::Component, public TextBackdrop
{
public:
    LibraryPreviewSection (std::unique_ptr<OrvanePage> previewPage, OrvaneParameterFloat* uiScale);

    struct Facts
    {
        std::shared_ptr<Preset> preset; ///< null: no preset is current
        bool isDefault = false, modified = false;
        juce::String bankName, fallbackName;
    };
    /** Fills the facts and lays the section out. */
    void show (const Facts& facts);
    void updateTagsText();

    void paint (juce::Graphics&) override;
    /** The panel's colour, which it fills itself with. */
    juce::Colour getBackdropColour() const override;
    void resized() override;

    std::unique_ptr<OrvanePage> previewPage;
    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component column;
    OrvaneOpenPathButton presetIcon;
    OrvaneLabel titleLabel;
    OrvaneTextEditor description;
    OrvaneOpenPathButton categoryIcon;
    OrvaneLabel categoryLabel;
    OrvaneOpenPathButton authorIcon;
    OrvaneLabel authorLabel;
    OrvaneHyperlinkLabel authorLink;
    OrvaneOpenPathButton tagIcon;
    OrvaneLabel tagsLabel;
    OrvaneOpenPathButton bankIcon;
    OrvaneLabel bankLabel;
    juce::StringArray tags;
    int referenceWidth = 0, referenceHeight = 0;
};
