#pragma once

#include "TonalisLogo.h"

#include <editor/settings/ProductSettingsPage.h>

/** The settings page: the shared sections with the product's mark. */
using TonalisSettingsPage = ProductSettingsPage<TonalisLogo::svg, TonalisLogo::svgSize>;
