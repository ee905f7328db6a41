# Checks that the floors include only downwards:
#   cmake -DSOURCE_DIR=<the project folder> -P cmake/check_includes.cmake
#
# The floors, lowest first: files, model, update, widgets, app. A floor may
# include its own headers and those of the floors it is built on:
#   files    files
#   model    files
#   update   files
#   widgets  files, model, update
#   app      every floor
# src/<floor>/ belongs to its floor, and so does tests/<floor>/. A file of
# tests/support belongs to the floor of the support library that builds it
# (tests/CMakeLists.txt), a tool of tests/support/tools to the floor of what it
# links, and fuzz/ to the file layer; including "support/x.h" is including a
# header of that floor. ui_*.h is made from the window's form, a header of app.
# Two folders that include each other fail as well, whatever their floors.
#
# The file floor is built in rooms, its folders, lowest first: its root
# (errors, fault points, timing), system (what is asked of the system and of
# processes rather than of files), io, text, undo, formats, install. A file of
# src/files may include its own room's headers and those of the rooms below:
#   root     root
#   system   root, system
#   io       root, system, io
#   text     root, io, text
#   undo     root, io, undo
#   formats  root, io, text, formats
#   install  every room (where the simulator's files are: its VirtualStore)
# A folder of src/files that the table does not name fails. The tests of a
# room (tests/files/<room>) may drive the rooms above it as well, as the
# floors above do.
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(floors files model update widgets app)
set(allowed_files files)
set(allowed_model files model)
set(allowed_update files update)
set(allowed_widgets files model update widgets)
set(allowed_app files model update widgets app)

set(rooms root system io text undo formats install)
set(room_allowed_root root)
set(room_allowed_system root system)
set(room_allowed_io root system io)
set(room_allowed_text root io text)
set(room_allowed_undo root io undo)
set(room_allowed_formats root io text formats)
set(room_allowed_install root system io text undo formats install)

# The floor a library of the build stands for: ocm_<floor> or ocm_support_<floor>.
function(floor_of_library library out)
  string(REGEX REPLACE "^ocm_(support_)?" "" floor "${library}")
  if(NOT floor IN_LIST floors)
    set(floor "")
  endif()
  set(${out} "${floor}" PARENT_SCOPE)
endfunction()

# tests/support: each file's floor, read from the ocm_support() calls and the
# tools' add_executable() and target_link_libraries().
file(READ "${SOURCE_DIR}/tests/CMakeLists.txt" tests_cmake)
string(REGEX MATCHALL "ocm_support\\([a-z]+[ \t\r\n]+SOURCES[^)]*\\)" support_calls "${tests_cmake}")
foreach(call IN LISTS support_calls)
  string(REGEX MATCH "^ocm_support\\(([a-z]+)" _ "${call}")
  set(floor "${CMAKE_MATCH_1}")
  string(REGEX MATCH "SOURCES([^)]*)LINKS" _ "${call}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" sources "${CMAKE_MATCH_1}")
  foreach(source IN LISTS sources)
    if(source)
      set(support_floor_${source} ${floor})
    endif()
  endforeach()
endforeach()
string(REGEX MATCHALL "add_executable\\([^ ]+ [^)]*support/tools/[a-z_]+\\.cpp\\)" tool_calls "${tests_cmake}")
foreach(call IN LISTS tool_calls)
  string(REGEX MATCH "^add_executable\\(([^ ]+) .*support/tools/([a-z_]+\\.cpp)\\)" _ "${call}")
  set(target "${CMAKE_MATCH_1}")
  set(source "${CMAKE_MATCH_2}")
  string(REGEX MATCH "target_link_libraries\\(${target} PRIVATE ([a-z_]+)\\)" _ "${tests_cmake}")
  floor_of_library("${CMAKE_MATCH_1}" floor)
  if(floor)
    set(support_floor_tools/${source} ${floor})
  endif()
endforeach()

