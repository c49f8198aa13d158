# Configures the project once more, in a folder of its own, with the given options, and fails
# when the generated build still names a target that exists only with the tests: the fault of
# a program of every configuration that links the simulator's test fixture.
#
# Included, it defines zem_check_configuration(test-name option...), which adds the check as a
# test. Run as a script, it is the check:
#   cmake -DSOURCE_DIR=dir -DWORK_DIR=dir "-DOPTIONS=-DA=1|-DB=0" -DGENERATOR=Ninja
#         -P CheckConfiguration.cmake

if(NOT CMAKE_SCRIPT_MODE_FILE)
    include_guard(GLOBAL)
    function(zem_check_configuration test_name)
        if(NOT ZEM_BUILD_TESTS)
            return()
        endif()
        list(JOIN ARGN "|" options)
        add_test(NAME ${test_name}
            COMMAND ${CMAKE_COMMAND} "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                "-DWORK_DIR=${PROJECT_BINARY_DIR}/configurations/${test_name}"
                "-DOPTIONS=${options}" "-DGENERATOR=${CMAKE_GENERATOR}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
        set_tests_properties(${test_name} PROPERTIES LABELS build TIMEOUT 300)
    endfunction()
    return()
endif()

foreach(var SOURCE_DIR WORK_DIR GENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckConfiguration: ${var} is not set")
    endif()
endforeach()

string(REPLACE "|" ";" OPTIONS "${OPTIONS}")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
    ${OPTIONS} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The configuration ${OPTIONS} does not configure:\n${output}")
endif()

set(found "")
file(GLOB_RECURSE build_files "${WORK_DIR}/build.ninja" "${WORK_DIR}/*/link.txt"
    "${WORK_DIR}/*/build.make")
foreach(file IN LISTS build_files)
    file(STRINGS "${file}" lines REGEX "zemsim_testing|zem_testmain|libgtest|libgmock")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "[^ ]*(zemsim_testing|zem_testmain|libgtest|libgmock)[^ ]*" name "${line}")
        list(APPEND found "${name}")
    endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
if(found)
    list(REMOVE_DUPLICATES found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "The configuration ${OPTIONS} links test-only targets:\n  ${text}")
endif()
message(STATUS "The configuration ${OPTIONS} configures without test-only targets")
