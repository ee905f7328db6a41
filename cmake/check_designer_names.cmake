# Checks that the widgets floor does not use the form's designer names:
#   cmake -DSOURCE_DIR=<the project folder> -P cmake/check_designer_names.cmake
#
# The designer names (Edit2, CheckBox22, BitBtn1, ...) are the object names of
# the widgets of src/app/tmainform.ui. They belong to the app floor: the form,
# its handlers and the tabs' control lists in app/tabcontrols.cpp, which hand
# each tab its controls under names of its own. Below it they appear only in
# the two tables keyed by them, the captions the language files are keyed by
# (widgets/captions.cpp) and the link labels' targets (widgets/links.cpp).
# A designer name that is also the name of a class of the widgets floor (the
# pages MainTab and LuaTab are run by the classes of those names) is taken to
# be the class. Comments count: they should name a control by what it shows.
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(tables captions.cpp links.cpp)

file(READ "${SOURCE_DIR}/src/app/tmainform.ui" form)
string(REGEX MATCHALL "<widget class=\"[^\"]+\" name=\"[A-Za-z_][A-Za-z0-9_]*\"" widgets "${form}")
set(names "")
foreach(widget IN LISTS widgets)
  string(REGEX REPLACE ".* name=\"([^\"]+)\"" "\\1" name "${widget}")
  list(APPEND names "${name}")
endforeach()
list(LENGTH names count)
if(count LESS 100)
  # A change of the form's layout that this reading no longer understands
  # would otherwise pass every file.
  message(FATAL_ERROR "src/app/tmainform.ui: read only ${count} object names")
endif()

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/widgets/*.cpp" "${SOURCE_DIR}/src/widgets/*.h")

set(classes "")
foreach(file IN LISTS sources)
  file(STRINGS "${file}" lines REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z_]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\2" class "${line}")
    list(APPEND classes "${class}")
  endforeach()
endforeach()
list(REMOVE_ITEM names ${classes})

set(failures "")
foreach(file IN LISTS sources)
  get_filename_component(leaf "${file}" NAME)
  if(leaf IN_LIST tables)
    continue()
  endif()
  file(READ "${file}" text)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
  list(REMOVE_DUPLICATES words)
  set(found "")
  foreach(word IN LISTS words)
    if(word IN_LIST names)
      list(APPEND found "${word}")
    endif()
  endforeach()
  if(found)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    list(JOIN found ", " found)
    list(APPEND failures "${shown}: ${found}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Designer names in the widgets floor (name the controls in app/tabcontrols.cpp):\n  ${text}")
endif()
message(STATUS "The widgets floor uses no designer names outside its caption and link tables.")
