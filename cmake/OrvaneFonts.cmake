# Fonts embedded at build time from Debian's font packages (no font binaries in the
# repository), by the same script that builds the editors' fonts:
#   orvane_embed_fonts(<target> NAMESPACE <C++ namespace> FONTS <name> <font file> ...
#                      [CHARACTERS <name> <code points> ...])
# compiles into <target> a generated source holding, in that namespace, each font
# file as `const unsigned char <name>[]` and `const int <name>Size`, declared in the
# generated header <target>_FontData.h on the target's private include path. A
# font named under CHARACTERS is cut down to those code points (hexadecimal, separated
# by commas) first: a large font of which only a few characters are drawn.
set(ORVANE_FONT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../framework/gui/fonts/make_fonts.py)
get_filename_component(ORVANE_FONT_SCRIPT "${ORVANE_FONT_SCRIPT}" ABSOLUTE)

function(orvane_embed_fonts target)
    cmake_parse_arguments(ARG "" "NAMESPACE" "FONTS;CHARACTERS" ${ARGN})
    set(characters ${ARG_CHARACTERS})
    while(characters)
        list(POP_FRONT characters name codes)
        set(codes_${name} "@${codes}")
    endwhile()
    find_program(ORVANE_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT ORVANE_FONT_PYTHON)
        find_program(ORVANE_FONT_PYTHON python3 REQUIRED)
    endif()
    set(pairs)
    set(files)
    set(fonts ${ARG_FONTS})
    while(fonts)
        list(POP_FRONT fonts name file)
        list(APPEND pairs "${name}=${file}${codes_${name}}")
        list(APPEND files "${file}")
    endwhile()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_FontData.cpp)
    set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_FontData.h)
    add_custom_command(
        OUTPUT ${source} ${header}
        COMMAND ${ORVANE_FONT_PYTHON} ${ORVANE_FONT_SCRIPT} --embed ${ARG_NAMESPACE} ${source} ${pairs}
        DEPENDS ${ORVANE_FONT_SCRIPT} ${files}
        COMMENT "Embedding the fonts of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${source} ${header})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    # The generated arrays are data, not code of ours.
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
