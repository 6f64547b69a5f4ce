// The SDL 1.2 calls the game makes, for the browser build, over the page's
// own interfaces (sdl_web.js): the canvas and its WebGL context, the event
// queue fed by the page's key and mouse listeners, the swap that hands the
// frame to the browser, and an audio device on Web Audio. The mixing and
// format conversion are in sdl_audio.cpp.
//
// Everything runs on the page's one thread. The program gives control back
// to the browser only at the swap and at a sleep; the listeners and the
// audio callback run then, never in the middle of a frame, so the audio
// lock has nothing to exclude.
#include "web/sdl_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

extern "C" {
// sdl_web.js
int web_open_canvas();
void web_next_frame(int events_waiting);
int web_context_renewed();
void web_end();
int web_open_audio(int rate, int channels, int frames, Uint8 *buffer);
void web_play_audio(int playing);
void web_close_audio();
}

namespace {

// As large as SDL 1.2's queue on the desktop: 128 places, one always
// free, so 127 events wait at most. When it is full, the oldest event
// makes room: SDL drops the new one instead, but a page can get a flood of
// events far faster than the game takes them (2 000 key pairs from the
// browser's driver in about 130 ms), and the key pressed after a flood,
// Escape say, is the one that counts.
constexpr int QueuePlaces = 128;
SDL_Event Queue[QueuePlaces];
int QueueHead = 0;  // the next event to take
int QueueTail = 0;  // where the next event goes

Uint32 Started = 0;  // the SDL_INIT_ flags started
SDL_Surface Screen;

// Key repeat: the last key pressed repeats while it is held, once a frame
// after the delay (SDL 1.2's repeat, with the game's 2 ms interval, comes
// to once a frame too), and only into an empty queue: a repeat never waits
// behind other events, so holding a key builds no backlog.
int RepeatDelay = 0;      // ms; 0: keys do not repeat
SDL_Keycode HeldKey = 0;  // 0: none held
double HeldSince = 0;

int32_t MouseX = 0, MouseY = 0;
// The buttons pressed on the canvas since the page loaded. A release comes
// only after a press seen here, as an X window gets a button's release only
// after its press: the release of the click that reloaded the page, say,
// reaches the new page but is not the new game's.
Uint32 ButtonsDown = 0;

SDL_AudioSpec Audio;  // the device's format and callback; no callback: closed
Uint8 *AudioBuffer = nullptr;

void Push(const SDL_Event &event) {
  const int next = (QueueTail + 1) % QueuePlaces;
  if (next == QueueHead) QueueHead = (QueueHead + 1) % QueuePlaces;
  Queue[QueueTail] = event;
  QueueTail = next;
}

void RepeatHeldKey() {
  if (HeldKey == 0 || RepeatDelay == 0 || QueueHead != QueueTail) return;
  if (emscripten_get_now() - HeldSince < RepeatDelay) return;
  SDL_Event event{};
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = HeldKey;
  Push(event);
}

// The browser's key codes as SDL's: the game's keys, letters and digits;
// any other key arrives as SDLK_UNKNOWN, as keys SDL has no name for do.
SDL_Keycode KeyFromCode(int code) {
  switch (code) {
    case 37: return SDLK_LEFT;
    case 38: return SDLK_UP;
    case 39: return SDLK_RIGHT;
    case 40: return SDLK_DOWN;
    case 8: case 9: case 13: case 27: case 32: return code;
  }
  if (code >= '0' && code <= '9') return code;
  if (code >= 'A' && code <= 'Z') return code + ('a' - 'A');
  return SDLK_UNKNOWN;
}

bool GameKey(SDL_Keycode key) {
  return key == SDLK_LEFT || key == SDLK_UP || key == SDLK_RIGHT || key == SDLK_DOWN || key == SDLK_RETURN ||
         key == SDLK_ESCAPE || key == SDLK_SPACE;
}

}  // namespace

// --- Called by the page's listeners (sdl_web.js) ---------------------------

