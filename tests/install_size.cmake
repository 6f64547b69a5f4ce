# Installs the game stripped into a scratch prefix and fails when what lands
# in games/ and lib/zorvantike/ together is larger than the budget. It
# measures the build that is installed: this build when it is of that kind,
# otherwise a build of its own made beside it with the installed build type.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBUDGET=bytes -DSOURCE_DIR=...
#         -DINSTALL_BUILD_TYPE=... -DIS_INSTALL_BUILD=ON|OFF -P install_size.cmake
set(build ${BUILD_DIR})
if(NOT IS_INSTALL_BUILD)
  set(build ${BUILD_DIR}/install-size-build)
  message(STATUS "this build is not the installed kind: measuring a ${INSTALL_BUILD_TYPE} build in ${build}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build}
                          -DCMAKE_BUILD_TYPE=${INSTALL_BUILD_TYPE} -DZORVANTIKE_TESTS=OFF
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result OUTPUT_QUIET)
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed kind of build failed: ${result}")
  endif()
endif()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install --strip failed: ${result}")
endif()

# Links count as the file they name, once.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${PREFIX}/games/* ${PREFIX}/lib/zorvantike/*)
list(SORT files)
set(total 0)
set(report "")
foreach(file ${files})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(SIZE ${file} size)
  math(EXPR total "${total} + ${size}")
  file(RELATIVE_PATH name ${PREFIX} ${file})
  string(APPEND report "  ${size}\t${name}\n")
endforeach()
if(NOT files)
  message(FATAL_ERROR "nothing installed in games/ or lib/zorvantike/")
endif()
string(APPEND report "  ${total}\ttogether, of a budget of ${BUDGET} bytes")
file(REMOVE_RECURSE ${PREFIX})
if(total GREATER BUDGET)
  math(EXPR over "${total} - ${BUDGET}")
  message(FATAL_ERROR "the installed game is ${over} bytes over its budget:\n${report}")
endif()
message("${report}")
