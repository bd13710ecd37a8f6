# Each library has an include root of its own that holds only the folders it
# offers, so a target sees exactly the headers of the libraries it links:
#   orvane_include_root(<target> <spelling> <folder> [<spelling> <folder> ...])
# makes `#include <spelling/Header.h>` find <folder>/Header.h for <target> and for
# whatever links it. The root is a folder of symbolic links in the build tree;
# the spelling may have several levels ("dsp/filterbank").
function(orvane_include_root target)
    set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "orvane_include_root(${target}): pairs of spelling and folder expected")
    endif()
    while(pairs)
        list(POP_FRONT pairs spelling folder)
        get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        get_filename_component(parent "${root}/${spelling}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${folder}" "${root}/${spelling}" SYMBOLIC)
    endwhile()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()
