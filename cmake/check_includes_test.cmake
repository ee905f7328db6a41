# Checks that check_includes.cmake still finds what it is there to find, in
# the floors' subfolders as well: each case adds one include to a copy of the
# tree and expects the check to fail with its finding.
#   cmake -DSOURCE_DIR=<the project folder> -DWORK_DIR=<an empty folder> -P cmake/check_includes_test.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<folder> -DWORK_DIR=<folder> -P check_includes_test.cmake")
endif()

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(MAKE_DIRECTORY "${tree}")
file(COPY "${SOURCE_DIR}/src" "${SOURCE_DIR}/tests" "${SOURCE_DIR}/fuzz" DESTINATION "${tree}"
  FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "CMakeLists.txt")

# file|included header|what the check must say
set(cases
  "src/files/io/fileio.cpp|widgets/maintab.h|the files floor includes widgets/maintab.h"
  "tests/files/io/tst_fileio.cpp|model/objects.h|the files floor includes model/objects.h"
  "src/files/errors.cpp|files/io/fileio.h|the root room includes files/io/fileio.h of the io room"
  "src/files/system/wine_win.cpp|files/io/fileio.h|the system room includes files/io/fileio.h of the io room"
  "src/files/io/filestate.cpp|files/undo/changeset.h|the io room includes files/undo/changeset.h"
  "src/files/text/encoding.cpp|files/formats/settingsfile.h|the text room includes files/formats/settingsfile.h"
  "src/files/undo/changeset.cpp|files/text/linelist.h|the undo room includes files/text/linelist.h"
  "src/files/formats/languagefile.cpp|files/undo/snapshots.h|the formats room includes files/undo/snapshots.h"
  "src/files/extra/new.h|files/errors.h|lies in src/files/extra, a room the table of rooms does not name")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  set(path "${tree}/${file}")
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  file(WRITE "${path}" "${old}#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    list(APPEND failures "${file} including ${header}: the check passed")
  elseif(NOT output MATCHES "${file}: ${expected}")
    list(APPEND failures "${file} including ${header}: the check did not say \"${expected}\":\n${output}")
  endif()
  if(old STREQUAL "")
    file(REMOVE "${path}")
  else()
    file(WRITE "${path}" "${old}")
  endif()
endforeach()

# The copy as it stands passes, so each failure above came from its case.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  list(APPEND failures "the unchanged copy fails:\n${output}")
endif()
file(REMOVE_RECURSE "${tree}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The include check misses:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "The include check finds all ${count} wrong includes.")
