# What only one kind of system has lives in files of its own, as in Qt:
# name_win.cpp is built on Windows, name_unix.cpp everywhere else.
#   ocm_platform_sources(<list variable>)
# drops the other system's files from the list.
function(ocm_platform_sources list)
  if(WIN32)
    list(FILTER ${list} EXCLUDE REGEX "_unix\\.cpp$")
  else()
    list(FILTER ${list} EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()
