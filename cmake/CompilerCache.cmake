# A compiler cache that a clone in another folder still hits: paths under the clone's root
# are hashed relative to it, and the cache lives in the user's cache folder (ccache's own
# default). QVL_NO_CCACHE in the environment turns it off.
get_filename_component(QVL_CACHE_BASE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
find_program(QVL_CCACHE ccache)
if(QVL_CCACHE AND NOT DEFINED ENV{QVL_NO_CCACHE})
    set(qvl_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${QVL_CACHE_BASE} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${QVL_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${qvl_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${qvl_launcher})
endif()
