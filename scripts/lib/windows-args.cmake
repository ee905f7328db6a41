# Turns the configured build's compile_commands.json into the arguments for
# a syntax-only compile of every file of src/ with a Windows cross compiler.
#   cmake -DBUILD=<build dir> -DSOURCES=<src dir> -DOUT=<folder> -P windows-args.cmake
# For each source file it writes <OUT>/<n>.args: the source path on the first
# line, then one compiler argument a line. Only what the build says about the
# program is kept (definitions, include paths, language standard, warnings);
# Linux code generation flags are dropped, and Qt's Linux qplatformdefs.h is
# swapped for its Windows one.
cmake_minimum_required(VERSION 3.22)

foreach(var BUILD SOURCES OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "windows-args.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(db "${BUILD}/compile_commands.json")
if(NOT EXISTS "${db}")
  message(FATAL_ERROR "${db} is missing: configure the build first")
endif()
file(READ "${db}" json)
string(JSON count LENGTH "${json}")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(written 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON source GET "${json}" ${i} file)
  cmake_path(NORMAL_PATH source)
  if(NOT source MATCHES "^${SOURCES}/.*\\.cpp$")
    continue()
  endif()
  string(JSON command ERROR_VARIABLE no_command GET "${json}" ${i} command)
  if(no_command)
    # Some generators give the arguments as a list instead.
    string(JSON n LENGTH "${json}" ${i} arguments)
    set(args "")
    math(EXPR n_last "${n} - 1")
    foreach(j RANGE ${n_last})
      string(JSON a GET "${json}" ${i} arguments ${j})
      list(APPEND args "${a}")
    endforeach()
  else()
    separate_arguments(args UNIX_COMMAND "${command}")
  endif()

  set(keep "${source}")
  set(take_next FALSE)
  foreach(a IN LISTS args)
    if(take_next)
      string(REPLACE "/mkspecs/linux-g++" "/mkspecs/win32-g++" a "${a}")
      list(APPEND keep "${a}")
      set(take_next FALSE)
    elseif(a MATCHES "^-(isystem|include|iquote|idirafter)$")
      list(APPEND keep "${a}")
      set(take_next TRUE)
    elseif(a MATCHES "^-[DUI]." OR a MATCHES "^-std=" OR a MATCHES "^-W")
      string(REPLACE "/mkspecs/linux-g++" "/mkspecs/win32-g++" a "${a}")
      list(APPEND keep "${a}")
    endif()
  endforeach()

  # One argument a line; a list element may hold ";" only escaped.
  string(REPLACE ";" "\n" text "${keep}")
  file(WRITE "${OUT}/${written}.args" "${text}\n")
  math(EXPR written "${written} + 1")
endforeach()

if(written EQUAL 0)
  message(FATAL_ERROR "compile_commands.json names no file of ${SOURCES}")
endif()
message(STATUS "${written} files of ${SOURCES}")
