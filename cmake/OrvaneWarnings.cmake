# The project's own warning level. JUCE's headers come in as system headers, so
# these apply to our code only.
set(ORVANE_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wformat=2 -Wimplicit-fallthrough -Werror)

add_library(orvane_warnings INTERFACE)
add_library(orvane::warnings ALIAS orvane_warnings)
target_compile_options(orvane_warnings INTERFACE ${ORVANE_WARNING_FLAGS})

# For targets that also compile JUCE's own sources (plug-ins): warnings on our files only.
function(orvane_warn_sources)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${ORVANE_WARNING_FLAGS}")
endfunction()
