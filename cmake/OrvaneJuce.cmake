# How this project uses JUCE.
#
# JUCE's modules are compiled once per build configuration and shared by every
# product, test and tool; only JUCE's plug-in client code (and the audio device
# module, whose JACK client takes the product's name) is compiled per product.
# Our own framework libraries compile against JUCE's headers only (one of the
# tiers orvane::juce_dsp_headers, orvane::juce_audio_headers,
# orvane::juce_gui_headers) with the same configuration, so they link into either.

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

# JUCE's headers and configuration without its sources, in three tiers. Each
# tier's include root holds only its own modules, so a library that includes a
# module above its tier fails to compile:
#   orvane::juce_dsp_headers    core, audio basics, audio formats, DSP: no GUI module.
#   orvane::juce_audio_headers  adds events, data structures and the audio processor
#                               modules; juce_audio_processors itself includes the
#                               GUI basics and extras, so they come along, but not
#                               OpenGL or the audio utilities' widgets.
#   orvane::juce_gui_headers    every module: for editors, widgets and tools.
# Every tier compiles with the same definitions (every module marked available),
# so all our libraries agree with the one compiled copy of JUCE they link into.
get_target_property(orvane_juce_module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set(orvane_module_flags JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 LINUX=1)
foreach(module IN LISTS ORVANE_JUCE_MODULES)
    string(REPLACE "juce::" "" module_name "${module}")
    list(APPEND orvane_module_flags JUCE_MODULE_AVAILABLE_${module_name}=1)
endforeach()

set(orvane_juce_dsp_modules juce_core juce_audio_basics juce_audio_formats juce_dsp)
set(orvane_juce_audio_modules ${orvane_juce_dsp_modules}
    juce_events juce_data_structures juce_cryptography juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_processors juce_audio_devices)
set(orvane_juce_gui_modules ${orvane_juce_audio_modules} juce_opengl juce_audio_utils)

foreach(tier dsp audio gui)
    set(target orvane_juce_${tier}_headers)
    add_library(${target} INTERFACE)
    add_library(orvane::juce_${tier}_headers ALIAS ${target})
    set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
    file(MAKE_DIRECTORY "${root}")
    foreach(module IN LISTS orvane_juce_${tier}_modules)
        file(CREATE_LINK "${orvane_juce_module_path}/${module}" "${root}/${module}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} SYSTEM INTERFACE "${root}")
    target_compile_definitions(${target} INTERFACE
        ${ORVANE_JUCE_DEFINITIONS}
        ${orvane_module_flags}
        $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>)
endforeach()

# The compiled modules. Each group is an object library, so that a product's
# shared code and the tests' static library take the same object files:
#   orvane_juce_common         every module but the audio processors and devices
#   orvane_juce_processors     the audio processors as a plug-in needs them
#   orvane_juce_hosting        the audio processors able to host VST3 and LV2
#                              (tests and tools load our built plug-ins); the VST3
#                              client must not meet the hosting code's SDK sources
#   orvane_juce_devices        the audio devices for tests and tools
# Symbols stay hidden, as in a plug-in's own JUCE, so two plug-ins in one host
# never bind to each other's copy.
function(orvane_juce_object_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;SOURCES;DEFINITIONS;LINKS" ${ARGN})
    set(sources ${ARG_SOURCES})
    foreach(module IN LISTS ARG_MODULES)
        get_target_property(module_sources juce::${module} INTERFACE_SOURCES)
        list(APPEND sources ${module_sources})
    endforeach()
    add_library(${target} OBJECT ${sources})
    target_link_libraries(${target} PUBLIC orvane_juce_gui_headers juce::juce_recommended_config_flags ${ARG_LINKS})
    target_compile_definitions(${target} PRIVATE JUCE_STANDALONE_APPLICATION=1 ${ARG_DEFINITIONS})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
endfunction()

orvane_juce_object_library(orvane_juce_common
    MODULES juce_core juce_events juce_data_structures juce_cryptography juce_graphics juce_gui_basics
            juce_gui_extra juce_opengl juce_audio_basics juce_audio_formats juce_dsp juce_audio_utils
    LINKS juce::juce_atomic_wrapper juce::pkgconfig_JUCE_CURL_LINUX_DEPS
          juce::pkgconfig_juce_graphics_LINUX_DEPS juce::pkgconfig_JUCE_IMG_LINUX_DEPS
          GL z rt Threads::Threads ${CMAKE_DL_LIBS})
orvane_juce_object_library(orvane_juce_processors
    MODULES juce_audio_processors
    LINKS juce_vst3_headers juce_lilv_headers juce_ara_headers)
orvane_juce_object_library(orvane_juce_hosting
    MODULES juce_audio_processors
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LV2=1
    LINKS juce_vst3_headers juce_lilv_headers juce_ara_headers)
orvane_juce_object_library(orvane_juce_devices
    MODULES juce_audio_devices
    LINKS juce::pkgconfig_juce_audio_devices_LINUX_DEPS)

# The one static library of JUCE that the framework, the tests and the tools link.
# Linking the object libraries directly puts their objects into the archive.
add_library(orvane_juce STATIC)
add_library(orvane::juce ALIAS orvane_juce)
target_link_libraries(orvane_juce PUBLIC orvane_juce_common orvane_juce_devices orvane_juce_hosting)

include(OrvaneInstall)
include(OrvaneLv2ScalePoints)

set(ORVANE_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# A product plug-in: VST3, LV2 and Standalone from one shared-code target. The
# product's identity is written here once and reaches the code as definitions
# (see core/processor/ProductIdentity.h):
#   orvane_add_plugin(<target>
#       PRODUCT_NAME <folder name>      e.g. Altivo: bundles, settings and preset folders
#       CODE <4 characters, lower case> marks states and presets ("atv8"); the plug-in
#                                       formats' code is the same with its first letter
#                                       in upper case ("Atv8")
#       [EARLIER_CODES <code> ...]      codes the product was built with before: its
#                                       stored presets and states with them still load
#       CATEGORIES <VST3 categories>    e.g. Fx Dynamics
#       DESIGN_SIZE <width> <height>    the editor's size at scale 1, in pixels
#       [DISPLAY_NAME <name>]           shown to users; "Orvane <PRODUCT_NAME>" by default
#       [LV2URI <uri>] [DESCRIPTION <text>]
#       [PROCESSOR <class>]             generates createPluginFilter() for the class
#                                       (declared in <class>.h beside the caller's
#                                       CMakeLists.txt), as a HostedProcessor
#       SOURCES ... [EDITOR_SOURCES ...] LINKS ... [TEST_ONLY])
# The version is the project's. TEST_ONLY plug-ins are built for the tests and
# never installed for the user. The products call it through orvane_add_product.
function(orvane_add_plugin target)
    cmake_parse_arguments(ARG "TEST_ONLY" "PRODUCT_NAME;CODE;LV2URI;DESCRIPTION;DISPLAY_NAME;PROCESSOR"
        "SOURCES;EDITOR_SOURCES;LINKS;CATEGORIES;DESIGN_SIZE;EARLIER_CODES" ${ARGN})
    foreach(required PRODUCT_NAME CODE CATEGORIES DESIGN_SIZE)
        if(NOT ARG_${required})
            message(FATAL_ERROR "orvane_add_plugin(${target}): ${required} is required")
        endif()
    endforeach()
    string(LENGTH "${ARG_CODE}" code_length)
    string(TOLOWER "${ARG_CODE}" code_lower)
    if(NOT code_length EQUAL 4 OR NOT code_lower STREQUAL ARG_CODE)
        message(FATAL_ERROR "orvane_add_plugin(${target}): CODE must be four lower-case characters")
    endif()
    list(LENGTH ARG_DESIGN_SIZE design_count)
    if(NOT design_count EQUAL 2)
        message(FATAL_ERROR "orvane_add_plugin(${target}): DESIGN_SIZE takes a width and a height")
    endif()
    list(GET ARG_DESIGN_SIZE 0 design_width)
    list(GET ARG_DESIGN_SIZE 1 design_height)
    string(SUBSTRING "${ARG_CODE}" 0 1 code_first)
    string(SUBSTRING "${ARG_CODE}" 1 3 code_rest)
    string(TOUPPER "${code_first}" code_first)
    set(plugin_code "${code_first}${code_rest}")
    string(JOIN " " earlier_codes ${ARG_EARLIER_CODES})
    if(NOT ARG_DISPLAY_NAME)
        set(ARG_DISPLAY_NAME "Orvane ${ARG_PRODUCT_NAME}")
    endif()
    if(NOT ARG_LV2URI)
        set(ARG_LV2URI "https://orvane.audio/plugins/${target}")
    endif()
    juce_add_plugin(${target}
        VERSION "${PROJECT_VERSION}"
        COMPANY_NAME "Orvane Audio"
        COMPANY_WEBSITE "https://orvane.audio"
        # An LV2 host reads foaf:mbox as a URI: without the scheme it is a relative path.
        COMPANY_EMAIL "mailto:support@orvane.audio"
        BUNDLE_ID "audio.orvane.${target}"
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        DESCRIPTION "${ARG_DESCRIPTION}"
        PLUGIN_MANUFACTURER_CODE Orvn
        PLUGIN_CODE ${plugin_code}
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
        VST3_CATEGORIES ${ARG_CATEGORIES})
    target_sources(${target} PRIVATE ${ARG_SOURCES} ${ARG_EDITOR_SOURCES})
    if(ARG_PROCESSOR)
        set(plugin_filter "${CMAKE_CURRENT_BINARY_DIR}/${target}_PluginFilter.cpp")
        configure_file("${ORVANE_CMAKE_DIR}/OrvanePluginFilter.cpp.in" "${plugin_filter}" @ONLY)
        target_sources(${target} PRIVATE "${plugin_filter}")
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    orvane_warn_sources(${ARG_SOURCES} ${ARG_EDITOR_SOURCES})
    get_target_property(juce_module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    target_include_directories(${target} SYSTEM PRIVATE "${juce_module_path}")
    # Debian's JUCE ignores LV2URI unless the shared code sees it too. The
    # Standalone opens JACK or ALSA devices (JUCE loads libjack at run time).
    target_compile_definitions(${target} PUBLIC
        ${ORVANE_JUCE_DEFINITIONS}
        JucePlugin_LV2URI="${ARG_LV2URI}"
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_JACK=1
        JUCE_ALSA=1
        ORVANE_PRODUCT_FOLDER_NAME="${ARG_PRODUCT_NAME}"
        ORVANE_PRODUCT_DISPLAY_NAME="${ARG_DISPLAY_NAME}"
        ORVANE_PRODUCT_CODE="${ARG_CODE}"
        ORVANE_PRODUCT_EARLIER_CODES="${earlier_codes}"
        ORVANE_PRODUCT_VERSION="${PROJECT_VERSION}"
        ORVANE_PRODUCT_DESIGN_WIDTH=${design_width}
        ORVANE_PRODUCT_DESIGN_HEIGHT=${design_height})
    # JUCE's modules come compiled (see orvane_juce_common); the audio devices are
    # compiled here because the Standalone's JACK client is named after the product.
    get_target_property(devices_sources juce::juce_audio_devices INTERFACE_SOURCES)
    target_sources(${target} PRIVATE ${devices_sources})
    target_link_libraries(${target}
        PRIVATE orvane_juce_common orvane_juce_processors juce::pkgconfig_juce_audio_devices_LINUX_DEPS ${ARG_LINKS}
        PUBLIC juce::juce_recommended_config_flags)
    # Every plug-in guards its own allocations; the guard's operators stay inside the binary.
    target_link_libraries(${target} PRIVATE orvane::allocation_guard_local)
    # The framework's editor libraries call into the JUCE inside this shared code (its
    # OpenGL context, for one), and the linker reads archives in order: whoever links
    # the shared code gets it once more after the framework libraries, and the GL it calls.
    target_link_libraries(${target} INTERFACE "$<TARGET_LINKER_FILE:${target}>" GL)
    # The product factory export, named after the product as its Audio Unit prefix.
    orvane_add_product_factory(${target} ${ARG_PRODUCT_NAME}AUFactory)
    orvane_lv2_scale_points(${target})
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

# A product in products/<name>/: the plug-in from the product's processor recipe
# (<Name>Processor.cpp, <Name>ParameterTable.cpp, <Name>ParameterUpdate.cpp,
# <Name>StateImport.cpp, and createPluginFilter generated for <Name>Processor) and its
# editor (with EDITOR_SOURCES: <Name>Processor::createEditor generated to open the
# <Name>Editor that editor/<Name>Editor.h declares, usually a ProductEditor), and its
# engine library <name>::engine, with the product's folder and products/ on the include
# path. The product folder's name is the target's.
#   orvane_add_product(<Name> CODE <code> [EARLIER_CODES <code> ...] CATEGORIES ... DESIGN_SIZE <width> <height>
#       [DESCRIPTION <text>] [SOURCES <more> ...] [EDITOR_SOURCES ...] [LINKS <more> ...])
function(orvane_add_product name)
    cmake_parse_arguments(ARG "" "CODE;DESCRIPTION" "SOURCES;EDITOR_SOURCES;LINKS;CATEGORIES;DESIGN_SIZE;EARLIER_CODES" ${ARGN})
    string(TOLOWER ${name} product)
    orvane_add_plugin(${name}
        PRODUCT_NAME ${name}
        CODE ${ARG_CODE}
        EARLIER_CODES ${ARG_EARLIER_CODES}
        CATEGORIES ${ARG_CATEGORIES}
        DESIGN_SIZE ${ARG_DESIGN_SIZE}
        DESCRIPTION "${ARG_DESCRIPTION}"
        PROCESSOR ${name}Processor
        SOURCES
            ${name}Processor.cpp
            ${name}ParameterTable.cpp
            ${name}ParameterUpdate.cpp
            ${name}StateImport.cpp
            ${ARG_SOURCES}
        EDITOR_SOURCES ${ARG_EDITOR_SOURCES}
        LINKS orvane::core ${product}::engine ${ARG_LINKS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/products)
    if(ARG_EDITOR_SOURCES)
        set(create_editor "${CMAKE_CURRENT_BINARY_DIR}/${name}_CreateEditor.cpp")
        configure_file("${ORVANE_CMAKE_DIR}/OrvaneProductEditor.cpp.in" "${create_editor}" @ONLY)
        target_sources(${name} PRIVATE "${create_editor}")
    endif()
endfunction()

# A product's engine library, <product>_engine (alias <product>::engine), from sources
# in the calling folder, which is its include path; it links the filter-bank library
# and the engine part of the core. Engines are built whether or not the plug-ins are, so
# their tests also run in the sanitizer build.
#   orvane_add_product_engine(<product> SOURCES ...)
function(orvane_add_product_engine product)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_library(${product}_engine STATIC ${ARG_SOURCES})
    add_library(${product}::engine ALIAS ${product}_engine)
    target_include_directories(${product}_engine PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${product}_engine
        PUBLIC orvane::filterbank orvane::core_engine
        PRIVATE orvane::warnings)
endfunction()
