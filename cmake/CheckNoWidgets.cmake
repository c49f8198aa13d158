# Fails when a library of the build uses Qt Widgets: a compile command of its sources that
# sees the Widgets headers, a link line (Ninja) that names the Widgets library, or the built
# library asking for it at run time.
#
# Included, it defines zem_check_no_widgets(target test-name), which adds the check as a test.
# Run as a script, it is the check:
#   cmake -DTARGET=name -DLIBRARY=path -DBUILD_DIR=dir [-DNINJA=program] -P CheckNoWidgets.cmake

if(NOT CMAKE_SCRIPT_MODE_FILE)
    include_guard(GLOBAL)
    function(zem_check_no_widgets target test_name)
        if(NOT ZEM_BUILD_TESTS)
            return()
        endif()
        set(ninja "")
        if(CMAKE_GENERATOR MATCHES "Ninja")
            set(ninja "${CMAKE_MAKE_PROGRAM}")
        endif()
        add_test(NAME ${test_name}
            COMMAND ${CMAKE_COMMAND} -DTARGET=${target} "-DLIBRARY=$<TARGET_FILE:${target}>"
                "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DNINJA=${ninja}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    endfunction()
    return()
endif()

foreach(var TARGET LIBRARY BUILD_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckNoWidgets: ${var} is not set")
    endif()
endforeach()

set(found "")

# Compile commands of the library's own sources. CMake writes one "command" line per entry, so
# the lines are filtered as text: parsing the JSON entry by entry costs the whole file each time.
file(STRINGS "${BUILD_DIR}/compile_commands.json" commands REGEX "\"command\": ")
set(sources 0)
foreach(command IN LISTS commands)
    if(NOT command MATCHES "CMakeFiles/${TARGET}\\.dir/")
        continue()
    endif()
    math(EXPR sources "${sources} + 1")
    if(command MATCHES "QtWidgets")
        set(file "${command}")
        if(command MATCHES " -c ([^ \"]+)")
            set(file "${CMAKE_MATCH_1}")
        endif()
        list(APPEND found "compiled with the Widgets headers: ${file}")
    endif()
endforeach()
if(sources EQUAL 0)
    message(FATAL_ERROR "CheckNoWidgets: no compile command of ${TARGET} in ${BUILD_DIR}")
endif()

# The link line, as Ninja runs it.
if(NINJA AND EXISTS "${BUILD_DIR}/build.ninja")
    file(RELATIVE_PATH relative "${BUILD_DIR}" "${LIBRARY}")
    execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t commands "${relative}"
        OUTPUT_VARIABLE link_commands RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "CheckNoWidgets: ninja cannot list the commands of ${relative}")
    endif()
    string(STRIP "${link_commands}" link_commands)
    string(REGEX REPLACE "^.*\n" "" link_line "${link_commands}")
    if(link_line MATCHES "Qt6Widgets")
        list(APPEND found "linked with Qt6Widgets")
    endif()
endif()

# What the built library needs at run time.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND "${READELF}" -d "${LIBRARY}" OUTPUT_VARIABLE dynamic
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "CheckNoWidgets: readelf cannot read ${LIBRARY}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*Qt6Widgets")
    list(APPEND found "needs libQt6Widgets at run time")
endif()

if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "${TARGET} uses Qt Widgets:\n  ${text}")
endif()
message(STATUS "${TARGET}: no Qt Widgets in ${sources} compile commands, the link line or "
               "the library")
