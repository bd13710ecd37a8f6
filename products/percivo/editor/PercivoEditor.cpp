/*
 * Creates the main page and the settings page on the processor, the latter also with the editor
 * itself, and defines the processor's createEditor(), which returns a new editor that its caller
 * owns.
 */
#include "PercivoEditor.h"

#include "PercivoMainPage.h"
#include "PercivoProcessor.h"
#include "PercivoSettingsPage.h"

PercivoEditor::PercivoEditor (PercivoProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

PercivoEditor::~PercivoEditor() = default;

std::unique_ptr<OrvanePage> PercivoEditor::createMainPage (bool openGLPage)
{
    return std::make_unique<PercivoMainPage> (productProcessor, mainPageSetup (openGLPage));
}

std::unique_ptr<OrvanePage> PercivoEditor::createSettingsPage()
{
    return std::make_unique<PercivoSettingsPage> (productProcessor, *this);
}

juce::AudioProcessorEditor* PercivoProcessor::createEditor()
{
    return new PercivoEditor (*this);
}
