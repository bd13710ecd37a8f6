/*
 * Binds two text editors and three buttons to the dataset info model, which holds the text that
 * counts. An edit goes from textEditorTextChanged() to the model's setters; the model's
 * datasetDetailsChanged() notification leads to update(), which writes the model's text back into
 * the editors and refreshes the counters and NEXT. EXIT and BACK go to the builder, NEXT to the
 * model. The page keeps only a reference to the model and unregisters in its destructor, so the
 * model must outlive it.
 */
#include "DatasetInfoPage.h"

#include "DatasetBuilder.h"
#include "DatasetPageLayout.h"
#include "RyLookAndFeel.h"

namespace ry
{
DatasetInfoPage::DatasetInfoPage (DatasetInfoModel& infoModel) : model (infoModel)
{
    titleLabel.setText ("[2/4]: Provide dataset info", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setText ("NAME:", juce::dontSendNotification);
    descriptionLabel.setText ("DESCRIPTION (optional):", juce::dontSendNotification);
    for (auto* label : { &nameLabel, &descriptionLabel })
        label->setJustificationType (juce::Justification::left);

    nameEditor.setMultiLine (false, false);
    descriptionEditor.setMultiLine (true, true);
    for (auto* editor : { &nameEditor, &descriptionEditor })
    {
        editor->setColour (juce::TextEditor::outlineColourId, RyLookAndFeel::RyDarkTurquoise);
        editor->addListener (this);
    }

    for (auto* counter : { &nameCounter, &descriptionCounter })
    {
        counter->setJustificationType (juce::Justification::right);
        // The counters lie on top of the editors, so clicks must pass through them to reach the
        // text below.
        counter->setInterceptsMouseClicks (false, false);
        counter->setColour (juce::Label::textColourId, RyLookAndFeel::RyVintageAmber);
    }

    // Later children are drawn over earlier ones: the counters come after both editors, or the
    // editors would cover them.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &titleLabel, &nameLabel, &nameEditor, &descriptionLabel, &descriptionEditor, &nameCounter, &descriptionCounter })
        addAndMakeVisible (child);

    for (auto* button : { &backButton, &exitButton, &nextButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    setWantsKeyboardFocus (true);
    // Fills the page from the model's present state, since the listener reports only later
    // changes.
    update();
    model.addListener (this);
}

DatasetInfoPage::~DatasetInfoPage()
{
    model.removeListener (this);
}

void DatasetInfoPage::update()
{
    // The false keeps the editor from reporting this text as a new edit, which would go to the
    // model and come back here.
    nameEditor.setText (model.getName(), false);
    // With the 32-character limit a five-character name shows 27.
    nameCounter.setText (juce::String (DatasetInfoModel::maxNameLength - model.getName().length()), juce::dontSendNotification);
    descriptionEditor.setText (model.getDescription(), false);
    descriptionCounter.setText (juce::String (DatasetInfoModel::maxDescriptionLength - model.getDescription().length()),
                                juce::dontSendNotification);
    nextButton.setEnabled (model.isNextAllowed());
}

void DatasetInfoPage::resized()
{
    const auto layout = DatasetPageLayout::compute (getLocalBounds(), true);
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.leftButton);
    backButton.setBounds (layout.middleButton);
    nextButton.setBounds (layout.rightButton);

    // 196 is the form's full height: the description editor starts at 96 and is 100 tall. On a 400
    // by 300 page the content runs from y 36 to 264, so x0 is 50 and y0 is 36 + (228 - 196) / 2 =
    // 52.
    constexpr int formWidth = 300, formHeight = 196;
    const int x0 = (getWidth() - formWidth) / 2;
    const int y0 = layout.content.getY() + (layout.content.getHeight() - formHeight) / 2;
    nameLabel.setBounds (x0, y0, formWidth, 20);
    nameEditor.setBounds (x0, y0 + 20, formWidth, 24);
    const int counterWidth = std::min (30, nameEditor.getWidth());
    nameCounter.setBounds (nameEditor.getRight() - counterWidth, nameEditor.getY(), counterWidth, nameEditor.getHeight());
    descriptionLabel.setBounds (x0, y0 + 76, formWidth, 20);
    descriptionEditor.setBounds (x0, y0 + 96, formWidth, 100);
    const int w = std::min (40, descriptionEditor.getWidth());
    const int h = std::min (20, descriptionEditor.getHeight());
    descriptionCounter.setBounds (descriptionEditor.getRight() - w, descriptionEditor.getBottom() - h, w, h);
}

void DatasetInfoPage::lookAndFeelChanged()
{
    if (auto* ry = dynamic_cast<RyLookAndFeel*> (&getLookAndFeel()))
        for (auto* editor : { &nameEditor, &descriptionEditor })
        {
            // A local copy takes the new height, so the look-and-feel's own font keeps its size.
            auto font = ry->getFont();
            font.setHeight (12.0f);
            editor->setFont (font);
        }
}

void DatasetInfoPage::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        model.setName (nameEditor.getText());
    else if (&editor == &descriptionEditor)
        model.setDescription (descriptionEditor.getText());
}

void DatasetInfoPage::buttonClicked (juce::Button* button)
{
    if (button == &exitButton)
        model.builder.exit();
    else if (button == &backButton)
        model.builder.back();
    else if (button == &nextButton)
        model.next();
}
} // namespace ry
