# Project-wide options, warnings, output folders and the zem_* helpers.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(BUILD_SHARED_LIBS "Build component libraries as shared libraries" ON)
option(ZEM_BUILD_TESTS "Build the tests" ON)
option(ZEM_BUILD_BENCH "Build the benchmarks" ON)
option(ZEM_BUILD_FUZZ "Build the fuzz targets (clang, libFuzzer)" OFF)
option(ZEM_USE_PCH "Precompile the Qt headers" ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

find_program(ZEM_CCACHE ccache)
if(ZEM_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${ZEM_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ZEM_CCACHE}")
endif()

set(ZEM_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${ZEM_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${ZEM_BIN_DIR}")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets Network DBus Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_package(OpenSSL 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
if(ZEM_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    enable_testing()
endif()
if(ZEM_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

set(ZEM_WARNINGS -Wall -Wextra)
# GCC 12 with optimisation reports flow warnings on inlined std::optional, std::string and
# QString code that cannot happen (GCC bugs 105329, 105545, 105651, 107138); the Debug build
# keeps them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    foreach(flag -Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
        list(APPEND ZEM_WARNINGS "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    endforeach()
endif()

# The fuzz tree: every target of the project is built with AddressSanitizer, UBSan (a finding
# stops the run) and libFuzzer's coverage, so that the fuzzers see into the libraries they call.
if(ZEM_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZEM_BUILD_FUZZ needs clang (libFuzzer)")
    endif()
    set(ZEM_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(${ZEM_SANITIZERS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
    add_link_options(${ZEM_SANITIZERS})
    set(ZEM_FUZZ_PROGRAM_FLAGS -fsanitize=fuzzer,address,undefined)
    set(ZEM_FUZZ_LIST "${PROJECT_BINARY_DIR}/fuzz-targets.txt")
    file(WRITE "${ZEM_FUZZ_LIST}" "")
    add_custom_target(zem_fuzz_all)
endif()
# The sanitizer tree (preset asan): every target with AddressSanitizer and UBSan; a finding of
# either stops the program. Qt and the other system libraries stay as they are.
option(ZEM_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(ZEM_SANITIZE AND NOT ZEM_BUILD_FUZZ)
    set(ZEM_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(${ZEM_SANITIZERS} -fno-omit-frame-pointer)
    add_link_options(${ZEM_SANITIZERS})
endif()
set(ZEM_QT_PCH <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <memory> <vector>)

# Adds each listed subfolder that has a CMakeLists.txt.
function(zem_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# With Ninja the moc step of a target does not run again when a later run of CMake adds
# headers to it (sources added from subfolders), so the new classes lack their moc code. At
# the end of each run, a target whose source list changed loses its moc stamp.
function(_zem_autogen_stamp target dir)
    get_target_property(sources ${target} SOURCES)
    string(SHA1 hash "${sources}")
    set(record "${dir}/CMakeFiles/${target}_sources.sha1")
    set(old "")
    if(EXISTS "${record}")
        file(READ "${record}" old)
    endif()
    if(NOT old STREQUAL hash)
        file(REMOVE "${dir}/${target}_autogen/timestamp")
        file(WRITE "${record}" "${hash}")
    endif()
endfunction()

function(_zem_common target)
    target_compile_options(${target} PRIVATE ${ZEM_WARNINGS})
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>")
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS_IN_SIGNALS QT_USE_QSTRINGBUILDER)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
        CALL _zem_autogen_stamp [[${target}]] [[${CMAKE_CURRENT_BINARY_DIR}]])")
    if(ZEM_USE_PCH)
        get_target_property(_libs ${target} LINK_LIBRARIES)
        if(_libs MATCHES "Qt6::Core|Qt::Core")
            target_precompile_headers(${target} PRIVATE ${ZEM_QT_PCH})
        endif()
    endif()
endfunction()

# zem_library(NAME [STATIC|SHARED] SOURCES ... LIBS ... [PRIVATE_LIBS ...])
# A library of the project; SHARED unless STATIC is given or BUILD_SHARED_LIBS is off.
function(zem_library name)
    cmake_parse_arguments(ARG "STATIC;SHARED" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    set(kind "")
    if(ARG_STATIC)
        set(kind STATIC)
    elseif(ARG_SHARED)
        set(kind SHARED)
    endif()
    add_library(${name} ${kind} ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default)
    _zem_common(${name})
endfunction()

# Targets that exist only with the tests on; a program of every configuration cannot link them.
set(ZEM_TEST_ONLY_LIBS zemsim_testing zem_testmain GTest::gtest GTest::gmock GTest::gtest_main
    GTest::gmock_main)

# zem_program(NAME SOURCES ... LIBS ...)
# A program of every configuration. A render program that needs the simulator's test fixture
# is a zem_shot.
function(zem_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    foreach(lib IN LISTS ARG_LIBS)
        if(lib IN_LIST ZEM_TEST_ONLY_LIBS)
            message(FATAL_ERROR "zem_program(${name}) links ${lib}, which exists only with "
                "ZEM_BUILD_TESTS; declare it with zem_shot(NAME ${name} ... [SIMULATOR])")
        endif()
    endforeach()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    _zem_common(${name})
endfunction()

# zem_test(NAME n SOURCES ... LIBS ... [GUI] [SIMULATOR])
# One GoogleTest executable; each test case becomes a CTest test. Every test runs with
# HOME and XDG_CONFIG_HOME in a fresh temporary folder (see platform/testing) and on Qt's
# offscreen platform. SIMULATOR makes the zemsim program available to the fixture.
function(zem_test)
    if(NOT ZEM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI;SIMULATOR" "NAME" "SOURCES;LIBS" ${ARGN})
    set(target ${ARG_NAME}_test)
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} zem_testmain GTest::gtest GTest::gmock)
    _zem_common(${target})
    set(env "QT_QPA_PLATFORM=offscreen" "ZEM_BIN_DIR=${ZEM_BIN_DIR}")
    if(ARG_SIMULATOR)
        target_link_libraries(${target} PRIVATE zemsim_testing)
        add_dependencies(${target} zemsim)
        list(APPEND env "ZEMSIM_PROGRAM=$<TARGET_FILE:zemsim>")
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${target}_TESTS
        PROPERTIES TIMEOUT 120)
    # gtest_discover_tests flattens a list given in PROPERTIES (only its first entry would stay
    # the ENVIRONMENT), so a script run by CTest after the discovered tests sets it whole.
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
    string(CONCAT content
        "if(${target}_TESTS)\n"
        "    set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
        "endif()\n")
    file(GENERATE OUTPUT "${script}" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zem_shot(NAME n SOURCES ... LIBS ... [SIMULATOR])
# A render program that draws windows and controls to PNGs to look at; not part of any library.
# It exists only with the tests, like the simulator fixture that SIMULATOR links (the program
# then also has zemsim built before it).
function(zem_shot)
    if(NOT ZEM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "SIMULATOR" "NAME" "SOURCES;LIBS" ${ARGN})
    zem_program(${ARG_NAME} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    if(ARG_SIMULATOR)
        target_link_libraries(${ARG_NAME} PRIVATE zemsim_testing)
        add_dependencies(${ARG_NAME} zemsim)
    endif()
endfunction()

# zem_bench(NAME n SOURCES ... LIBS ...): a Google Benchmark program; not run by CTest.
function(zem_bench)
    if(NOT ZEM_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    _zem_common(${ARG_NAME})
endfunction()

# zem_fuzz(NAME n SOURCES ... LIBS ... [CORPUS folder])
# A fuzz target for a parser of outside input: LLVMFuzzerTestOneInput (and optionally
# LLVMFuzzerInitialize) in SOURCES. Its corpus folder (default corpus/<n> beside the
# CMakeLists.txt) holds the seeds and every input that once crashed it.
# - ZEM_BUILD_FUZZ (clang): a libFuzzer program over the instrumented tree; scripts/fuzz runs
#   every target listed in fuzz-targets.txt of the build folder.
# - Otherwise, with the tests: the same entry function linked with a replay driver, run by
#   CTest over every file of the corpus folder.
# Both run with HOME and the XDG folders in a temporary folder of their own.
function(zem_fuzz)
    cmake_parse_arguments(ARG "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_CORPUS)
        set(ARG_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${ARG_NAME}")
    endif()
    set(support "${PROJECT_SOURCE_DIR}/platform/testing/FuzzIsolation.cpp")
    if(ZEM_BUILD_FUZZ)
        add_executable(${ARG_NAME} ${ARG_SOURCES} ${support})
        target_link_options(${ARG_NAME} PRIVATE ${ZEM_FUZZ_PROGRAM_FLAGS})
        target_compile_options(${ARG_NAME} PRIVATE ${ZEM_FUZZ_PROGRAM_FLAGS})
        add_dependencies(zem_fuzz_all ${ARG_NAME})
        file(APPEND "${ZEM_FUZZ_LIST}" "${ARG_NAME} ${ARG_CORPUS}\n")
    elseif(ZEM_BUILD_TESTS)
        add_executable(${ARG_NAME} ${ARG_SOURCES} ${support}
                       "${PROJECT_SOURCE_DIR}/platform/testing/FuzzReplay.cpp")
        add_test(NAME ${ARG_NAME}_replay COMMAND ${ARG_NAME} "${ARG_CORPUS}")
        set_tests_properties(${ARG_NAME}_replay PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEM_BIN_DIR=${ZEM_BIN_DIR}"
            LABELS fuzz-replay TIMEOUT 120)
    else()
        return()
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
    _zem_common(${ARG_NAME})
    # One or two sources each: a precompiled header would cost more than it saves.
    set_target_properties(${ARG_NAME} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON AUTOMOC OFF)
endfunction()

# Every configuration configures without the test-only targets (checked with the tests on).
include("${CMAKE_CURRENT_LIST_DIR}/CheckConfiguration.cmake")
zem_check_configuration(BuildTest.ReleaseWithoutTestsOrBenchmarksLinksNoTestTarget
    -DCMAKE_BUILD_TYPE=Release -DZEM_BUILD_TESTS=OFF -DZEM_BUILD_BENCH=OFF)
zem_check_configuration(BuildTest.BenchmarksWithoutTestsLinkNoTestTarget
    -DCMAKE_BUILD_TYPE=Debug -DZEM_BUILD_TESTS=OFF -DZEM_BUILD_BENCH=ON)
