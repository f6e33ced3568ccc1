# Compiles through ccache when it is installed, so that a second build, in
# this clone or in another one, reuses what the first compiled. Paths under
# the source folder are hashed relative to it (CCACHE_BASEDIR) and the
# compiler's working folder is left out of the keys (CCACHE_NOHASHDIR): only
# the debug information of an object may then name the clone that compiled
# it first (the Windows build maps those names away: see CMakeLists.txt).
#
# A launcher given from outside, on the command line or in the environment
# variable CMAKE_CXX_COMPILER_LAUNCHER, is kept as it is: scripts/package
# gives the Debian package build plain ccache, since rewritten paths would
# slip past dpkg-buildpackage's path mapping and change the package.
# -DQUILLOW_CCACHE=OFF compiles without ccache.
option(QUILLOW_CCACHE "Compile through ccache when it is installed" ON)
if(QUILLOW_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QUILLOW_CCACHE_PROGRAM ccache)
  if(QUILLOW_CCACHE_PROGRAM)
    # Debian 12's ccache (4.7) reads these settings from the environment
    # only; env starts in a fraction of the time `cmake -E env` takes.
    find_program(QUILLOW_ENV_PROGRAM env)
    if(NOT QUILLOW_ENV_PROGRAM)
      set(QUILLOW_ENV_PROGRAM ${CMAKE_COMMAND} -E env)
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${QUILLOW_ENV_PROGRAM} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true ${QUILLOW_CCACHE_PROGRAM})
  endif()
endif()
