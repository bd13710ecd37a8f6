#pragma once

#include "FervidaLogo.h"

#include <editor/settings/ProductSettingsPage.h>

/** The settings page: the shared sections with the product's mark. */
using FervidaSettingsPage = ProductSettingsPage<FervidaLogo::svg, FervidaLogo::svgSize>;
