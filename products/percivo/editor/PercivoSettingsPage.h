#pragma once

#include "PercivoLogo.h"

#include <editor/settings/ProductSettingsPage.h>

/** The settings page: the shared sections with the product's mark. */
using PercivoSettingsPage = ProductSettingsPage<PercivoLogo::svg, PercivoLogo::svgSize>;
