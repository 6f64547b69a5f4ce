// What the browser's platform layer (sdl_web.cpp, sdl_web.js) offers beside
// the SDL 1.2 calls it implements, for the browser's display alone.
#pragma once

// True once after the page's WebGL context came back from a loss: what the
// drawing layer had made in it is gone and has to be made again.
bool WebContextRenewed();
