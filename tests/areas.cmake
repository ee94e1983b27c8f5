# An area's test binary links the library its tests are about: console by
# its name, printout with its PDF part, the Windows smoke the console (for
# its test helpers' headers), a program's area its program library.
function(coil_link_area_library target area)
  if(area STREQUAL "console")
    target_link_libraries(${target} PRIVATE console)
  elseif(area STREQUAL "printout")
    target_link_libraries(${target} PRIVATE printout_pdf)
  elseif(area STREQUAL "windows")
    target_link_libraries(${target} PRIVATE console)
  else()
    target_link_libraries(${target} PRIVATE ${area}_lib)
  endif()
endfunction()
