#pragma once

#include <algorithm>

/** The height in pixels of the navigation bar across the top of an editor of
    width × height pixels designed at designWidth × designHeight for UI scale 1: 32 at the
    design size, scaled with the side that scales less, cut to whole pixels. Pure and
    header-only, so that a host-side test can find the preset bar the plug-in draws
    there without the framework's libraries. */
inline int navigationBarHeight (int width, int height, float designWidth, float designHeight)
{
    return static_cast<int> (std::min (static_cast<float> (width) / designWidth, static_cast<float> (height) / designHeight)
                             * 32.0f);
}
