#pragma once

#include <editor/pages/MultibandPageDescription.h>

/** The transient shaper's per-band transient page as the shared band page shows it: one
    fader per band on "bandtransemph2-" (bands counted from 1, -12 ... +12 dB) in front of
    the boost-and-cut range bar of each band, the four transient controls in two rows,
    the band-count box and the RESET and MAX buttons. */
namespace PercivoBandPage
{
const MultibandPageDescription& description();
} // namespace PercivoBandPage
