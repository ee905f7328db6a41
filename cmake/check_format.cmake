# Checks that the C++ sources are formatted as .clang-format says:
#   cmake -DSOURCE_DIR=<the project folder> -DCLANG_FORMAT=<clang-format> -P cmake/check_format.cmake
# Fails with clang-format's own findings (file, line, what it would change).
# To format the tree:  clang-format-14 -i $(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*' 'fuzz/*.cpp')
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<folder> -DCLANG_FORMAT=<program> -P check_format.cmake")
endif()

set(patterns)
foreach(folder src tests bench fuzz)
  list(APPEND patterns ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE sources ${patterns})
# fuzz/corpus holds inputs, not sources.
list(FILTER sources EXCLUDE REGEX "/fuzz/corpus/")
list(LENGTH sources count)

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-format would change the files above (${CLANG_FORMAT} -i <file> formats one)")
endif()
message(STATUS "${count} files formatted as .clang-format says")
