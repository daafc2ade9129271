# DLL planting: Windows looks for a DLL that is not a KnownDLL in the program's own folder first,
# and setup.exe usually starts from a Downloads folder, next to files that nobody checked.

# The DLLs a program may import statically: KnownDLLs, which Windows always takes from its own
# folder. Every other system DLL is loaded on demand from the system folder
# (setup/platform/win32/system_library.h).
set(QVL_KNOWN_DLLS kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 msvcrt shlwapi comdlg32)

# qvl_loads_dlls_from_system_folder(<program>): the program starts in program_entry.cpp, which
# limits the DLL search to the system folder before the C runtime starts, and its link fails
# when it imports a DLL that is not a KnownDLL.
function(qvl_loads_dlls_from_system_folder target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/setup/platform/win32/program_entry.cpp)
    target_link_libraries(${target} PRIVATE qvl_system_libraries)
    get_target_property(windows ${target} WIN32_EXECUTABLE)
    if(windows)
        set(entry QvlWindowsProgramEntry)
    else()
        set(entry QvlConsoleProgramEntry)
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(entry _${entry}) # 32-bit C names carry a leading underscore
    endif()
    target_link_options(${target} PRIVATE -Wl,--entry=${entry})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
                "-DALLOWED=${QVL_KNOWN_DLLS}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckImports.cmake
        VERBATIM)
endfunction()
