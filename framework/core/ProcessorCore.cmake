# The processor core: allocation guard, engine manager, MIDI mapping layer and
# the product factory export. Included from this folder's CMakeLists.txt.

# The allocation guard replaces the global allocation operators of whatever
# links it. Test executables take the process-wide form; plug-in binaries take
# the local form, whose operators are bound inside the binary and never
# exported to the host.
add_library(orvane_allocation_guard STATIC ${CMAKE_CURRENT_LIST_DIR}/AllocatorInterceptor.cpp)
add_library(orvane::allocation_guard ALIAS orvane_allocation_guard)
target_include_directories(orvane_allocation_guard PUBLIC ${CMAKE_SOURCE_DIR}/framework)
target_link_libraries(orvane_allocation_guard PRIVATE orvane::warnings)

add_library(orvane_allocation_guard_local STATIC ${CMAKE_CURRENT_LIST_DIR}/AllocatorInterceptor.cpp)
add_library(orvane::allocation_guard_local ALIAS orvane_allocation_guard_local)
target_include_directories(orvane_allocation_guard_local PUBLIC ${CMAKE_SOURCE_DIR}/framework)
target_compile_definitions(orvane_allocation_guard_local PRIVATE ORVANE_ALLOCATION_GUARD_LOCAL=1)
set_target_properties(orvane_allocation_guard_local PROPERTIES CXX_VISIBILITY_PRESET hidden)
target_link_libraries(orvane_allocation_guard_local PRIVATE orvane::warnings)

target_sources(orvane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OrvaneAlgorithmManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiMappings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiLearn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrvaneHostState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrvaneHostStateText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrvaneProcessorPrograms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrvaneProcessingEntry.cpp)

# Exports a product factory (and the framework's "JuceAUFactory") from every
# binary of a plug-in. Each format target compiles one small generated file,
# so the export is linked whether or not anything else refers to it.
#   orvane_add_product_factory(<plugin target> <factory name>)
function(orvane_add_product_factory target factory_name)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_ProductFactory.cpp")
    file(WRITE "${source}.in"
        "#include <core/OrvaneProductFactory.h>\n\nORVANE_EXPORT_PRODUCT_FACTORY (${factory_name})\n")
    configure_file("${source}.in" "${source}" COPYONLY)

    foreach(kind VST3 LV2 Standalone)
        if(TARGET ${target}_${kind})
            target_sources(${target}_${kind} PRIVATE "${source}")
            target_include_directories(${target}_${kind} PRIVATE "${CMAKE_SOURCE_DIR}/framework")
        endif()
    endforeach()
endfunction()
