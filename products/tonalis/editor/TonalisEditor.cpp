/*
 * Creates the main and settings pages on request, each owned by the caller through its unique_ptr,
 * and defines the processor's createEditor, whose raw pointer passes ownership to the caller.
 */
#include "TonalisEditor.h"

#include "TonalisMainPage.h"
#include "TonalisProcessor.h"
#include "TonalisSettingsPage.h"

TonalisEditor::TonalisEditor (TonalisProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

TonalisEditor::~TonalisEditor() = default;

std::unique_ptr<OrvanePage> TonalisEditor::createMainPage (bool openGLPage)
{
    return std::make_unique<TonalisMainPage> (productProcessor, mainPageSetup (openGLPage));
}

std::unique_ptr<OrvanePage> TonalisEditor::createSettingsPage()
{
    return std::make_unique<TonalisSettingsPage> (productProcessor, *this);
}

juce::AudioProcessorEditor* TonalisProcessor::createEditor()
{
    return new TonalisEditor (*this);
}
