#include "TonalisEditor.h"

#include "TonalisMainPage.h"
#include "TonalisProcessor.h"
#include "TonalisSettingsPage.h"

TonalisEditor::TonalisEditor (TonalisProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

TonalisEditor::~TonalisEditor() = default;

void TonalisEditor::initialiseUI (bool openGL)
{
    livePageBuilt = false;
    WithPresetBrowser::initialiseUI (openGL);
}

std::unique_ptr<OrvanePage> TonalisEditor::createMainPage (bool openGLPage)
{
    const auto role = livePageBuilt ? TonalisMainPage::Role::preview : TonalisMainPage::Role::live;
    livePageBuilt = true;
    return std::make_unique<TonalisMainPage> (productProcessor, *this, openGLPage, role);
}

std::unique_ptr<OrvanePage> TonalisEditor::createSettingsPage()
{
    return std::make_unique<TonalisSettingsPage> (productProcessor, *this);
}

juce::AudioProcessorEditor* TonalisProcessor::createEditor()
{
    return new TonalisEditor (*this);
}
