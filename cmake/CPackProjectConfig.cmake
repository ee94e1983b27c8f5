# Read by cpack once for each generator it runs (CPACK_GENERATOR names that
# one generator here).

# The date stamp of every file in a package is the time of the last commit,
# so packages made from one commit are identical. A build outside git (an
# unpacked source tarball) takes SOURCE_DATE_EPOCH from the environment.
function(coil_git out)
  set(${out} "" PARENT_SCOPE)
  if(NOT CPACK_COIL_GIT)
    return()
  endif()
  # Only the source tree's own repository counts, not one it was unpacked in.
  execute_process(COMMAND ${CPACK_COIL_GIT} -C ${CPACK_COIL_SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT rc EQUAL 0)
    return()
  endif()
  get_filename_component(top "${top}" REALPATH)
  get_filename_component(src "${CPACK_COIL_SOURCE_DIR}" REALPATH)
  if(NOT top STREQUAL src)
    return()
  endif()
  execute_process(COMMAND ${CPACK_COIL_GIT} -C ${CPACK_COIL_SOURCE_DIR} ${ARGN}
    OUTPUT_VARIABLE output RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} failed")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  coil_git(_epoch log -1 --format=%ct)
  if(_epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${_epoch})
  endif()
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# A source package holds what git tracks: every untracked file and folder
# (build folders, editor files, local notes) joins the ignore list.
if(CPACK_INSTALLED_DIRECTORIES)
  coil_git(_untracked ls-files --others --directory)
  if(_untracked)
    string(REPLACE "\n" ";" _untracked "${_untracked}")
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" _source "${CPACK_COIL_SOURCE_DIR}")
    foreach(path IN LISTS _untracked)
      string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" path "${path}")
      if(path MATCHES "/$")
        list(APPEND CPACK_IGNORE_FILES "^${_source}/${path}")
      else()
        list(APPEND CPACK_IGNORE_FILES "^${_source}/${path}$")
      endif()
    endforeach()
  endif()
endif()
