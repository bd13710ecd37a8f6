#pragma once

#include "AltivoMainPage.h"
#include "AltivoProcessor.h"
#include "AltivoSettingsPage.h"

#include <presets_ui/ProductEditor.h>

/** The limiter's editor: the shared shell with the preset browser around its main
    page and its settings page, 1000 × 752 at UI scale 1. Message thread. */
using AltivoEditor = ProductEditor<AltivoProcessor, AltivoMainPage, AltivoSettingsPage>;
