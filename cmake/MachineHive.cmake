# The machine hive: the registry's local machine branch and classes branch as a .reg file beside
# the programs (machine.reg), which the registry layer reads for HKEY_LOCAL_MACHINE and
# HKEY_CLASSES_ROOT. It holds the product folder and installation entries, and the class
# registration of each program of the suite: "<ProgID>\CLSID" names the class id, and
# "CLSID\<class id>\LocalServer32" the program file. Usable from the project and from scripts.
include_guard(GLOBAL)

# The suite's automation classes, "ProgID=program" each, or "ProgID=program={class id}={dispatch
# interface id}" for a class whose identifiers are fixed: the main program's. The console and the
# wizards have none of their own: theirs are derived from the ProgID (zem_class_id) and they
# register no dispatch interface. Add a program's ProgID here; a program that is not built or
# installed is simply not found when a client asks for it.
set(ZEM_CLASS_REGISTRATIONS
    "zemclient.Application=zemclient={50D3BA11-32DC-4872-8942-08393504C431}={ACB695C0-2C71-46C1-9F33-11A17E07CD84}"
    "zemconsole.Application=zemconsole"
    "zeminstaller.Application=zeminstaller"
    "zembackup.Application=zembackup"
    "zemconfigurator.Application=zemconfigurator"
    "zemrecovery.Application=zemrecovery"
    "zemmaintenance.Application=zemmaintenance")

# Derived class ids come from the ProgID, so every hive names the same class for it.
set(_ZEM_CLASS_NAMESPACE "6c2f3a1e-5b7d-4e0a-9f21-8d4b6e3c7a90")

function(_zem_reg_text out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The derived class id ("{...}") of a ProgID.
function(zem_class_id out progid)
    string(TOLOWER "${progid}" name)
    string(UUID id NAMESPACE "${_ZEM_CLASS_NAMESPACE}" NAME "${name}" TYPE SHA1 UPPER)
    set(${out} "{${id}}" PARENT_SCOPE)
endfunction()

# zem_write_machine_hive(FILE f PROGRAMDIR d [PRODUCTDIR p] [INSTALLATIONS i...]
#                        [REGISTRATIONS "ProgID=program"...])
# Writes the hive for the programs in PROGRAMDIR. PRODUCTDIR (default PROGRAMDIR) is the product
# folder ("IndepPrograms"); each installation folder becomes a subkey of "Installations".
function(zem_write_machine_hive)
    cmake_parse_arguments(ARG "" "FILE;PROGRAMDIR;PRODUCTDIR" "INSTALLATIONS;REGISTRATIONS" ${ARGN})
    if(NOT ARG_PRODUCTDIR)
        set(ARG_PRODUCTDIR "${ARG_PROGRAMDIR}")
    endif()
    if(NOT DEFINED ARG_INSTALLATIONS)
        set(ARG_INSTALLATIONS "${ARG_PRODUCTDIR}")
    endif()
    if(NOT DEFINED ARG_REGISTRATIONS)
        set(ARG_REGISTRATIONS ${ZEM_CLASS_REGISTRATIONS})
    endif()
    set(product "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varn\\Varn Quillon")
    _zem_reg_text(folder "${ARG_PRODUCTDIR}/")
    string(CONCAT text "REGEDIT4\n\n[${product}]\n\"IndepPrograms\"=${folder}\n\n"
        "[${product}\\Installations]\n\n")
    foreach(installation IN LISTS ARG_INSTALLATIONS)
        string(APPEND text "[${product}\\Installations\\${installation}]\n\n")
    endforeach()
    set(guid "{[0-9A-Fa-f]+(-[0-9A-Fa-f]+)+}")
    foreach(entry IN LISTS ARG_REGISTRATIONS)
        string(REGEX MATCH "^([^=]+)=([^=]+)(=(${guid})=(${guid}))?$" matched "${entry}")
        if(NOT matched)
            message(FATAL_ERROR "class registration \"${entry}\" is not \"ProgID=program\" "
                "or \"ProgID=program={class id}={interface id}\"")
        endif()
        set(progid "${CMAKE_MATCH_1}")
        set(program "${CMAKE_MATCH_2}")
        set(id "${CMAKE_MATCH_4}")
        set(interface "${CMAKE_MATCH_6}")
        if(NOT id)
            zem_class_id(id "${progid}")
        endif()
        _zem_reg_text(quoted_id "${id}")
        _zem_reg_text(server "${ARG_PROGRAMDIR}/${program}")
        string(APPEND text
            "[HKEY_CLASSES_ROOT\\${progid}\\CLSID]\n@=${quoted_id}\n\n"
            "[HKEY_CLASSES_ROOT\\CLSID\\${id}\\LocalServer32]\n@=${server}\n\n")
        if(interface)
            # "_" and the class name: "_Application".
            string(REGEX REPLACE "^[^.]*\\." "_" interface_name "${progid}")
            _zem_reg_text(quoted_name "${interface_name}")
            string(APPEND text "[HKEY_CLASSES_ROOT\\Interface\\${interface}]\n@=${quoted_name}\n\n")
        endif()
    endforeach()
    file(WRITE "${ARG_FILE}" "${text}")
endfunction()
