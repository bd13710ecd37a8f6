#pragma once

#include "PercivoMainPage.h"
#include "PercivoProcessor.h"
#include "PercivoSettingsPage.h"

#include <presets_ui/ProductEditor.h>

/** The transient shaper's editor: the shared shell with the preset browser around its main
    page and its settings page, 1000 × 752 at UI scale 1. Message thread. */
using PercivoEditor = ProductEditor<PercivoProcessor, PercivoMainPage, PercivoSettingsPage>;
