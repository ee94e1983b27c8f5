# The Windows build's installation and package: a ZIP with both programs,
# README.txt (the README with CR LF line ends, as Windows editors expect)
# and the licence.
set(COIL_README_TXT ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${COIL_README_TXT}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/README.md -DOUT=${COIL_README_TXT}
    -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake)
add_custom_target(readme_txt ALL DEPENDS ${COIL_README_TXT})

install(TARGETS potcore coilcalc RUNTIME DESTINATION .)
install(FILES ${COIL_README_TXT} ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME coil-tools)
set(CPACK_PACKAGE_VENDOR "coil-tools")
set(CPACK_PACKAGE_FILE_NAME coil-tools-${PROJECT_VERSION}-windows-x86_64)
include(CPack)
