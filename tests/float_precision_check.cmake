# The compiler refuses x87 arithmetic and accepts SSE2 and the native flags:
#   cmake -DCOMPILER=... -DSOURCE_DIR=... -P float_precision_check.cmake
cmake_minimum_required(VERSION 3.25)
# A row: the flags, then whether the header must compile.
set(rows "-m32|NO" "-m32 -msse2|NO" "-m32 -msse2 -mfpmath=sse|YES" "|YES")
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 flags)
  list(GET fields 1 expected)
  separate_arguments(flag_list UNIX_COMMAND "${flags}")
  execute_process(
    COMMAND ${COMPILER} ${flag_list} -std=c++17 -fsyntax-only -I${SOURCE_DIR}/src -x c++ -
    INPUT_FILE ${SOURCE_DIR}/src/base/float_precision.h
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(expected AND NOT status EQUAL 0)
    message(FATAL_ERROR "flags '${flags}' were refused:\n${errors}")
  endif()
  if(NOT expected AND status EQUAL 0)
    message(FATAL_ERROR "flags '${flags}' were accepted: an x87 build would compile")
  endif()
  if(NOT expected AND NOT errors MATCHES "-msse2 -mfpmath=sse")
    message(FATAL_ERROR "flags '${flags}' were refused without naming the flags to use:\n${errors}")
  endif()
endforeach()
