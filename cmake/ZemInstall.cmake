# Install rules: the suite as a desktop application under the usual prefixes.
#
#   <prefix>/<libdir>/zemwork/      the program folder: programs, their shared libraries,
#                                   HTML3/, help/, the installation templates and the machine
#                                   hive (machine.reg) beside them
#   <prefix>/<bindir>/zemclient     a link to the program in the program folder
#   <prefix>/<datadir>/applications/zemwork.desktop   opens settings documents (".zem") too
#   <prefix>/<datadir>/mime/packages/zemwork.xml      the file type of settings documents
#
# The programs find their libraries and files in their own folder (RPATH $ORIGIN and the
# program folder of the shell layer), so the folder is installed whole.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(MachineHive)

set(ZEM_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBDIR}/zemwork" CACHE STRING
    "Program folder of the installed suite, below the prefix")
set(ZEM_DESKTOP_ICON "server-database" CACHE STRING "Icon theme name of the desktop entry")
# The file type of settings documents, as the MIME package names it.
set(ZEM_MIME_TYPE "application/x-zemwork-settings")

# Adds the libraries of the project that target links, directly or through others.
function(_zem_collect_shared target out)
    set(found ${${out}})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT TARGET "${link}" OR "${link}" IN_LIST found)
            continue()
        endif()
        get_target_property(imported ${link} IMPORTED)
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(imported OR aliased)
            continue()
        endif()
        get_target_property(type ${link} TYPE)
        # Static libraries are walked for what they link; only the shared ones are installed.
        if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "STATIC_LIBRARY")
            list(APPEND found ${link})
            _zem_collect_shared(${link} found)
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# zem_install_suite(PROGRAMS ... LINKED ... LOADED ...): installs the programs and the libraries
# they link or load at run time (LOADED), with their files and the desktop entry; the LINKED
# programs get their link in bindir.
function(zem_install_suite)
    cmake_parse_arguments(ARG "" "" "PROGRAMS;LINKED;LOADED" ${ARGN})
    set(walked "")
    foreach(target IN LISTS ARG_PROGRAMS ARG_LOADED)
        list(APPEND walked ${target})
        _zem_collect_shared(${target} walked)
    endforeach()
    set(libraries "")
    foreach(target IN LISTS walked)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
            list(APPEND libraries ${target})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    install(TARGETS ${ARG_PROGRAMS}
        RUNTIME DESTINATION "${ZEM_INSTALL_PROGRAMDIR}" COMPONENT suite)
    install(TARGETS ${libraries}
        LIBRARY DESTINATION "${ZEM_INSTALL_PROGRAMDIR}" COMPONENT suite
        NAMELINK_SKIP)

    install(DIRECTORY "${PROJECT_SOURCE_DIR}/pages/html/"
        DESTINATION "${ZEM_INSTALL_PROGRAMDIR}/HTML3" COMPONENT suite)
    install(DIRECTORY "${ZEM_BIN_DIR}/help/"
        DESTINATION "${ZEM_INSTALL_PROGRAMDIR}/help" COMPONENT suite)
    # Installation templates that replace the built-in defaults, where the build has them.
    install(FILES "${ZEM_BIN_DIR}/Desktop.dbi" "${ZEM_BIN_DIR}/Custom.dbi"
        DESTINATION "${ZEM_INSTALL_PROGRAMDIR}" COMPONENT suite OPTIONAL)

    # The build's programs get their machine hive now, the installed ones theirs at install time
    # (naming the programs where they are installed, without DESTDIR).
    zem_write_machine_hive(FILE "${ZEM_BIN_DIR}/machine.reg" PROGRAMDIR "${ZEM_BIN_DIR}")
    string(REPLACE ";" "\\;" registrations "${ZEM_CLASS_REGISTRATIONS}")
    install(CODE "
        include(\"${PROJECT_SOURCE_DIR}/cmake/MachineHive.cmake\")
        set(programdir \"\${CMAKE_INSTALL_PREFIX}/${ZEM_INSTALL_PROGRAMDIR}\")
        set(file \"\$ENV{DESTDIR}\${programdir}/machine.reg\")
        zem_write_machine_hive(FILE \"\${file}\" PROGRAMDIR \"\${programdir}\"
            REGISTRATIONS \"${registrations}\")
        message(STATUS \"Installing: \${file}\")"
        COMPONENT suite)

    file(RELATIVE_PATH link_target "/${CMAKE_INSTALL_BINDIR}" "/${ZEM_INSTALL_PROGRAMDIR}")
    foreach(program IN LISTS ARG_LINKED)
        install(CODE "
            set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
            file(MAKE_DIRECTORY \"\${bin}\")
            file(REMOVE \"\${bin}/${program}\")
            file(CREATE_LINK \"${link_target}/${program}\" \"\${bin}/${program}\" SYMBOLIC)
            message(STATUS \"Installing: \${bin}/${program} -> ${link_target}/${program}\")"
            COMPONENT suite)
    endforeach()

    # Written at install time, so that the entry runs the program of the prefix installed to
    # (also one given by "cmake --install --prefix").
    set(desktop_in "${PROJECT_SOURCE_DIR}/cmake/install/zemwork.desktop.in")
    install(CODE "
        set(ZEM_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zemclient\")
        set(ZEM_DESKTOP_ICON \"${ZEM_DESKTOP_ICON}\")
        set(ZEM_MIME_TYPE \"${ZEM_MIME_TYPE}\")
        set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zemwork.desktop\")
        configure_file(\"${desktop_in}\" \"\${file}\" @ONLY)
        message(STATUS \"Installing: \${file}\")"
        COMPONENT suite)
    install(FILES "${PROJECT_SOURCE_DIR}/cmake/install/zemwork-mime.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME zemwork.xml COMPONENT suite)

    if(ZEM_BUILD_TESTS)
        set(library_files "")
        foreach(library IN LISTS libraries)
            list(APPEND library_files "$<TARGET_FILE_NAME:${library}>")
        endforeach()
        string(JOIN "|" library_files ${library_files})
        string(JOIN "|" program_files ${ARG_PROGRAMS})
        string(JOIN "|" linked_files ${ARG_LINKED})
        add_test(NAME InstallTest.LayoutUnderADestDir
            COMMAND "${CMAKE_COMMAND}"
                -DBUILD_DIR=${PROJECT_BINARY_DIR}
                -DWORK_DIR=${PROJECT_BINARY_DIR}/install-test
                -DPREFIX=/opt/zemwork-test
                -DPROGRAMDIR=${ZEM_INSTALL_PROGRAMDIR}
                -DBINDIR=${CMAKE_INSTALL_BINDIR}
                -DDATADIR=${CMAKE_INSTALL_DATADIR}
                -DHTML_SOURCE=${PROJECT_SOURCE_DIR}/pages/html
                -DMIME_TYPE=${ZEM_MIME_TYPE}
                "-DPROGRAMS=${program_files}"
                "-DLIBRARIES=${library_files}"
                "-DLINKED=${linked_files}"
                -P "${PROJECT_SOURCE_DIR}/cmake/install/CheckInstall.cmake")
        set_tests_properties(InstallTest.LayoutUnderADestDir PROPERTIES LABELS install TIMEOUT 300)
    endif()
endfunction()
