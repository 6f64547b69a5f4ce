// zorvantike-contact-sheet OUT.png
//
// Lays the compiled-in art out in one picture: every picture of the list
// (gfx/pictures.h) eight times enlarged over a checkerboard (so their
// transparency shows), the same pictures at the sizes the game draws them
// on its own background, enlarged twice, and the 60 font letters four times
// enlarged.
#include "gfx/font.h"
#include "gfx/textures.h"
#include "png_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Colour {
  float r, g, b;
};

struct Canvas {
  int32_t width, height;
  std::vector<Colour> pixels;
};

// The cast comes before the multiplication, so the product is formed in size_t rather than
// int32_t.
Canvas MakeCanvas(int32_t width, int32_t height, Colour fill) {
  return {width, height, std::vector<Colour>(static_cast<size_t>(width) * height, fill)};
}

// Gives null outside the canvas, which is how all drawing here is clipped: Blend skips such
// pixels, so callers may draw past an edge without checking.
Colour *At(Canvas &canvas, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return nullptr;
  return &canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
}

// Alpha 1 replaces the pixel and 0 leaves it; at 0.6 a channel of 1.0 over 0.5 becomes 0.6 + 0.2 =
// 0.8.
void Blend(Canvas &canvas, int32_t x, int32_t y, Colour c, float alpha) {
  Colour *p = At(canvas, x, y);
  if (!p) return;
  p->r = c.r * alpha + p->r * (1.0f - alpha);
  p->g = c.g * alpha + p->g * (1.0f - alpha);
  p->b = c.b * alpha + p->b * (1.0f - alpha);
}

// Squares are counted from the box's own corner, so every box starts with a light one wherever it
// stands.
void Checkerboard(Canvas &canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t square) {
  constexpr Colour Light{0.62f, 0.62f, 0.66f}, Dark{0.38f, 0.38f, 0.42f};
  for (int32_t dy = 0; dy < h; ++dy)
    for (int32_t dx = 0; dx < w; ++dx)
      Blend(canvas, x + dx, y + dy, ((dx / square + dy / square) % 2) ? Dark : Light, 1.0f);
}

// The play screen's background: a blend from the top colour to the bottom one.
void GameBackground(Canvas &canvas, int32_t y, int32_t h, int32_t screenHeight, int32_t top) {
  // The argument top is the screen row that the first painted row stands for. With top 310 and a
  // screen of 600, t starts at 0.517 and red at 0.4 - 0.3 * 0.517 = 0.245.
  constexpr Colour Top{0.4f, 0.1f, 0.2f}, Bottom{0.1f, 0.05f, 0.05f};
  for (int32_t dy = 0; dy < h; ++dy) {
    const float t = static_cast<float>(top + dy) / static_cast<float>(screenHeight);
    const Colour c{Top.r + (Bottom.r - Top.r) * t, Top.g + (Bottom.g - Top.g) * t,
                   Top.b + (Bottom.b - Top.b) * t};
    for (int32_t x = 0; x < canvas.width; ++x) Blend(canvas, x, y + dy, c, 1.0f);
  }
}

// A column-major RGBA picture stretched into a w x h box with nearest
// sampling, as the drawing layer shows it.
void DrawPicture(Canvas &canvas, const uint8_t *pixels, int32_t edge, int32_t x, int32_t y,
                 int32_t w, int32_t h, float opacity) {
  for (int32_t dy = 0; dy < h; ++dy) {
    for (int32_t dx = 0; dx < w; ++dx) {
      // Integer division picks the source pixel and always stays below edge: for edge 32 in a box
      // 60 wide, the last dx of 59 gives 59 * 32 / 60 = 31.
      const int32_t c = dx * edge / w, r = dy * edge / h;
      // Column c comes first in the index because a whole column of edge pixels, 4 bytes each, is
      // stored before the next one.
      const uint8_t *p = pixels + 4 * (edge * c + r);
      Blend(canvas, x + dx, y + dy, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f},
            p[3] / 255.0f * opacity);
    }
  }
}

// A letter is 256 bytes, one per pixel and column by column. Nonzero bytes become squares of ink;
// zero bytes paint nothing, so whatever lies beneath stays visible.
void DrawLetter(Canvas &canvas, int32_t letter, int32_t x, int32_t y, int32_t scale, Colour ink) {
  constexpr int32_t LetterEdge = 16, LetterBytes = 256;
  for (int32_t c = 0; c < LetterEdge; ++c)
    for (int32_t r = 0; r < LetterEdge; ++r)
      if (FontPixels[LetterBytes * letter + LetterEdge * c + r])
        for (int32_t dy = 0; dy < scale; ++dy)
          for (int32_t dx = 0; dx < scale; ++dx)
            Blend(canvas, x + c * scale + dx, y + r * scale + dy, ink, 1.0f);
}

