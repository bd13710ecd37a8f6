# Fails unless the library's dynamic symbol table defines exactly the C interface.
execute_process(COMMAND nm -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")

foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
    list(APPEND names "${name}")
endforeach()

list(SORT names)
set(expected CreateApi CreateAssistantServer GetRyAbiVersionRange ReleaseApi ReleaseAssistantServer)

if(NOT names STREQUAL expected)
    message(FATAL_ERROR "libry exports [${names}], expected only [${expected}]")
endif()
