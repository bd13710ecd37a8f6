/*
 * Opens the editor at its design size and builds the main and settings pages on request, each a
 * new object handed over to the caller.
 */
#include "AltivoEditor.h"

#include "AltivoMainPage.h"
#include "AltivoProcessor.h"
#include "AltivoSettingsPage.h"

AltivoEditor::AltivoEditor (AltivoProcessor& p) : WithPresetBrowser (p, designWidth, designHeight) {}

AltivoEditor::~AltivoEditor() = default;

std::unique_ptr<OrvanePage> AltivoEditor::createMainPage (bool openGLPage)
{
    return std::make_unique<AltivoMainPage> (productProcessor, mainPageSetup (openGLPage));
}

std::unique_ptr<OrvanePage> AltivoEditor::createSettingsPage()
{
    return std::make_unique<AltivoSettingsPage> (productProcessor, *this);
}
