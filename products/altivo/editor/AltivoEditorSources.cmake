# The limiter's editor, listed by file. Each part of the editor keeps its own list;
# the plug-in target takes them all (products/altivo/CMakeLists.txt).

# The sub-pages of the main page and the settings page.
set(ALTIVO_EDITOR_PAGE_SOURCES
    editor/AltivoLogo.cpp
    editor/MasterPageLayout.cpp
    editor/MasterParameterPage.cpp
    editor/AltivoClipperLayout.cpp
    editor/AltivoClipperPage.cpp
    editor/AltivoAudioSection.cpp
    editor/AltivoSettingsPage.cpp)

# The editor and its main page.
set(ALTIVO_EDITOR_SHELL_SOURCES
    editor/AltivoWideLogo.cpp
    editor/AltivoMainLayout.cpp
    editor/AltivoMainPage.cpp
    editor/AltivoMeterColours.cpp
    editor/AltivoMeterViews.cpp
    editor/AltivoTour.cpp)
