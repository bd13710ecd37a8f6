# LV2 scale points at the values that select them.
#
# JUCE 7.0.5's LV2 writer gives every parameter its plain range (lv2:minimum and
# lv2:maximum) but writes the scale points of discrete parameters at 0..1, so a
# host that sends the value next to "4 Band" (0.12) gets the first choice. This
# step rewrites the scale points of the generated dsp.ttl onto the plain range:
# point i of a parameter whose range is the whole numbers min..max gets the value
# min + i. A description it cannot mend that way stops the build, so a wrong menu
# never ships.
#
#   orvane_lv2_scale_points(<plugin target>)   adds the step after JUCE's own
#                                                generation of the bundle
#   cmake -DTTL=<dsp.ttl> -P OrvaneLv2ScalePoints.cmake   runs it on one file

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT EXISTS "${TTL}")
        message(FATAL_ERROR "No LV2 description at '${TTL}'")
    endif()

    file(READ "${TTL}" text)
    # Semicolons and brackets mean something to CMake lists: hide them while the
    # text is handled line by line.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(result "")
    set(subject "")
    set(points 0)

    macro(orvane_check_subject)
        if(points GREATER 0)
            math(EXPR span "${maximum} - ${minimum} + 1")
            if(NOT span EQUAL points)
                message(FATAL_ERROR "${TTL}: ${subject} has ${points} scale points over ${minimum}..${maximum}")
            endif()
        endif()
    endmacro()

    foreach(line IN LISTS lines)
        if(line MATCHES "^plug:(.*)$")
            orvane_check_subject()
            set(subject "${CMAKE_MATCH_1}")
            set(points 0)
            set(minimum "")
            set(maximum "")
        elseif(line MATCHES "lv2:minimum[ \t]+([^ \t<]+)")
            set(minimum "${CMAKE_MATCH_1}")
        elseif(line MATCHES "lv2:maximum[ \t]+([^ \t<]+)")
            set(maximum "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^([ \t]*rdf:value[ \t]+)[^ \t]+(.*)$")
            set(head "${CMAKE_MATCH_1}")
            set(tail "${CMAKE_MATCH_2}")
            if(NOT minimum MATCHES "^-?[0-9]+$" OR NOT maximum MATCHES "^-?[0-9]+$")
                message(FATAL_ERROR "${TTL}: ${subject} has scale points over a range that is not whole numbers")
            endif()
            math(EXPR value "${minimum} + ${points}")
            set(line "${head}${value}${tail}")
            math(EXPR points "${points} + 1")
        endif()
        string(APPEND result "${line}\n")
    endforeach()
    orvane_check_subject()

    # The text ended with a newline: the last list element was empty.
    string(REGEX REPLACE "\n$" "" result "${result}")
    string(REPLACE "<semicolon>" ";" result "${result}")
    string(REPLACE "<open>" "[" result "${result}")
    string(REPLACE "<close>" "]" result "${result}")
    file(WRITE "${TTL}" "${result}")
    return()
endif()

set(ORVANE_LV2_SCALE_POINTS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(orvane_lv2_scale_points target)
    if(NOT TARGET ${target}_LV2)
        return()
    endif()
    # Runs after JUCE's own post-build step that writes the description.
    add_custom_command(TARGET ${target}_LV2 POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DTTL=$<TARGET_FILE_DIR:${target}_LV2>/dsp.ttl" -P "${ORVANE_LV2_SCALE_POINTS_SCRIPT}"
        VERBATIM)
endfunction()
