#pragma once

#include "FervidaMainPage.h"
#include "FervidaProcessor.h"
#include "FervidaSettingsPage.h"

#include <presets_ui/ProductEditor.h>

/** The saturator's editor: the shared shell with the preset browser around its main
    page and its settings page, 767 × 672 at UI scale 1. Message thread. */
using FervidaEditor = ProductEditor<FervidaProcessor, FervidaMainPage, FervidaSettingsPage>;
