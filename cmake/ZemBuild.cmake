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

# ccache takes a compile that uses a precompiled header (nearly every compile here) only when
# it may leave the header's macros and time stamps out of the check; the header's contents stay
# in it. env is a far smaller start than cmake -E env, and it runs for every compile.
# The other settings below apply only where the user left ccache's own default (its --show-config
# names "(default)" as their origin); a setting from ccache.conf or the environment stays.
find_program(ZEM_CCACHE ccache)
if(ZEM_CCACHE)
    set(ccache_env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
    execute_process(COMMAND "${ZEM_CCACHE}" --show-config
                    OUTPUT_VARIABLE ccache_config ERROR_QUIET)
    macro(_zem_ccache_default key setting)
        if(ccache_config MATCHES "(^|\n)\\(default\\) ${key} = ")
            list(APPEND ccache_env "${setting}")
        endif()
    endmacro()
    # The four trees (Debug, Release, fuzz, sanitizers) need about 12 GB of cache between them;
    # the default of 5 GB drops one tree's objects while the next builds, so every build starts
    # cold.
    _zem_ccache_default(max_size CCACHE_MAXSIZE=16G)
    # A clean clone in another folder takes the objects that another clone of the same sources
    # made: paths under the source folder count relative to it, the working folder stays out of
    # the hash, and the objects name their files relative to the source folder (below).
    _zem_ccache_default(base_dir "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}")
    _zem_ccache_default(hash_dir CCACHE_NOHASHDIR=1)
    # Every compile hashes its precompiled header (200 to 260 MB): half a second per object,
    # unless the hash of an unchanged file is kept. A compile the cache lacks gives its include
    # files from the compiler's own dependency list instead of a second, preprocessing run.
    _zem_ccache_default(inode_cache CCACHE_INODECACHE=true)
    _zem_ccache_default(depend_mode CCACHE_DEPEND=true)
    find_program(ZEM_ENV env)
    if(ZEM_ENV)
        set(launcher "${ZEM_ENV}" ${ccache_env} "${ZEM_CCACHE}")
    else()
        set(launcher "${CMAKE_COMMAND}" -E env ${ccache_env} "${ZEM_CCACHE}")
    endif()
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# mold links each program and library many times faster than the system's linker, which the
# warm build (every object from the cache) spends most of its time in. A linker the user chose
# (-fuse-ld in the linker flags) stays; without mold the system's linker links.
if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=" AND NOT CMAKE_SHARED_LINKER_FLAGS MATCHES "-fuse-ld=")
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=mold" ZEM_LINKER_MOLD)
    if(ZEM_LINKER_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()

# Debug information and __FILE__ name the sources relative to the source folder, so that an
# object does not depend on where the clone lies.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")

set(ZEM_BIN_DIR "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${ZEM_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${ZEM_BIN_DIR}")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH "$ORIGIN")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

find_package(Qt6 6.2 REQUIRED COMPONENTS Core Gui Widgets Network DBus Test)
# Qt's test library gives every target that links it its source and build folders as macros,
# for a data-file lookup the tests do not use; they would tie each compile to the clone's folder.
get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
if(qt_test_definitions)
    list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
endif()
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
# The sanitizer tree (preset asan): the libraries and programs with AddressSanitizer and UBSan,
# a finding of either stops the program; in Debug with -Og and line tables, which backtraces
# need. Every program links both run-times, so leaks and faults are found in whatever code runs,
# but the test programs' own sources compile as in the default tree: their objects come from the
# cache that tree filled. Qt and the other system libraries stay as they are.
option(ZEM_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(ZEM_SANITIZE AND NOT ZEM_BUILD_FUZZ)
    set(ZEM_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    set(ZEM_SANITIZE_COMPILE ${ZEM_SANITIZERS} -fno-omit-frame-pointer "$<$<CONFIG:Debug>:-Og>"
        "$<$<CONFIG:Debug>:-g1>")
    add_link_options(${ZEM_SANITIZERS})
endif()
# Optimized builds start faster: programs and libraries need only the libraries they use, the
# libraries export no inline functions and bind calls of their own functions to themselves (so
# the loader looks up far fewer symbols). The instrumented trees stay as they are.
if(NOT ZEM_SANITIZERS)
    add_link_options("$<$<NOT:$<CONFIG:Debug>>:-Wl,-O1,--as-needed>")
    add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-fvisibility-inlines-hidden>")
    set(ZEM_LIBRARY_LINK_FLAGS "$<$<NOT:$<CONFIG:Debug>>:-Wl,-Bsymbolic-functions>")
endif()
# Precompiled headers. GCC takes one only where every macro it was made with is defined alike
# and -fpie agrees, so the targets fall into kinds by the Qt modules they end up with and by
# program or library; each kind shares one header, made once (REUSE_FROM). Other compilers
# make one per target.
set(ZEM_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <QtCore/QDir> <QtCore/QFile> <QtCore/QTimer>
    <QtCore/QDateTime> <QtCore/QPointer> <memory> <vector> <functional> <optional>)
set(ZEM_PCH_WIDGETS ${ZEM_PCH_CORE} <QtGui/QPainter> <QtGui/QResizeEvent> <QtGui/QKeyEvent>
    <QtGui/QAction> <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QCheckBox>
    <QtWidgets/QRadioButton> <QtWidgets/QComboBox> <QtWidgets/QBoxLayout>
    <QtWidgets/QGridLayout> <QtWidgets/QTreeWidget> <QtWidgets/QScrollBar>)
set(ZEM_PCH_TEST ${ZEM_PCH_WIDGETS} <gtest/gtest.h> <gmock/gmock.h>)
set(ZEM_PCH_SHARED OFF)
if(ZEM_USE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(ZEM_PCH_SHARED ON)
    # A header that does not fit a target is a fault of the kinds, not a silent slow build.
    list(APPEND ZEM_WARNINGS -Winvalid-pch)
endif()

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
    get_target_property(is_test ${target} ZEM_TEST)
    if(ZEM_SANITIZE_COMPILE AND NOT is_test)
        target_compile_options(${target} PRIVATE ${ZEM_SANITIZE_COMPILE})
    endif()
    target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>")
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS_IN_SIGNALS QT_USE_QSTRINGBUILDER)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
        CALL _zem_autogen_stamp [[${target}]] [[${CMAKE_CURRENT_BINARY_DIR}]])")
    if(ZEM_USE_PCH)
        # The kind is known once every library has its links: at the end of the configure run.
        set_property(GLOBAL APPEND PROPERTY ZEM_PCH_TARGETS ${target})
    endif()
endfunction()

# The Qt modules and the GoogleTest library that a target links, directly or through the
# public links of the project's libraries.
function(_zem_link_closure target out)
    set(seen "")
    set(queue ${target})
    set(found "")
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current MATCHES "^Qt6?::(Core|Gui|Widgets)$")
            list(APPEND found ${CMAKE_MATCH_1})
        elseif(current MATCHES "^GTest::")
            list(APPEND found GTest)
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        set(links "")
        if(current STREQUAL target)
            get_target_property(links ${current} LINK_LIBRARIES)
        else()
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        endif()
        # A link-only entry brings no macros, so it cannot change the kind.
        foreach(link IN LISTS links)
            if(link AND NOT link MATCHES "^-|\\$<")
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# A target that makes the shared header of one kind and links nothing of the project.
function(_zem_pch_provider name type headers)
    set(stub "${PROJECT_BINARY_DIR}/pch/${name}.cpp")
    if(NOT EXISTS "${stub}")
        if(type STREQUAL "exe")
            file(WRITE "${stub}" "int main() { return 0; }\n")
        else()
            file(WRITE "${stub}" "")
        endif()
    endif()
    if(type STREQUAL "exe")
        add_executable(${name} EXCLUDE_FROM_ALL "${stub}")
    else()
        add_library(${name} OBJECT EXCLUDE_FROM_ALL "${stub}")
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE ${ZEM_WARNINGS})
    if(ZEM_SANITIZE_COMPILE AND NOT name MATCHES "^zem_pch_test")
        target_compile_options(${name} PRIVATE ${ZEM_SANITIZE_COMPILE})
    endif()
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS_IN_SIGNALS QT_USE_QSTRINGBUILDER)
    target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(_zem_assign_precompiled_headers)
    get_property(targets GLOBAL PROPERTY ZEM_PCH_TARGETS)
    set(made "")
    foreach(target IN LISTS targets)
        get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
        if(disabled)
            continue()
        endif()
        _zem_link_closure(${target} modules)
        if(NOT "Core" IN_LIST modules)
            continue()
        endif()
        if(NOT ZEM_PCH_SHARED)
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct MATCHES "Qt6::Core|Qt::Core")
                target_precompile_headers(${target} PRIVATE ${ZEM_PCH_CORE})
            endif()
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        set(form lib)
        if(type STREQUAL "EXECUTABLE")
            set(form exe)
        endif()
        # Test programs have kinds of their own: their header is made without the sanitizer
        # tree's instrumentation, as their sources are.
        get_target_property(is_test ${target} ZEM_TEST)
        if(is_test AND "Widgets" IN_LIST modules AND "GTest" IN_LIST modules)
            set(kind test)
            set(headers ${ZEM_PCH_TEST})
            set(libs Qt6::Widgets GTest::gtest GTest::gmock)
        elseif("Widgets" IN_LIST modules)
            set(kind widgets)
            set(headers ${ZEM_PCH_WIDGETS})
            set(libs Qt6::Widgets)
        else()
            set(kind core)
            set(headers ${ZEM_PCH_CORE})
            set(libs Qt6::Core)
        endif()
        if(is_test AND NOT kind STREQUAL "test")
            set(kind test${kind})
        endif()
        set(provider zem_pch_${kind}_${form})
        if(NOT provider IN_LIST made)
            _zem_pch_provider(${provider} ${form} "${headers}" ${libs})
            list(APPEND made ${provider})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${provider})
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _zem_assign_precompiled_headers)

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
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        target_link_options(${name} PRIVATE ${ZEM_LIBRARY_LINK_FLAGS})
    endif()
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
# One GoogleTest executable n_test per library: the folders of a library call zem_test with the
# same NAME, and each call adds its sources and links (and SIMULATOR) to that one program, which
# is linked once. Each test case becomes a CTest test, run in a process of its own. Every test
# runs with HOME and XDG_CONFIG_HOME in a fresh temporary folder (see platform/testing) and on
# Qt's offscreen platform. SIMULATOR makes the zemsim program available to the fixture.
# A program whose tests change the process before the test main runs (a screen scale set by a
# static initialiser) keeps a NAME of its own.
function(zem_test)
    if(NOT ZEM_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI;SIMULATOR" "NAME" "SOURCES;LIBS" ${ARGN})
    set(target ${ARG_NAME}_test)
    if(TARGET ${target})
        target_sources(${target} PRIVATE ${ARG_SOURCES})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    else()
        add_executable(${target} ${ARG_SOURCES})
        set_target_properties(${target} PROPERTIES ZEM_TEST ON)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} zem_testmain GTest::gtest GTest::gmock)
        _zem_common(${target})
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            TEST_LIST ${target}_TESTS
            PROPERTIES TIMEOUT 120)
        # gtest_discover_tests flattens a list given in PROPERTIES (only its first entry would
        # stay the ENVIRONMENT), so a script run by CTest after the discovered tests sets it
        # whole. It is written once every folder has added its part.
        set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
            CALL _zem_test_environment [[${target}]] [[${script}]])")
    endif()
    # The suites of a part without SIMULATOR keep the environment they would have alone.
    list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    list(FILTER ARG_SOURCES INCLUDE REGEX "\\.cpp$")
    if(ARG_SIMULATOR)
        set_property(TARGET ${target} APPEND PROPERTY ZEM_TEST_SIMULATOR_SOURCES ${ARG_SOURCES})
    else()
        set_property(TARGET ${target} APPEND PROPERTY ZEM_TEST_PLAIN_SOURCES ${ARG_SOURCES})
    endif()
    get_target_property(simulator ${target} ZEM_TEST_SIMULATOR)
    if(ARG_SIMULATOR AND NOT simulator)
        set_target_properties(${target} PROPERTIES ZEM_TEST_SIMULATOR ON)
        target_link_libraries(${target} PRIVATE zemsim_testing)
        add_dependencies(${target} zemsim)
    endif()
