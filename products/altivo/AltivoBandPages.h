#pragma once

#include <editor/pages/MultibandPageDescription.h>

/** The limiter's two band pages on the shared multiband page: its per-band gain
    ("Multiband Gain Parameters") and per-band transient emphasis ("Multiband
    Transient Parameters"), with the meter channels its engines write. */
namespace AltivoBandPages
{
const MultibandPageDescription& gainPage();
const MultibandPageDescription& transientPage();
} // namespace AltivoBandPages
