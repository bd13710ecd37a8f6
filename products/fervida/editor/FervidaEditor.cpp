/*
 * Fits Fervida's pages into the shell with the preset browser: the constructor passes on the
 * design size, and two factory methods build the main page and the settings page.
 */
#include "FervidaEditor.h"

#include "FervidaMainPage.h"
#include "FervidaProcessor.h"
#include "FervidaSettingsPage.h"

FervidaEditor::FervidaEditor (FervidaProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

FervidaEditor::~FervidaEditor() = default;

std::unique_ptr<OrvanePage> FervidaEditor::createMainPage (bool openGLPage)
{
    return std::make_unique<FervidaMainPage> (productProcessor, mainPageSetup (openGLPage));
}

std::unique_ptr<OrvanePage> FervidaEditor::createSettingsPage()
{
    return std::make_unique<FervidaSettingsPage> (productProcessor, *this);
}
