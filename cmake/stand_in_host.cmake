# Helpers for running the host against a stand-in application library, used by
# the tests and the benchmarks.

# A stand-in application library (test-only) in `directory`/lib, where the
# embedding looks for the application library beside an executable.
function(vandrelle_add_stand_in_app target directory)
  add_library(${target} SHARED ${PROJECT_SOURCE_DIR}/tests/support/stand_in_app.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE PkgConfig::GTK)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME vandrelle_app LIBRARY_OUTPUT_DIRECTORY ${directory}/lib)
endfunction()

# A copy of the host program in `directory` (a copy, not a link: the embedding
# finds lib/ from the resolved executable), built by `target`.
function(vandrelle_copy_host target directory)
  add_custom_command(OUTPUT ${directory}/vandrelle
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vandrelle> ${directory}/vandrelle
    DEPENDS vandrelle)
  add_custom_target(${target} DEPENDS ${directory}/vandrelle)
endfunction()