void DrawLabel(Canvas &canvas, const std::string &text, int32_t x, int32_t y) {
  constexpr Colour Ink{0.9f, 0.9f, 0.8f};
  // Letters are 16 wide but advance by 14, so neighbouring boxes overlap by two columns. This does
  // no harm to the earlier letter's background because empty pixels are not painted.
  constexpr int32_t FirstCode = 32, LastCode = 91, Advance = 14;
  for (char ch : text) {
    // 'A' is code 65 and so letter 33. Characters outside 32 to 91, lower case among them, draw
    // nothing but still take up their space.
    if (ch >= FirstCode && ch <= LastCode) DrawLetter(canvas, ch - FirstCode, x, y, 1, Ink);
    x += Advance;
  }
}

// Each source pixel becomes an opaque block of scale x scale pixels, so the copy keeps hard edges.
void Magnify(Canvas &into, const Canvas &from, int32_t x, int32_t y, int32_t scale) {
  for (int32_t fy = 0; fy < from.height; ++fy)
    for (int32_t fx = 0; fx < from.width; ++fx)
      for (int32_t dy = 0; dy < scale; ++dy)
        for (int32_t dx = 0; dx < scale; ++dx)
          Blend(into, x + fx * scale + dx, y + fy * scale + dy,
                from.pixels[static_cast<size_t>(fy) * from.width + fx], 1.0f);
}

// How the game draws them: the texture it draws with, drawn edge in units,
// opacity.
struct GameSprite {
  // Serves as an identity: RowOf compares this address with the handles of the picture list, and
  // the texture number stored there is never read.
  const int32_t *texture;
  int32_t size;
  float opacity;
};

// Drawn from left to right in this order. A texture appears again for each further size or opacity
// it is shown at.
const GameSprite GameSprites[] = {
    {&ShipTexture, 32, 1.0f},      {&ShotTexture, 16, 1.0f},      {&DebrisTextureA, 50, 0.6f},
    {&DebrisTextureA, 50, 0.3f},   {&DebrisTextureB, 40, 0.8f},   {&DebrisTextureB, 40, 0.4f},
    {&EnemyTextures[1], 60, 1.0f}, {&EnemyTextures[1], 40, 1.0f}, {&EnemyTextures[1], 30, 1.0f},
    {&EnemyTextures[5], 40, 1.0f}, {&EnemyTextures[2], 40, 1.0f}, {&EnemyTextures[3], 40, 1.0f},
    {&EnemyTextures[4], 40, 1.0f},
};

// The row of the picture list whose catch keeps its handle in texture.
const PictureRow &RowOf(const int32_t *texture) {
  for (const PictureRow &row : PictureRows)
    if (row.handle == texture) return row;
  // A sprite without a row means the two tables disagree. The program ends with status 1 before
  // any picture is written.
  std::fprintf(stderr, "no picture of the list is caught into that texture\n");
  std::exit(1);
}

constexpr int32_t Margin = 16;
constexpr int32_t LabelHeight = 22;
constexpr int32_t PictureScale = 8;
constexpr int32_t Cell = SpriteEdge * PictureScale;
constexpr int32_t PicturesPerRow = 5;
// One margin on the left and one after each cell.
constexpr int32_t SheetWidth = Margin + PicturesPerRow * (Cell + Margin);
constexpr int32_t StripScale = 2;
constexpr int32_t StripHeight = 80;
constexpr int32_t StripGap = 10;
constexpr int32_t LetterScale = 4;
// 16 * 4 = 64 pixels of letter and a gap of 8, 72 in all.
constexpr int32_t LetterCell = 16 * LetterScale + 8;
constexpr int32_t LettersPerRow = 15;
constexpr int32_t LetterCount = 60;

