# Shared helpers for every target of the project.

include(${CMAKE_CURRENT_LIST_DIR}/CompilerCache.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DllLoading.cmake)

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

# qvl_add_test(<name> SOURCES ... [LIBS ...] [SHARDS <n>])
# Host: each test case becomes a CTest test (with QVL_ONE_TEST_PER_PROGRAM, each program
# is one). Windows: one CTest test per program, or per shard of it (GoogleTest's sharding),
# run through the Wine emulator. Each has a Wine prefix and an X display of its own
# (tests/wine/run.sh), so they run side by side.
function(qvl_add_test name)
    cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    qvl_warnings(${name})
    # The code under test is built as it ships; the test code itself is not optimised, which
    # halves its compile time (GoogleTest's macros make large functions).
    target_compile_options(${name} PRIVATE -O0)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    if(CMAKE_CROSSCOMPILING)
        if(CMAKE_SIZEOF_VOID_P EQUAL 8)
            if(NOT T_SHARDS)
                set(T_SHARDS 1)
            endif()
            math(EXPR last "${T_SHARDS} - 1")
            foreach(shard RANGE ${last})
                set(test ${name})
                if(T_SHARDS GREATER 1)
                    math(EXPR number "${shard} + 1")
                    set(test ${name}_${number}_of_${T_SHARDS})
                endif()
                add_test(NAME ${test} COMMAND ${name})
                # A bound against a hang, not a speed check: the end-to-end program drives
                # dozens of installs through their windows.
                set_tests_properties(${test} PROPERTIES TIMEOUT 1200 ENVIRONMENT
                    "QVL_WINE_SLOT=${test};QVL_PRIVATE_XVFB=1;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
                if(T_SHARDS GREATER 1)
                    set_tests_properties(${test} PROPERTIES COST 100) # the long ones start first
                endif()
            endforeach()
        endif()
    elseif(QVL_ONE_TEST_PER_PROGRAM)
        # Sanitized programs start slowly: one process runs all of a program's cases.
        add_test(NAME ${name} COMMAND ${name})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
