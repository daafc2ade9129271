# cmake -DOBJDUMP=<objdump> -DPROGRAM=<file.exe> -DALLOWED=<names> -P CheckImports.cmake
# Fails when the program's import table names a DLL outside ALLOWED (names without ".dll", in
# any letter case). The failed program is deleted, so the next build links it again.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${table}")
set(refused)
foreach(line ${lines})
    string(REGEX REPLACE "^DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${line}")
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST ALLOWED)
        list(APPEND refused ${name})
    endif()
endforeach()
if(refused)
    file(REMOVE ${PROGRAM})
    list(JOIN refused ", " refused)
    message(FATAL_ERROR "${PROGRAM} imports ${refused}, which are not KnownDLLs: a DLL of that "
        "name beside the program would be loaded. Load it through "
        "setup/platform/win32/system_library.h instead.")
endif()
