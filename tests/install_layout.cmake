# Installs the build into a scratch prefix and checks what a desktop finds
# there: the game in games/, its drawing library beside it, the menu entry
# naming that binary, and the icons.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path games/zorvantike lib/zorvantike/libvexlin.so.1 share/applications/zorvantike.desktop
             share/icons/hicolor/32x32/apps/zorvantike.png share/icons/hicolor/256x256/apps/zorvantike.png)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ ${PREFIX}/share/applications/zorvantike.desktop entry)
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

file(READ ${PREFIX}/share/icons/hicolor/64x64/apps/zorvantike.png header LIMIT 24 HEX)
# PNG signature, IHDR, 64 x 64
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000040")
  message(FATAL_ERROR "the 64 x 64 icon is not a 64 x 64 PNG: ${header}")
endif()
file(REMOVE_RECURSE ${PREFIX})
