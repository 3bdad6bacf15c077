# What keeps a whole build with its tests cheap enough for a two-core machine. None of it changes
# what is built: a faster linker, lighter debug information, and a compiler cache where one is installed.

# lld links the seventy-odd programs (each pulls Qt and most static libraries) several times
# faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ALLOTRACE_HAVE_LLD)
if(ALLOTRACE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug information was about half the compile time of a source. "full" is what the build type
# gives, compressed to keep a build with all its tests to a few gigabytes of disk; "lines" (line
# tables) is all a sanitiser needs to symbolise its reports; "none" suits a build that is only tested.
set(ALLOTRACE_DEBUG_INFO full CACHE STRING "debug information: full, lines or none")
set_property(CACHE ALLOTRACE_DEBUG_INFO PROPERTY STRINGS full lines none)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  if(ALLOTRACE_DEBUG_INFO STREQUAL "full")
    add_compile_options(-gz)
    add_link_options(-gz)
  elseif(ALLOTRACE_DEBUG_INFO STREQUAL "lines")
    add_compile_options(-g1)
  elseif(ALLOTRACE_DEBUG_INFO STREQUAL "none")
    add_compile_options(-g0)
  else()
    message(FATAL_ERROR "ALLOTRACE_DEBUG_INFO must be full, lines or none, not ${ALLOTRACE_DEBUG_INFO}")
  endif()
endif()

# A compiler cache, when one is installed, keyed outside the clone: a machine that builds twice
# (both passes of the test script, or a second clone) compiles each unchanged source once.
# Paths under the source tree are hashed relative to it, so another clone of the same commit hits.
option(ALLOTRACE_CCACHE "compile through ccache when it is installed" ON)
find_program(ALLOTRACE_CCACHE_PROGRAM ccache)
if(ALLOTRACE_CCACHE AND ALLOTRACE_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The precompiled headers are only cacheable with these sloppinesses.
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_NOHASHDIR=1 ${ALLOTRACE_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
