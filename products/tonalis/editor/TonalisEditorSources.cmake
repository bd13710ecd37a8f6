# The equaliser's editor, listed by file (products/tonalis/CMakeLists.txt takes them).
set(TONALIS_EDITOR_SOURCES
    editor/TonalisLogo.cpp
    editor/TonalisMainLayout.cpp
    editor/TonalisMainPage.cpp
    editor/TonalisTour.cpp
    editor/IntegratedGainPageLayout.cpp
    editor/IntegratedFilterbankGainPage.cpp
    editor/TonalisGainStrip.cpp)
