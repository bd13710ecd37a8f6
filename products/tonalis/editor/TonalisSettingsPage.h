#pragma once

#include <editor/mainpage/MakerMark.h>
#include <editor/settings/ProductSettingsPage.h>

/** The settings page: the shared sections with the maker's mark, as the header's right
    end shows it. */
using TonalisSettingsPage = ProductSettingsPage<MakerMark::compactSvg, MakerMark::compactSvgSize>;
