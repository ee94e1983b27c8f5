# The programs for the page (cmake/emscripten.cmake): each a module the page
# starts itself (web/terminal.js), whose waits for a key suspend it
# (ASYNCIFY) so that the page runs meanwhile. potcore carries the printout
# library's sheets and text, which the page asks for after a printout.
foreach(prog potcore coilcalc)
  target_link_options(${prog} PRIVATE -sASYNCIFY -sMODULARIZE=1 -sEXPORT_NAME=${prog}Module
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall']")
endforeach()
target_sources(potcore PRIVATE printout/web/report_page.cpp)

# The page in build-web/page/: the two programs, the page's files, xterm.js
# (web/node_modules, from `npm ci` in web/) and DejaVu Sans Mono cut down to
# the characters code page 437 shows (WOFF2, through fonttools). Only the
# regular face: the screen and potcore's report use no other, and a
# browser draws bold or oblique from it where a printout asks.
set(COIL_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(COIL_XTERM_DIR ${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm)
if(NOT EXISTS ${COIL_XTERM_DIR}/lib/xterm.mjs)
  message(FATAL_ERROR "xterm.js missing: run `npm ci` in ${CMAKE_SOURCE_DIR}/web")
endif()
find_program(COIL_PYFTSUBSET pyftsubset REQUIRED)
set(COIL_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "DejaVu fonts (fonts-dejavu-core)")
set(COIL_CP437_UNICODES "U+0020-007E,U+00A0-00FF,U+0192,U+0393,U+0398,U+03A3,U+03A6,U+03A9,\
U+03B1,U+03B4,U+03B5,U+03C0,U+03C3,U+03C4,U+03C6,U+207F,U+2022,U+203C,U+2190-2195,U+21A8,\
U+2219-221F,U+2229,U+2248,U+2261,U+2264,U+2265,U+2302,U+2310,U+2320,U+2321,U+2500-25FF,\
U+263A-263C,U+2640,U+2642,U+2660-266B")
set(COIL_PAGE_FILES)
foreach(style DejaVuSansMono)
  set(out ${COIL_PAGE_DIR}/fonts/${style}.woff2)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COIL_PAGE_DIR}/fonts
    COMMAND ${COIL_PYFTSUBSET} ${COIL_DEJAVU_DIR}/${style}.ttf --unicodes=${COIL_CP437_UNICODES}
      --drop-tables+=FFTM --flavor=woff2 --output-file=${out}
    DEPENDS ${COIL_DEJAVU_DIR}/${style}.ttf VERBATIM)
  list(APPEND COIL_PAGE_FILES ${out})
endforeach()
# The page's licences: the project's, and the fonts' (their copyright file).
set(COIL_DEJAVU_COPYRIGHT /usr/share/doc/fonts-dejavu-core/copyright)
add_custom_command(OUTPUT ${COIL_PAGE_DIR}/fonts/COPYRIGHT.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${COIL_PAGE_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${COIL_DEJAVU_COPYRIGHT} ${COIL_PAGE_DIR}/fonts/COPYRIGHT.txt
  DEPENDS ${COIL_DEJAVU_COPYRIGHT} VERBATIM)
list(APPEND COIL_PAGE_FILES ${COIL_PAGE_DIR}/fonts/COPYRIGHT.txt)
set(COIL_PAGE_SOURCES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/program.html
  ${CMAKE_SOURCE_DIR}/web/style.css ${CMAKE_SOURCE_DIR}/web/terminal.js
  ${COIL_XTERM_DIR}/lib/xterm.mjs ${COIL_XTERM_DIR}/css/xterm.css)
foreach(src ${COIL_PAGE_SOURCES})
  get_filename_component(file ${src} NAME)
  add_custom_command(OUTPUT ${COIL_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${COIL_PAGE_DIR}/${file} DEPENDS ${src} VERBATIM)
  list(APPEND COIL_PAGE_FILES ${COIL_PAGE_DIR}/${file})
endforeach()
foreach(prog potcore coilcalc)
  add_custom_command(OUTPUT ${COIL_PAGE_DIR}/${prog}.js ${COIL_PAGE_DIR}/${prog}.wasm
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${prog}> ${COIL_PAGE_DIR}/${prog}.js
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:${prog}>/${prog}.wasm
      ${COIL_PAGE_DIR}/${prog}.wasm
    DEPENDS ${prog} VERBATIM)
  list(APPEND COIL_PAGE_FILES ${COIL_PAGE_DIR}/${prog}.js ${COIL_PAGE_DIR}/${prog}.wasm)
endforeach()
add_custom_target(page ALL DEPENDS ${COIL_PAGE_FILES})

# The release's page: build-web/coil-tools-VERSION-web.zip, the page's folder
# as it is served, reproducible (tools/page_zip.py); built by `page_zip`,
# which the packaging step runs.
find_program(COIL_PYTHON NAMES python3 REQUIRED)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(COIL_PAGE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE COIL_PAGE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT COIL_PAGE_EPOCH)
    set(COIL_PAGE_EPOCH 315532800)
  endif()
endif()
set(COIL_PAGE_ZIP ${CMAKE_BINARY_DIR}/coil-tools-${PROJECT_VERSION}-web.zip)
add_custom_target(page_zip
  COMMAND ${COIL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/page_zip.py ${COIL_PAGE_DIR} ${COIL_PAGE_ZIP}
    coil-tools-${PROJECT_VERSION}-web ${COIL_PAGE_EPOCH}
  DEPENDS page BYPRODUCTS ${COIL_PAGE_ZIP} VERBATIM)
