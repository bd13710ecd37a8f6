#pragma once

#include "TonalisMainPage.h"
#include "TonalisProcessor.h"
#include "TonalisSettingsPage.h"

#include <presets_ui/ProductEditor.h>

/** The equaliser's editor: the shared shell with the preset browser around its main
    page and its settings page, 940 × 649 at UI scale 1. Message thread. */
using TonalisEditor = ProductEditor<TonalisProcessor, TonalisMainPage, TonalisSettingsPage>;
