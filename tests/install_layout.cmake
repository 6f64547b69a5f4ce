# Installs the build into a scratch prefix and checks what a desktop finds
# there: the game in games/, its drawing library beside it, the menu entry
# naming that binary, the icons, the metadata and the manual page, which
# pass their validators.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(id org.zorvantike.Zorvantike)
set(desktop share/applications/${id}.desktop)
set(metainfo share/metainfo/${id}.metainfo.xml)
set(manual share/man/man6/zorvantike.6)
set(icons)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND icons share/icons/hicolor/${size}x${size}/apps/zorvantike.png)
endforeach()
foreach(path games/zorvantike lib/zorvantike/libvexlin.so.1 ${desktop} ${metainfo} ${manual} ${icons})
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ ${PREFIX}/${desktop} entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=${PREFIX}/games/zorvantike" "Icon=zorvantike"
             "Categories=Game;ArcadeGame;")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry lacks \"${line}\"")
  endif()
endforeach()

# The installed game finds its drawing library through its own RPATH.
execute_process(COMMAND ldd ${PREFIX}/games/zorvantike OUTPUT_VARIABLE libraries)
string(FIND "${libraries}" "${PREFIX}/games/../lib/zorvantike/libvexlin.so.1" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game does not load its own drawing library:\n${libraries}")
endif()

# PNG signature, IHDR, width and height as drawn.
foreach(size_hex 16:10 24:18 48:30 64:40)
  string(REPLACE ":" ";" pair ${size_hex})
  list(GET pair 0 size)
  list(GET pair 1 edge)
  file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zorvantike.png header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452000000${edge}000000${edge}$")
    message(FATAL_ERROR "the ${size} x ${size} icon is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()

# Validators a desktop and a software centre trust; their warnings count.
function(validate what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0 OR err MATCHES "." OR out MATCHES "(^|\n)[EW]:|: (warning|error):")
    message(FATAL_ERROR "${what} does not validate (${result}):\n${out}${err}")
  endif()
endfunction()
validate("the menu entry" desktop-file-validate ${PREFIX}/${desktop})
validate("the metainfo" appstreamcli validate --no-net --no-color ${PREFIX}/${metainfo})
validate("the manual page" groff -ww -z -man ${PREFIX}/${manual})
validate("the manual page" man --warnings -l -E UTF-8 -P cat ${PREFIX}/${manual})
file(REMOVE_RECURSE ${PREFIX})
