# The transient shaper's editor, listed by file (products/percivo/CMakeLists.txt takes them).
set(PERCIVO_EDITOR_SOURCES
    editor/PercivoLogo.cpp
    editor/PercivoBandPage.cpp
    editor/PercivoMainLayout.cpp
    editor/PercivoMainPage.cpp
    editor/PercivoTour.cpp)
