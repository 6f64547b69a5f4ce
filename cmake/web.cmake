# The browser build: the game compiled to WebAssembly with emscripten,
# drawing through WebGL, on a platform layer of its own in web/ (the SDL 1.2
# calls the game makes, over the page's canvas, events and Web Audio: no
# emscripten SDL). Included by the top CMakeLists.txt when the toolchain is
# emscripten's; it builds the game (no installation) into the site folder,
# site/: zorvantike.js and zorvantike.wasm beside the page web/index.html
# and the icon the icon program writes.
#
# The browser's variants of desktop files are files of their own, chosen
# here: web/display_web.cpp for src/game/display.cpp, web/clock_web.cpp for
# src/base/clock.cpp, src/gfx/vexlin_webgl.cpp for the GL drawing layer.
# The watch for a lost X server (src/game/lost_display.cpp) has no
# counterpart: the browser has no X server.
set(web_sources
  src/base/state.cpp src/base/random.cpp web/clock_web.cpp
  src/gfx/vexlin_webgl.cpp web/sdl_web.cpp web/sdl_audio.cpp web/display_web.cpp)
foreach(folder src/gfx src/sound src/world src/game)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(APPEND web_sources ${folder_sources})
endforeach()
list(REMOVE_ITEM web_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/src/gfx/vexlin_gl.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/gfx/vexlin_record.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/game/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/game/display.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/game/lost_display.cpp)

# emscripten's optimising link runs its JavaScript tools under node, which
# finds their modules through NODE_PATH. The game's script is minified by
# the closure compiler from npm at the version in web/closure (make web
# installs it into the build folder; Debian's is too old for emscripten);
# without it the script is linked unminified, about 4 KB larger gzipped.
set(ZORVANTIKE_CLOSURE ${CMAKE_BINARY_DIR}/closure/node_modules/.bin/google-closure-compiler
  CACHE FILEPATH "The closure compiler the browser build's script is minified with")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
  EM_CLOSURE_COMPILER=${ZORVANTIKE_CLOSURE})
if(EXISTS ${ZORVANTIKE_CLOSURE})
  set(web_closure --closure 1)
else()
  message(WARNING "No closure compiler at ${ZORVANTIKE_CLOSURE} (make web installs it): the script is not minified")
endif()

# Everything but the entry, for the game and for programs that test its
# parts in a JavaScript engine. Small first (-Oz, no exceptions, no run-time
# type information), optimised across files at the link (-flto). The sample
# loops of the synthesizer and resampler run for every sample of every sound
# at start-up and are made for speed, each in its own file: at -Oz they
# would be 0.6 KB smaller gzipped, with the same sound bytes, but the first
# frame would come later (in a browser already running, about 7 ms of its
# 150). Float-to-integer conversions and sign extension as the WebAssembly
# instructions every current browser has, in place of longer sequences.
# The SDL 1.2 headers are emscripten's (-sUSE_SDL=1 at compile time only);
# nothing of its SDL is linked: only its WebGL library and the layer's own
# JavaScript (web/sdl_web.js).
add_library(zv_web STATIC ${web_sources})
target_include_directories(zv_web PUBLIC src ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(zv_web PUBLIC -sUSE_SDL=1 -mnontrapping-fptoint -msign-ext PRIVATE -Oz -flto -fno-exceptions -fno-rtti)
target_link_options(zv_web PUBLIC -flto -mnontrapping-fptoint -msign-ext -sAUTO_JS_LIBRARIES=0 -lGL
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_web.js)
set_property(TARGET zv_web APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_web.js)
set_source_files_properties(src/sound/synth.cpp src/sound/resampler.cpp PROPERTIES COMPILE_OPTIONS "-O2;-fno-lto")

add_executable(zorvantike src/game/main.cpp)
target_link_libraries(zorvantike PRIVATE zv_web)
target_compile_options(zorvantike PRIVATE -Oz -flto -fno-exceptions -fno-rtti)
# The page loads the script itself (the .html output is not used). The
# screen loops block, so they are unwound to the browser once a frame
# (asyncify), along direct calls only: no indirect call lies on the way to
# the flip. No file system, no errno strings, the small allocator, WebGL 1
# only, no GL 1.x emulation and no GL bookkeeping the drawing layer does not
# need (errors, extensions, version strings, temporary buffers); the page
# hands in only the canvas and what to do when loading fails (onAbort); an
# exit ends the program without tearing the page down. The frame's wait of
# the platform layer (web_next_frame) unwinds as the sleep does.
target_link_options(zorvantike PRIVATE -Oz
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_IMPORTS=web_next_frame
  -sENVIRONMENT=web -sFILESYSTEM=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2 -sMALLOC=emmalloc
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sGL_SUPPORT_EXPLICIT_SWAP_CONTROL=0
  -sGL_TRACK_ERRORS=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
  -sGL_POOL_TEMP_BUFFERS=0 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sINCOMING_MODULE_JS_API=canvas,onAbort ${web_closure})

# The site: the folder a web host serves, and nothing else in it -- the
# page, the script, the module and the tab's icon.
set(web_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(zorvantike PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${web_site})
add_custom_command(OUTPUT ${web_site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${web_site}/index.html
  DEPENDS web/index.html VERBATIM)
# The tab's icon is the desktop icon at 32 pixels (the ship picture): the
# desktop's icon program, built here for node, writes it at build time.
add_executable(zorvantike-icon-node tools/icon/main.cpp tools/icon/deflate.cpp tools/png/png_writer.cpp)
target_include_directories(zorvantike-icon-node PRIVATE tools/png)
target_compile_options(zorvantike-icon-node PRIVATE -O2 -fno-exceptions -fno-rtti)
target_link_libraries(zorvantike-icon-node PRIVATE zv_web)
target_link_options(zorvantike-icon-node PRIVATE -O2 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(zorvantike-icon-node PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
find_program(NODE_PROGRAM NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${web_site}/icon.png
  COMMAND ${NODE_PROGRAM} --no-experimental-fetch $<TARGET_FILE:zorvantike-icon-node> ${web_site}/icon.png 32
  DEPENDS zorvantike-icon-node VERBATIM)
add_custom_target(web_site ALL DEPENDS ${web_site}/index.html ${web_site}/icon.png)

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/web/CMakeLists.txt)
  add_subdirectory(tests/web)
endif()
