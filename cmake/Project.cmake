# Shared helpers for every target of the project.

# A compiler cache that a clone in another folder still hits: paths under the clone's root
# are hashed relative to it, and the cache lives in the user's cache folder.
find_program(QVL_CCACHE ccache)
if(QVL_CCACHE AND NOT DEFINED ENV{QVL_NO_CCACHE})
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QVL_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Warnings are errors in all three builds.
function(qvl_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# GoogleTest: the host uses the system's build; the Windows builds compile the
# sources Debian ships in /usr/src/googletest with the cross compiler.
if(WIN32)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# Windows programs run under wine64 with a prefix of this build's own.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(QVL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_SOURCE_DIR}/tests/wine/run.sh ${QVL_WINE_PREFIX})
endif()

# qvl_add_test(<name> SOURCES ... [LIBS ...] [SERIAL])
# Host: each test case becomes a CTest test (with QVL_ONE_TEST_PER_PROGRAM, each program
# is one). Windows: one CTest test per program,
# run through the Wine emulator (SERIAL for tests that own the display).
function(qvl_add_test name)
    cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    qvl_warnings(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
        if(CMAKE_SIZEOF_VOID_P EQUAL 8)
            add_test(NAME ${name} COMMAND ${name})
            # One program runs every Wine case of its kind (the end-to-end one drives dozens
            # of installs through their windows): a bound against a hang, not a speed check.
            set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
            if(T_SERIAL)
                set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
            endif()
        endif()
    elseif(QVL_ONE_TEST_PER_PROGRAM)
        # Sanitized programs start slowly: one process runs all of a program's cases.
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
