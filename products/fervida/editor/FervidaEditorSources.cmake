# The saturator's editor, listed by file; the plug-in target takes them all
# (products/fervida/CMakeLists.txt).
set(FERVIDA_EDITOR_SOURCES
    editor/FervidaLogo.cpp
    editor/FervidaWideLogo.cpp
    editor/FervidaClipperLayout.cpp
    editor/FervidaClipperPage.cpp
    editor/FervidaMainLayout.cpp
    editor/FervidaMainPage.cpp
    editor/FervidaTour.cpp)