// Like the two functions after it, takes the row to start at and returns the first free row below,
// margin included.
int32_t DrawEnlargedPictures(Canvas &sheet, int32_t top) {
  const int32_t count = PictureCount;
  for (int32_t i = 0; i < count; ++i) {
    const PictureRow &p = PictureRows[i];
    // Picture 7 goes to column 2 of row 1, both counted from 0.
    const int32_t x = Margin + (i % PicturesPerRow) * (Cell + Margin);
    const int32_t y = top + (i / PicturesPerRow) * (LabelHeight + Cell + Margin);
    const int32_t size = p.edge * PictureScale;
    // Centres a picture smaller than SpriteEdge in its cell; one of full size gets an inset of 0.
    const int32_t inset = (Cell - size) / 2;
    DrawLabel(sheet, p.label, x, y);
    Checkerboard(sheet, x, y + LabelHeight, Cell, Cell, PictureScale * 2);
    DrawPicture(sheet, p.pixels, p.edge, x + inset, y + LabelHeight + inset, size, size, 1.0f);
  }
  // Rounds up, so a partly filled last row keeps its height: 6 pictures take (6 + 4) / 5 = 2 rows.
  const int32_t rows = (count + PicturesPerRow - 1) / PicturesPerRow;
  return top + rows * (LabelHeight + Cell + Margin);
}

int32_t DrawGameSizeStrip(Canvas &sheet, int32_t top) {
  DrawLabel(sheet, "AT GAME SIZE, ENLARGED TWICE", Margin, top);
  // Built at half the width between the margins, because Magnify doubles it.
  Canvas strip = MakeCanvas((SheetWidth - 2 * Margin) / StripScale, StripHeight, {0, 0, 0});
  constexpr int32_t ScreenHeight = 600, ShipRow = 350;
  // Starts at screen row 350 - 40 = 310, which puts the ship's row in the middle of the strip,
  // where the sprites are centred.
  GameBackground(strip, 0, StripHeight, ScreenHeight, ShipRow - StripHeight / 2);
  int32_t x = StripGap;
  for (const GameSprite &s : GameSprites) {
    const PictureRow &p = RowOf(s.texture);
    DrawPicture(strip, p.pixels, p.edge, x, (StripHeight - s.size) / 2, s.size, s.size, s.opacity);
    // The sprites and their gaps take 658 units in all; a longer table would be cut off at the
    // strip's right edge.
    x += s.size + StripGap;
  }
  Magnify(sheet, strip, Margin, top + LabelHeight, StripScale);
  return top + LabelHeight + StripHeight * StripScale + Margin;
}

int32_t DrawFont(Canvas &sheet, int32_t top) {
  DrawLabel(sheet, "FONT, CODES 32 TO 91", Margin, top);
  top += LabelHeight;
  constexpr Colour Slate{0.16f, 0.17f, 0.22f}, Ink{1.0f, 1.0f, 1.0f};
  for (int32_t k = 0; k < LetterCount; ++k) {
    const int32_t x = Margin + (k % LettersPerRow) * LetterCell;
    const int32_t y = top + (k / LettersPerRow) * LetterCell;
    // The tile leaves out the 8 pixels of gap, so the extent of each letter's box can be seen.
    for (int32_t dy = 0; dy < LetterCell - 8; ++dy)
      for (int32_t dx = 0; dx < LetterCell - 8; ++dx) Blend(sheet, x + dx, y + dy, Slate, 1.0f);
    DrawLetter(sheet, k, x, y, LetterScale, Ink);
  }
  // The 60 letters fill exactly 4 rows of 15, so this division needs no rounding up.
  return top + (LetterCount / LettersPerRow) * LetterCell + Margin;
}

// Takes only the top height rows, which are the front of the row-by-row pixels; height must not
// exceed the canvas height.
std::vector<uint8_t> ToBytes(const Canvas &canvas, int32_t height) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(canvas.width) * height * 3);
  auto byte = [](float v) {
    // Clamps first, as converting an out-of-range float to uint8_t is undefined. The added half
    // rounds to nearest: 0.5 gives 128.
    return static_cast<uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
  };
  for (int32_t i = 0; i < canvas.width * height; ++i) {
    const Colour &c = canvas.pixels[static_cast<size_t>(i)];
    rgb.push_back(byte(c.r));
    rgb.push_back(byte(c.g));
    rgb.push_back(byte(c.b));
  }
  return rgb;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  // The height is only known once everything is laid out, so the sheet starts tall and is cut to y
  // when written. The layout has to end within these rows, since ToBytes reads y of them.
  constexpr int32_t MostHeight = 2000;
  Canvas sheet = MakeCanvas(SheetWidth, MostHeight, {0.08f, 0.08f, 0.1f});
  int32_t y = Margin;
  y = DrawEnlargedPictures(sheet, y);
  y = DrawGameSizeStrip(sheet, y);
  y = DrawFont(sheet, y);
  if (!WritePngFile(argv[1], sheet.width, y, 3, ToBytes(sheet, y))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