extern "C" {

// A key went down (1) or up (0), or the browser repeated it (2: dropped, the
// layer repeats keys itself). True for the keys the game uses, whose
// default action (scrolling the page) the page then prevents.
EMSCRIPTEN_KEEPALIVE int WebKey(int how, int code) {
  const SDL_Keycode key = KeyFromCode(code);
  if (how == 2) return GameKey(key);
  if (how == 1) {
    HeldKey = key;
    HeldSince = emscripten_get_now();
  } else if (key == HeldKey) {
    HeldKey = 0;
  }
  SDL_Event event{};
  event.key.type = how == 1 ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = how == 1 ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  Push(event);
  return GameKey(key);
}

// The page lost the keyboard: no key is held any more.
EMSCRIPTEN_KEEPALIVE void WebBlur() { HeldKey = 0; }

// The mouse at (x, y) in the game's units; a button (the browser's 0, 1, 2)
// went down (1) or up (0), or none (-1: it moved).
EMSCRIPTEN_KEEPALIVE void WebMouse(int button, int down, int x, int y) {
  SDL_Event event{};
  if (button < 0) {
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = x - MouseX;
    event.motion.yrel = y - MouseY;
  } else {
    const Uint32 bit = 1u << (button & 31);
    if (!down && !(ButtonsDown & bit)) return;
    ButtonsDown = down ? ButtonsDown | bit : ButtonsDown & ~bit;
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = static_cast<Uint8>(button + 1);
    event.button.x = x;
    event.button.y = y;
  }
  MouseX = x;
  MouseY = y;
  Push(event);
}

// One buffer of the device's format, mixed by the program's callback into
// the buffer the page reads from, which starts as silence.
EMSCRIPTEN_KEEPALIVE void WebMixAudio() {
  std::memset(AudioBuffer, 0, Audio.size);
  Audio.callback(Audio.userdata, AudioBuffer, static_cast<int>(Audio.size));
}

// --- SDL 1.2 ---------------------------------------------------------------

int SDL_Init(Uint32 flags) {
  Started |= flags & (SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  return 0;
}

Uint32 SDL_WasInit(Uint32 flags) { return Started & flags; }

void SDL_QuitSubSystem(Uint32 flags) {
  if (flags & SDL_INIT_AUDIO) SDL_CloseAudio();
  Started &= ~flags;
}

// The end of the program: the sound stops, the page stops listening, and
// the last frame stays on the canvas.
void SDL_Quit() {
  SDL_QuitSubSystem(Started);
  web_end();
}

// The page's canvas with a WebGL context; null when it has none.
SDL_Surface *SDL_SetVideoMode(int width, int height, int, Uint32) {
  if (!web_open_canvas()) return nullptr;
  Screen.w = width;
  Screen.h = height;
  return &Screen;
}

// The page's own title names the game.
void SDL_WM_SetCaption(const char *, const char *) {}

int SDL_EnableKeyRepeat(int delay, int) {
  RepeatDelay = delay;
  return 0;
}

// The frame goes to the screen when the program gives control back to the
// browser: until its next animation frame (only for its turn while events
// wait), and for as long as the canvas has lost its context.
void SDL_GL_SwapBuffers() {
  web_next_frame(QueueHead != QueueTail);
  RepeatHeldKey();
}

int SDL_PollEvent(SDL_Event *event) {
  if (QueueHead == QueueTail) return 0;
  if (event) {
    *event = Queue[QueueHead];
    QueueHead = (QueueHead + 1) % QueuePlaces;
  }
  return 1;
}

// Signed 16-bit stereo or mono at the asked rate and buffer size: the page
// converts to its own output. Paused until SDL_PauseAudio(0).
int SDL_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
  if (Audio.callback != nullptr || desired->format != AUDIO_S16LSB || desired->channels < 1 ||
      desired->channels > 2)
    return -1;
  SDL_AudioSpec spec = *desired;
  spec.silence = 0;
  spec.size = static_cast<Uint32>(spec.samples) * spec.channels * 2;
  AudioBuffer = static_cast<Uint8 *>(std::malloc(spec.size));
  if (AudioBuffer == nullptr) return -1;
  if (!web_open_audio(spec.freq, spec.channels, spec.samples, AudioBuffer)) {
    std::free(AudioBuffer);
    AudioBuffer = nullptr;
    return -1;
  }
  Audio = spec;
  if (obtained) *obtained = spec;
  return 0;
}

void SDL_PauseAudio(int pause_on) {
  if (Audio.callback != nullptr) web_play_audio(!pause_on);
}

void SDL_LockAudio() {}
void SDL_UnlockAudio() {}

void SDL_CloseAudio() {
  if (Audio.callback == nullptr) return;
  web_close_audio();
  std::free(AudioBuffer);
  AudioBuffer = nullptr;
  Audio = SDL_AudioSpec{};
}

}  // extern "C"

bool WebContextRenewed() { return web_context_renewed() != 0; }
