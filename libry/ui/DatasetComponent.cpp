/*
 * Holds the four wizard pages for its whole life and shows the one that matches the builder's
 * step. They share the same bounds, so a change of step only switches visibility.
 */
#include "DatasetComponent.h"

#include "BaseLookAndFeel.h"

namespace ry
{
DatasetComponent::DatasetComponent (DatasetBuilder& datasetBuilder)
    : builder (datasetBuilder), contentPage (*builder.contentModel), infoPage (*builder.infoModel),
      generatePage (*builder.generateModel), uploadPage (*builder.uploadModel)
{
    for (juce::Component* page : std::initializer_list<juce::Component*> { &contentPage, &infoPage, &generatePage, &uploadPage })
        addChildComponent (page);

    // The pages were added hidden and no notification has come yet, so without this call none
    // would show until the builder's first change.
    datasetBuilderChanged();
    builder.addListener (this);
}

DatasetComponent::~DatasetComponent()
{
    builder.removeListener (this);
}

void DatasetComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (BaseLookAndFeel::datasetBackgroundColourId));
}

void DatasetComponent::resized()
{
    // The floor matters in small windows: a width of 20 gives 0, not -12.
    const juce::Rectangle<int> area (16, 16, std::max (0, getWidth() - 32), std::max (0, getHeight() - 32));
    for (juce::Component* page : std::initializer_list<juce::Component*> { &contentPage, &infoPage, &generatePage, &uploadPage })
        page->setBounds (area);
}

void DatasetComponent::datasetBuilderChanged()
{
    contentPage.setVisible (builder.currentStep == 0);
    infoPage.setVisible (builder.currentStep == 1);
    generatePage.setVisible (builder.currentStep == 2);
    uploadPage.setVisible (builder.currentStep == 3);
}
} // namespace ry
