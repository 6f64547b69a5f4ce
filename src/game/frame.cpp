#include "game/frame.h"

#include "base/clock.h"
#include "base/state.h"
#include "gfx/vexlin.h"

namespace {

struct Colour {
  float r, g, b;
};
constexpr Colour BackgroundTop{0.4f, 0.1f, 0.2f};
constexpr Colour BackgroundBottom{0.1f, 0.05f, 0.05f};

}  // namespace

void TimingStep() {
  const int32_t now = ReadClock();
  // The count wraps 2^31 ms after its origin: the difference is taken
  // modulo 2^32, so the frame across the wrap is an ordinary frame.
  const uint32_t wrapped = static_cast<uint32_t>(now) - static_cast<uint32_t>(LastFrameTime);
  const double elapsed = static_cast<double>(static_cast<int32_t>(wrapped));
  FrameFactor = static_cast<float>(elapsed * 60.0 / 1000.0);
  // A second reading: the time spent above belongs to the next frame.
  LastFrameTime = ReadClock();
}

void DrawBackground() {
  VXScreenMode2D();
  VXCls();
  VXPlotterReset();
  VXRainbow(0, 0, 800, 600, BackgroundTop.r, BackgroundTop.g, BackgroundTop.b,
            BackgroundBottom.r, BackgroundBottom.g, BackgroundBottom.b);
}

bool TakeEvent() { return SDL_PollEvent(&EventRecord) != 0; }

int32_t PollKeyDown(SDLKey key) {
  TakeEvent();
  return EventRecord.type == SDL_KEYDOWN && EventRecord.key.keysym.sym == key ? PollMatched : -1;
}

int32_t PollMouseUp(int32_t button) {
  TakeEvent();
  return EventRecord.type == SDL_MOUSEBUTTONUP && EventRecord.button.button == button ? PollMatched : 0;
}