endfunction()

# The GoogleTest suites that the given sources define.
function(_zem_test_suites out)
    set(suites "")
    foreach(source IN LISTS ARGN)
        file(STRINGS "${source}" lines REGEX "^[ ]*(TEST|TEST_F|TEST_P)[(]")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ ]*TEST(_F|_P)?[(][ ]*([A-Za-z0-9_]+)")
                list(APPEND suites ${CMAKE_MATCH_2})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    set(${out} ${suites} PARENT_SCOPE)
endfunction()

function(_zem_test_environment target script)
    set(env "QT_QPA_PLATFORM=offscreen" "ZEM_BIN_DIR=${ZEM_BIN_DIR}")
    get_target_property(simulator ${target} ZEM_TEST_SIMULATOR)
    if(simulator)
        list(APPEND env "ZEMSIM_PROGRAM=$<TARGET_FILE:zemsim>")
    endif()
    string(CONCAT content
        "if(${target}_TESTS)\n"
        "    set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
        "endif()\n")
    # A program whose parts differ in SIMULATOR: the suites of the parts without it (by the name
    # before the dot, after a parameter prefix) lose ZEMSIM_PROGRAM again. CTest reads the script
    # without the project's policies, so no IN_LIST there.
    get_target_property(plain_sources ${target} ZEM_TEST_PLAIN_SOURCES)
    if(simulator AND plain_sources)
        get_target_property(simulator_sources ${target} ZEM_TEST_SIMULATOR_SOURCES)
        _zem_test_suites(plain ${plain_sources})
        _zem_test_suites(shared ${simulator_sources})
        if(shared)
            list(REMOVE_ITEM plain ${shared})
        endif()
        list(REMOVE_AT env -1)
        string(CONCAT content "${content}"
            "foreach(test IN LISTS ${target}_TESTS)\n"
            "    string(REGEX REPLACE [[^([^/.]*/)?([^/.]*)[.].*$]] [[\\2]] suite \"\${test}\")\n"
            "    list(FIND ${target}_PLAIN_SUITES \"\${suite}\" plain_index)\n"
            "    if(NOT plain_index EQUAL -1)\n"
            "        set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT [==[${env}]==])\n"
            "    endif()\n"
            "endforeach()\n")
        string(PREPEND content "set(${target}_PLAIN_SUITES [==[${plain}]==])\n")
    endif()
    file(GENERATE OUTPUT "${script}" CONTENT "${content}")
endfunction()

# Render programs and benchmarks are not part of "all", so the build the tests run stays
# small; the targets zem_shots and zem_benches build them.
if(ZEM_BUILD_TESTS)
    add_custom_target(zem_shots)
endif()
if(ZEM_BUILD_BENCH)
    add_custom_target(zem_benches)
endif()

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
    set_target_properties(${ARG_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    add_dependencies(zem_shots ${ARG_NAME})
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
    add_executable(${ARG_NAME} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    add_dependencies(zem_benches ${ARG_NAME})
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
