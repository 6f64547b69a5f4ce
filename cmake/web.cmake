# The browser build: the game compiled to WebAssembly with emscripten's
# built-in SDL 1, drawing through WebGL. Included by the top CMakeLists.txt
# when the toolchain is emscripten's; it builds the game alone (no tests,
# tools or installation) into zorvantike.js and zorvantike.wasm beside the
# page web/index.html.
set(web_sources
  src/base/state.cpp src/base/clock.cpp src/base/random.cpp
  src/gfx/vexlin_webgl.cpp)
foreach(folder src/gfx src/sound src/world src/game)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(APPEND web_sources ${folder_sources})
endforeach()
list(REMOVE_ITEM web_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/src/gfx/vexlin_gl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/gfx/vexlin_record.cpp)
list(APPEND web_sources web/sdl_audio.cpp)
list(REMOVE_DUPLICATES web_sources)

# emscripten's optimising link runs its JavaScript tools under node, which
# finds their modules through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

add_executable(zorvantike ${web_sources})
target_include_directories(zorvantike PRIVATE src ${CMAKE_CURRENT_SOURCE_DIR})
# Small and fast both: the synthesizer renders every sound at start-up.
set(web_optimisation -O2)
target_compile_options(zorvantike PRIVATE ${web_optimisation} -sUSE_SDL=1
  -fno-exceptions -fno-rtti)
# The page loads the script itself (the .html output is not used); the
# screen loops block, so they are unwound to the browser once a frame; no
# file system, no threads, WebGL 1 only, no GL 1.x emulation; an exit ends
# the program without tearing the page down.
target_link_options(zorvantike PRIVATE ${web_optimisation} -sUSE_SDL=1
  -sASYNCIFY -sENVIRONMENT=web -sFILESYSTEM=0
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sGL_SUPPORT_EXPLICIT_SWAP_CONTROL=0
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sINCOMING_MODULE_JS_API=canvas,print,printErr,onExit,onAbort)
set_target_properties(zorvantike PROPERTIES SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The page beside the script.
add_custom_command(TARGET zorvantike POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
