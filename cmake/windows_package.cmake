# The Windows build's installation and package: a ZIP with the three
# programs, the font the Windows printer draws with (and its licence),
# README.txt (the README's Windows section, with CR LF line ends, as
# Windows editors expect) and the licence.
set(COIL_README_TXT ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${COIL_README_TXT}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/README.md -DOUT=${COIL_README_TXT}
    -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/windows_readme.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/windows_readme.cmake)
add_custom_target(readme_txt ALL DEPENDS ${COIL_README_TXT})

# DejaVu Sans Mono, the PDF page's font, from Debian's fonts-dejavu-core;
# the programs load it for themselves from their own folder.
find_file(COIL_MONO_FONT DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(COIL_MONO_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-dejavu-core REQUIRED
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# Beside the programs in the build folder too, so that they print from there.
configure_file(${COIL_MONO_FONT} ${CMAKE_BINARY_DIR}/DejaVuSansMono.ttf COPYONLY)

install(TARGETS potcore coilcalc coilprint RUNTIME DESTINATION .)
install(FILES ${COIL_README_TXT} ${CMAKE_SOURCE_DIR}/LICENSE ${COIL_MONO_FONT} DESTINATION .)
install(FILES ${COIL_MONO_FONT_LICENCE} DESTINATION . RENAME DejaVuSansMono-LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME coil-tools)
set(CPACK_PACKAGE_VENDOR "coil-tools")
set(CPACK_PACKAGE_FILE_NAME coil-tools-${PROJECT_VERSION}-windows-x86_64)
include(CPack)
