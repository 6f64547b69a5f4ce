// Rendering into a vector, apart from the rest so that the game, which does
// not call it, links none of the vector's code.
#include "sound/render_sound.h"

#include <cstddef>

RenderedSound RenderSoundImage(const char *text, std::vector<uint8_t> &image) {
  image.resize(WavImageCapacity);
  const RenderedSound sound = RenderSoundInto(text, image.data());
  image.resize(static_cast<size_t>(ImageBytes(sound)));
  return sound;
}
