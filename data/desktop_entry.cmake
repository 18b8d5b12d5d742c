# Run by `cmake --install`: writes the desktop entry for the program installed
# under CMAKE_INSTALL_PREFIX, from VANDRELLE_DESKTOP_ENTRY_TEMPLATE to its
# place in share/applications, VANDRELLE_DESKTOP_ENTRY (both set by the
# install step before).
set(program "${CMAKE_INSTALL_PREFIX}/bin/vandrelle")
# The Exec key takes a plain path as it is and quotes one with spaces or
# other separators; the characters that would need escaping twice over are
# refused, so the entry never starts something else.
if(program MATCHES "[\"`$\\\\%\n]")
  message(FATAL_ERROR "The desktop entry cannot name the program at \"${program}\": "
                      "install under a prefix without \", `, $, \\ or %.")
elseif(program MATCHES "^[A-Za-z0-9_./+-]+$")
  set(VANDRELLE_INSTALLED_PROGRAM "${program}")
else()
  set(VANDRELLE_INSTALLED_PROGRAM "\"${program}\"")
endif()
message(STATUS "Installing: ${VANDRELLE_DESKTOP_ENTRY}")
configure_file("${VANDRELLE_DESKTOP_ENTRY_TEMPLATE}" "${VANDRELLE_DESKTOP_ENTRY}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${VANDRELLE_DESKTOP_ENTRY}")
