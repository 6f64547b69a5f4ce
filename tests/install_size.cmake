# The stripped game and its drawing library, as installed, against their
# budget; with the room each file has before it takes another 4 KB page.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -DINSTALL_BUILD_TYPE=...
#         -DIS_INSTALL_BUILD=ON|OFF -P install_size.cmake
# installs the build stripped into a scratch prefix and measures games/ and
# lib/zorvantike/ there: this build when it is of the installed kind,
# otherwise a build of its own made beside it with the installed build type.
#   cmake -DPACKAGE_ROOT=... -P install_size.cmake
# measures an unpacked Debian package instead (usr/games, usr/lib/zorvantike).
#
# The budget per machine, measured with the installed build's flags
# (hardened: stack protector, _FORTIFY_SOURCE=3, PIE, full RELRO, bind-now).
# x86-64, 48 KB: 39016 + 9432 = 48448 bytes; the game's code segment is
# 34192 bytes with 792 left before its next page, the library's 7200 with
# 312 left. 32-bit x86, 52 KB: 42368 + 9204 = 51572 bytes; the game's code
# segment is 38596 bytes with 1312 left, the library's 7220 with 600 left.
# The Debian packages' files are a little larger (48912 and 51960 bytes):
# their debug links.
# Every file grows in whole pages: full RELRO ends the read-only part of
# the data on a page boundary, so the code segment can grow only into the
# padding before the data, and one byte more moves the data a page on (the
# report shows that padding per file).
set(ZORVANTIKE_SIZE_BUDGET_x86_64 49152)
set(ZORVANTIKE_SIZE_BUDGET_i386 53248)
set(page 4096)

if(DEFINED PACKAGE_ROOT)
  set(root ${PACKAGE_ROOT}/usr)
  set(cleanup OFF)
else()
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
  set(root ${PREFIX})
  set(cleanup ON)
endif()

# Links count as the file they name, once.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${root}/games/* ${root}/lib/zorvantike/*)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "nothing installed in ${root}/games/ or ${root}/lib/zorvantike/")
endif()

# The budget of the files' machine (ELF e_machine: 62 x86-64, 3 i386).
list(GET files 0 first)
file(READ ${first} machine OFFSET 18 LIMIT 1 HEX)
if(machine STREQUAL "3e")
  set(arch x86_64)
elseif(machine STREQUAL "03")
  set(arch i386)
else()
  message(FATAL_ERROR "no size budget for the machine 0x${machine} of ${first}")
endif()
set(budget ${ZORVANTIKE_SIZE_BUDGET_${arch}})

# Per loadable segment: its bytes in the file, and what it may still grow.
# A segment followed by another has the padding between them (in the file)
# before the next one moves a page on; the last one grows the file byte for
# byte, and the report gives the room left in its last page of memory.
# `crossed` is the least by which some segment is past a page boundary: the
# bytes to save for the file to be a page smaller.
set(total 0)
set(report "")
set(crossed "")
set(crossed_by ${page})
foreach(file ${files})
  if(IS_SYMLINK ${file})
    continue()
  endif()
  file(SIZE ${file} size)
  math(EXPR total "${total} + ${size}")
  file(RELATIVE_PATH name ${root} ${file})
  string(APPEND report "  ${size}\t${name}\n")
  execute_process(COMMAND readelf -lW ${file} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${file}")
  endif()
  string(REGEX MATCHALL "LOAD +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +[RWE ]+ 0x"
         loads "${headers}")
  string(REGEX MATCH "GNU_RELRO +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x[0-9a-f]+ +0x([0-9a-f]+)" _ "${headers}")
  set(relro 0)
  if(CMAKE_MATCH_1)
    math(EXPR relro "0x${CMAKE_MATCH_1}")
  endif()
  list(LENGTH loads count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last})
    list(GET loads ${i} load)
    string(REGEX MATCH "LOAD +(0x[0-9a-f]+) +(0x[0-9a-f]+) +0x[0-9a-f]+ +(0x[0-9a-f]+) +(0x[0-9a-f]+) +([RWE ]+) 0x" _ "${load}")
    math(EXPR offset "${CMAKE_MATCH_1}")
    math(EXPR vaddr "${CMAKE_MATCH_2}")
    math(EXPR filesz "${CMAKE_MATCH_3}")
    math(EXPR memsz "${CMAKE_MATCH_4}")
    string(STRIP "${CMAKE_MATCH_5}" flags)
    string(REPLACE " " "" flags "${flags}")
    if(i LESS last)
      math(EXPR next "${i} + 1")
      list(GET loads ${next} following)
      string(REGEX MATCH "LOAD +(0x[0-9a-f]+)" _ "${following}")
      math(EXPR left "${CMAKE_MATCH_1} - ${offset} - ${filesz}")
      math(EXPR past "${page} - ${left}")
      string(APPEND report "  \t  segment ${i} (${flags}): ${filesz} bytes, ${left} bytes left before the next page"
                           " (${past} past the last page boundary)\n")
      if(past LESS crossed_by)
        set(crossed_by ${past})
        set(crossed "segment ${i} (${flags}) of ${name}")
      endif()
    else()
      math(EXPR left "(${page} - (${vaddr} + ${memsz}) % ${page}) % ${page}")
      set(part "")
      if(relro GREATER 0)
        set(part ", ${relro} of them read-only after relocation")
      endif()
      string(APPEND report "  \t  segment ${i} (${flags}): ${filesz} bytes in the file${part}, ${memsz} in memory,"
                           " ${left} bytes left in its last page\n")
    endif()
  endforeach()
endforeach()
string(APPEND report "  ${total}\ttogether, of a budget of ${budget} bytes (${arch})")
if(cleanup)
  file(REMOVE_RECURSE ${PREFIX})
endif()
if(total GREATER budget)
  math(EXPR over "${total} - ${budget}")
  set(hint "")
  if(crossed)
    set(hint "\n${crossed} crossed a page boundary by ${crossed_by} bytes: that much smaller and its file is a page smaller")
  endif()
  message(FATAL_ERROR "the installed game is ${over} bytes over its budget:\n${report}${hint}")
endif()
message("${report}")
