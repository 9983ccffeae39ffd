# Compiles through ccache when it is installed. The base folder makes cached
# objects reusable from any checkout of the sources (CI builds in a fresh clone),
# and JUCE's use of __DATE__/__TIME__ would otherwise defeat the cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(_ccache_launcher
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
        CCACHE_NOHASHDIR=1
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
endif()
