# Compiles through ccache when it is installed. The base folder makes the
# cache's keys relative to the source folder, and the build folder stays out of
# them, so two clones of the project on one machine share their hits.
find_program(VANDRELLE_CCACHE ccache)
if(VANDRELLE_CCACHE)
  set(vandrelle_compiler_launcher
    ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${VANDRELLE_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${vandrelle_compiler_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${vandrelle_compiler_launcher})
endif()
