// The pictures of the list as the OpenGL drawing layer shows them: caught at
// start-up in a window opened like the game's, drawn with VXDrawSprite and
// read back from the back buffer before the swap.
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/state.h"
#include "gfx/textures.h"
#include "gfx/vexlin.h"
#include "support/screenshot.h"
#include "support/game_window.h"
#include "support/virtual_display.h"

namespace {

constexpr int32_t Width = 800;
constexpr int32_t Height = 600;
constexpr int Tolerance = 2;  // 8-bit rounding of blended colours
constexpr double Pi = 3.14159265358979323846;

class TexturesWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!OpenGameWindow(window)) {
      setupError = window.error;
      return;
    }
    CatchSpriteTextures();
    CatchEnemyTextures();
  }

  static void TearDownTestSuite() { CloseGameWindow(window); }

  void SetUp() override {
    ASSERT_TRUE(setupError.empty()) << setupError;
    StartFrame({0.0f, 0.0f, 0.0f});
  }

  // A cleared screen filled with one colour, the transform at rest.
  static void StartFrame(const std::array<float, 3> &background) {
    VXScreenMode2D();
    VXCls();
    VXPlotterReset();
    VXBox2D(0, 0, Width, Height, background[0], background[1], background[2], 1.0f);
  }


  static GameWindow window;
  static std::string setupError;
};

GameWindow TexturesWindow::window;
std::string TexturesWindow::setupError;

bool IsRed(Rgb p) { return p.r >= 120 && p.r >= 3 * p.g && p.r >= 3 * p.b; }
// The shot's tip; its yellow exhaust is far greener.
bool IsOrange(Rgb p) { return p.r >= 180 && p.g >= 60 && p.g <= 160 && p.b <= 60; }

struct Point {
  double x, y;
};

// Centre of the pixels that pass a test, and how many there are.
Point CentreOf(const Image &frame, const std::function<bool(Rgb)> &test, int &count) {
  double sumX = 0, sumY = 0;
  count = 0;
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      if (test(frame.Pixel(x, y))) {
        sumX += x + 0.5;
        sumY += y + 0.5;
        ++count;
      }
  return count == 0 ? Point{0, 0} : Point{sumX / count, sumY / count};
}

TEST_F(TexturesWindow, ShipAndShotPointUpAtAngleZeroAndRightAtNinety) {
  struct Case {
    const char *what;
    const int32_t *texture;
    std::function<bool(Rgb)> tip;
    float angle;
  };
  const Case cases[] = {
      {"ship", &ShipTexture, IsRed, 0.0f},   {"ship", &ShipTexture, IsRed, 90.0f},
      {"shot", &ShotTexture, IsOrange, 0.0f}, {"shot", &ShotTexture, IsOrange, 90.0f},
  };
  constexpr float X = 400.0f, Y = 300.0f, Size = 128.0f;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(c.angle)));
    StartFrame({0.0f, 0.0f, 0.0f});
    VXDrawSprite(*c.texture, X, Y, c.angle, Size, Size, 1.0f);
    int count = 0;
    const Point tip = CentreOf(ReadBackBuffer(), c.tip, count);
    ASSERT_GT(count, 0);
    // Straight up turned clockwise by the angle.
    const double a = c.angle * Pi / 180.0;
    const double ahead = (tip.x - X) * std::sin(a) - (tip.y - Y) * std::cos(a);
    const double aside = (tip.x - X) * std::cos(a) + (tip.y - Y) * std::sin(a);
    EXPECT_GT(ahead, 0.3 * Size) << "tip at " << tip.x << ", " << tip.y;
    EXPECT_LT(std::abs(aside), 0.08 * Size) << "tip at " << tip.x << ", " << tip.y;
  }
}

// Drawn twice its size at angle 0, texel (c, r) covers the 2 x 2 screen
// pixels from (left + 2c, top + 2r).
TEST_F(TexturesWindow, EnemyPicturesShowTheBackgroundWhereTheyAreClear) {
  const std::array<float, 3> background = {0.4f, 0.1f, 0.2f};
  const Rgb backgroundRgb = RgbFromUnit(background[0], background[1], background[2]);
  constexpr int32_t Left = 368, Top = 268;
  for (const PictureRow &row : PictureRows) {
    if (!row.enemy) continue;
    SCOPED_TRACE(row.label);
    ASSERT_EQ(row.edge, 32);
    StartFrame(background);
    VXDrawSprite(*row.handle, 400.0f, 300.0f, 0.0f, 64.0f, 64.0f, 1.0f);
    const Image frame = ReadBackBuffer();
    int32_t clear = 0, wrong = 0;
    for (int32_t c = 0; c < 32; ++c)
      for (int32_t r = 0; r < 32; ++r) {
        const uint8_t *texel = row.pixels + 4 * (32 * c + r);
        const Rgb expected = texel[3] == 0 ? backgroundRgb : Rgb{texel[0], texel[1], texel[2]};
        clear += texel[3] == 0;
        for (int32_t dy = 0; dy < 2; ++dy)
          for (int32_t dx = 0; dx < 2; ++dx) {
            const Rgb seen = frame.Pixel(Left + 2 * c + dx, Top + 2 * r + dy);
            if (ColourDistance(seen, expected) > Tolerance && ++wrong <= 5)
              ADD_FAILURE() << "texel " << c << ", " << r << ": " << seen << " wanted " << expected;
          }
      }
    EXPECT_GT(clear, 100);  // enough clear pixels for the check to mean something
    EXPECT_EQ(wrong, 0);
  }
}

// Over black and over white a pixel comes out the same only where the
// picture hides the background completely.
TEST_F(TexturesWindow, DebrisNeverHidesTheBackgroundCompletely) {
  constexpr int32_t Left = 368, Top = 268, Size = 64;
  for (const int32_t *texture : {&DebrisTextureA, &DebrisTextureB}) {
    StartFrame({0.0f, 0.0f, 0.0f});
    VXDrawSprite(*texture, 400.0f, 300.0f, 0.0f, Size, Size, 1.0f);
    const Image overBlack = ReadBackBuffer();
    StartFrame({1.0f, 1.0f, 1.0f});
    VXDrawSprite(*texture, 400.0f, 300.0f, 0.0f, Size, Size, 1.0f);
    const Image overWhite = ReadBackBuffer();
    int32_t hidden = 0, faint = 0;
    for (int32_t y = Top; y < Top + Size; ++y)
      for (int32_t x = Left; x < Left + Size; ++x) {
        const int d = ColourDistance(overBlack.Pixel(x, y), overWhite.Pixel(x, y));
        hidden += d < 3;
        faint += d > 240;
      }
    EXPECT_EQ(hidden, 0) << "texture " << *texture;
    EXPECT_GT(faint, 0) << "texture " << *texture;  // the corners let nearly all through
    // Somewhere the piece is dense, so it was drawn at all.
    int32_t dense = 0;
    for (int32_t y = Top; y < Top + Size; ++y)
      for (int32_t x = Left; x < Left + Size; ++x)
        dense += ColourDistance(overBlack.Pixel(x, y), overWhite.Pixel(x, y)) < 12;
    EXPECT_GT(dense, 0) << "texture " << *texture;
  }
}

}  // namespace
