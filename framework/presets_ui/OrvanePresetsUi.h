#pragma once

// The preset browser of every editor: the preset bar with its menu, the library page
// and the save page. Depends on framework/editor (pages, the navigation bar's preset
// bar slot), framework/gui (widgets, look-and-feel), framework/presets (the preset
// manager) and framework/core (the processor); never on a product.
#include "OrvanePresetBar.h"
#include "PresetBrowserModel.h"
#include "PresetLibraryPage.h"
#include "PresetSavePage.h"
#include "WithPresetBrowser.h"
