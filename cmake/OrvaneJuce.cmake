# How this project uses JUCE.
#
# Every juce_add_* target compiles all of JUCE again, so the framework, the tests
# and the tools share one static library of JUCE modules (orvane::juce), while
# each product's plug-in target compiles its own copy with its wrapper. Our own
# framework libraries compile against JUCE's headers only (orvane::juce_headers)
# with the same configuration, so they link into either.

set(ORVANE_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_audio_devices
    juce::juce_audio_basics
    juce::juce_dsp
    juce::juce_gui_extra
    juce::juce_gui_basics
    juce::juce_graphics
    juce::juce_opengl
    juce::juce_cryptography
    juce::juce_data_structures
    juce::juce_events
    juce::juce_core)

# Configuration shared by every JUCE compile in the project: no web browser
# component, curl for every juce::URL (the non-curl fallback corrupts POST
# bodies), and no FLAC/Vorbis (Debian strips them from its JUCE).
set(ORVANE_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0)

add_library(orvane_juce STATIC)
add_library(orvane::juce ALIAS orvane_juce)
target_link_libraries(orvane_juce
    PRIVATE ${ORVANE_JUCE_MODULES}
    PUBLIC juce::juce_recommended_config_flags orvane_juce_headers)
target_compile_definitions(orvane_juce
    PUBLIC ${ORVANE_JUCE_DEFINITIONS}
    # Tests and tools host our built plug-ins through JUCE.
    PRIVATE JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1 JUCE_STANDALONE_APPLICATION=1)
set_target_properties(orvane_juce PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
target_link_libraries(orvane_juce PUBLIC juce::pkgconfig_JUCE_CURL_LINUX_DEPS Threads::Threads ${CMAKE_DL_LIBS})
# Debian builds juce_graphics against the system libpng and libjpeg.
target_link_libraries(orvane_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# JUCE's headers and configuration without its sources.
add_library(orvane_juce_headers INTERFACE)
add_library(orvane::juce_headers ALIAS orvane_juce_headers)
target_include_directories(orvane_juce_headers SYSTEM INTERFACE
    $<TARGET_PROPERTY:orvane_juce,INCLUDE_DIRECTORIES>)
set(orvane_module_flags JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 LINUX=1)
foreach(module IN LISTS ORVANE_JUCE_MODULES)
    string(REPLACE "juce::" "" module_name "${module}")
    list(APPEND orvane_module_flags JUCE_MODULE_AVAILABLE_${module_name}=1)
endforeach()
target_compile_definitions(orvane_juce_headers INTERFACE
    ${ORVANE_JUCE_DEFINITIONS}
    ${orvane_module_flags}
    $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>)

include(OrvaneInstall)

# A product plug-in: VST3, LV2 and Standalone from one shared-code target.
#   orvane_add_plugin(<target> PRODUCT_NAME <name> CODE <4 chars> SOURCES ... LINKS ... [TEST_ONLY])
# TEST_ONLY plug-ins are built for the tests and never installed for the user.
function(orvane_add_plugin target)
    cmake_parse_arguments(ARG "TEST_ONLY" "PRODUCT_NAME;CODE;LV2URI;DESCRIPTION" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_LV2URI)
        set(ARG_LV2URI "https://orvane.audio/plugins/${target}")
    endif()
    juce_add_plugin(${target}
        COMPANY_NAME "Orvane Audio"
        COMPANY_WEBSITE "https://orvane.audio"
        # An LV2 host reads foaf:mbox as a URI: without the scheme it is a relative path.
        COMPANY_EMAIL "mailto:support@orvane.audio"
        BUNDLE_ID "audio.orvane.${target}"
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        DESCRIPTION "${ARG_DESCRIPTION}"
        PLUGIN_MANUFACTURER_CODE Orvn
        PLUGIN_CODE ${ARG_CODE}
        FORMATS VST3 LV2 Standalone
        LV2URI "${ARG_LV2URI}"
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        NEEDS_CURL TRUE
        NEEDS_WEB_BROWSER FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST3_CATEGORIES Fx Dynamics)
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    orvane_warn_sources(${ARG_SOURCES})
    get_target_property(juce_module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    target_include_directories(${target} SYSTEM PRIVATE "${juce_module_path}")
    # Debian's JUCE ignores LV2URI unless the shared code sees it too. The
    # Standalone opens JACK or ALSA devices (JUCE loads libjack at run time).
    target_compile_definitions(${target} PUBLIC
        ${ORVANE_JUCE_DEFINITIONS}
        JucePlugin_LV2URI="${ARG_LV2URI}"
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_JACK=1
        JUCE_ALSA=1)
    target_link_libraries(${target}
        PRIVATE ${ORVANE_JUCE_MODULES} ${ARG_LINKS}
        PUBLIC juce::juce_recommended_config_flags)
    # Every plug-in guards its own allocations; the guard's operators stay inside the binary.
    target_link_libraries(${target} PRIVATE orvane::allocation_guard_local)
    # The product factory export, named after the product as its Audio Unit prefix.
    orvane_add_product_factory(${target} ${ARG_PRODUCT_NAME}AUFactory)
    if(NOT ARG_TEST_ONLY)
        orvane_install_plugin(${target})
    endif()
endfunction()

# Make a target that links a plug-in's shared code see what that code was compiled with.
function(orvane_link_plugin_shared_code target plugin)
    target_link_libraries(${target} PRIVATE ${plugin})
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${plugin},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${plugin},COMPILE_DEFINITIONS>)
endfunction()
