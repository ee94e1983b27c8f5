# Run by cpack on the staging folder, before the package is made from it.
# Folders made by the install get their mode from mkdir and so from the
# builder's umask; in the package every folder is 0755, whoever builds it.
file(GLOB_RECURSE _entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(_folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(entry IN LISTS _entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND _folders "${entry}")
  endif()
endforeach()
file(CHMOD ${_folders} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