set(failures "")
set(edges "")

# Checks every #include "..." of `file`, which lies in `folder` (for the
# check of folders that include each other) and belongs to `floor`.
function(check_file file folder floor)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  # The room of a file of src/files: the folder it lies in below src/files.
  set(room "")
  if(shown MATCHES "^src/files/(.+)/[^/]+$")
    set(room "${CMAKE_MATCH_1}")
  elseif(shown MATCHES "^src/files/[^/]+$")
    set(room root)
  endif()
  if(room AND NOT room IN_LIST rooms)
    list(APPEND failures "${shown}: lies in src/files/${room}, a room the table of rooms does not name")
    set(room "")
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    set(target_floor "")
    set(target_folder "")
    if(header MATCHES "^support/(.+)$")
      set(name "${CMAKE_MATCH_1}")
      set(target_folder "tests/support")
      if(DEFINED support_floor_${name})
        set(target_floor "${support_floor_${name}}")
      else()
        list(APPEND failures "${shown}: includes ${header}, which no support library of tests/CMakeLists.txt builds")
        continue()
      endif()
    elseif(header MATCHES "^([a-z]+)/")
      set(target_floor "${CMAKE_MATCH_1}")
      set(target_folder "src/${target_floor}")
      if(NOT target_floor IN_LIST floors)
        continue()   # a folder of a library, not one of ours
      endif()
    elseif(header MATCHES "^ui_.*\\.h$")
      set(target_floor app)
      set(target_folder "src/app")
    else()
      continue()     # beside the file: its own folder, or a generated .moc
    endif()
    if(NOT target_floor IN_LIST allowed_${floor})
      list(APPEND failures "${shown}: the ${floor} floor includes ${header} of the ${target_floor} floor")
    elseif(room AND target_floor STREQUAL "files")
      set(target_room root)
      if(header MATCHES "^files/(.+)/[^/]+$")
        set(target_room "${CMAKE_MATCH_1}")
      endif()
      if(NOT target_room IN_LIST room_allowed_${room})
        list(APPEND failures "${shown}: the ${room} room includes ${header} of the ${target_room} room")
      endif()
    endif()
    if(NOT target_folder STREQUAL folder)
      list(APPEND edges "${folder}>${target_folder}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
  set(edges "${edges}" PARENT_SCOPE)
endfunction()

# Recursive: the rooms of a floor are folders of it.
foreach(floor IN LISTS floors)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${floor}/*.cpp" "${SOURCE_DIR}/src/${floor}/*.h")
  foreach(file IN LISTS sources)
    check_file("${file}" "src/${floor}" ${floor})
  endforeach()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/tests/${floor}/*.cpp" "${SOURCE_DIR}/tests/${floor}/*.h")
  foreach(file IN LISTS sources)
    check_file("${file}" "tests/${floor}" ${floor})
  endforeach()
endforeach()

file(GLOB_RECURSE support_sources RELATIVE "${SOURCE_DIR}/tests/support"
  "${SOURCE_DIR}/tests/support/*.cpp" "${SOURCE_DIR}/tests/support/*.h")
foreach(name IN LISTS support_sources)
  if(DEFINED support_floor_${name})
    check_file("${SOURCE_DIR}/tests/support/${name}" "tests/support" ${support_floor_${name}})
  else()
    list(APPEND failures "tests/support/${name}: built by no support library, so it belongs to no floor")
  endif()
endforeach()

file(GLOB sources "${SOURCE_DIR}/fuzz/*.cpp")
foreach(file IN LISTS sources)
  check_file("${file}" "fuzz" files)
endforeach()

# Folders that include each other.
list(REMOVE_DUPLICATES edges)
foreach(edge IN LISTS edges)
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if("${to}>${from}" IN_LIST edges AND from STRLESS to)
    list(APPEND failures "${from} and ${to} include each other")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the floors:\n  ${text}")
endif()
message(STATUS "Includes follow the floors.")
