#pragma once

#include "OrvanePage.h"

/** Base of every product's main page. It adds nothing to the page model; it names
    the page the editor builds three times (live, and two previews for the preset
    pages). */
class OrvaneGUIComponent : public OrvanePage
{
};
