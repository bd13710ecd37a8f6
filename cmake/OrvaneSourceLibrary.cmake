# orvane_source_library(<name> <spelling> <header> <source>)
# makes a source library of one header and its source: orvane::<name> carries the
# source, which whoever links it compiles against its own copy of JUCE (the
# framework's, or libry's hidden one), and orvane::<name>_headers offers the header
# alone, spelled <spelling> (e.g. gui/TableColumns.h). For plain code both sides of
# that divide share.
function(orvane_source_library name spelling header source)
    get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    add_library(orvane_${name}_headers INTERFACE)
    add_library(orvane::${name}_headers ALIAS orvane_${name}_headers)
    orvane_include_root(orvane_${name}_headers ${spelling} ${header})
    add_library(orvane_${name} INTERFACE)
    add_library(orvane::${name} ALIAS orvane_${name})
    target_sources(orvane_${name} INTERFACE ${source})
    target_link_libraries(orvane_${name} INTERFACE orvane::${name}_headers)
endfunction()
