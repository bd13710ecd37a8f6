#include "AltivoEditor.h"

#include "AltivoMainPage.h"
#include "AltivoProcessor.h"
#include "AltivoSettingsPage.h"

AltivoEditor::AltivoEditor (AltivoProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

AltivoEditor::~AltivoEditor() = default;

void AltivoEditor::initialiseUI (bool openGL)
{
    livePageBuilt = false;
    WithPresetBrowser::initialiseUI (openGL);
}

std::unique_ptr<OrvanePage> AltivoEditor::createMainPage (bool openGLPage)
{
    const auto role = livePageBuilt ? AltivoMainPage::Role::preview : AltivoMainPage::Role::live;
    livePageBuilt = true;
    return std::make_unique<AltivoMainPage> (productProcessor, *this, openGLPage, role);
}

std::unique_ptr<OrvanePage> AltivoEditor::createSettingsPage()
{
    return std::make_unique<AltivoSettingsPage> (productProcessor, *this);
}
