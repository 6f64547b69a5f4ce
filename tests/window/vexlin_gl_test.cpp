// The OpenGL drawing layer in a real window: an SDL 1.2 OpenGL window of
// the game's size and attributes on a virtual X server, drawn with the VX
// calls and read back from the back buffer before the swap.
#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/vexlin.h"
#include "support/screenshot.h"
#include "support/game_window.h"
#include "support/virtual_display.h"

namespace {

// Compares pixels read back from drawn frames with colours worked out by hand, so it pins the
// coordinates, blending, turns and picture layout of the drawing calls. The fixture opens one
// window for the whole suite, and each test begins with SetUp calling StartFrame. Tests that walk
// a table of cases and draw anew call StartFrame again per case, because plotter, switches and
// sizes persist between draws. A test then draws, takes an Image with ReadBackBuffer and probes it
// through ExpectColour or LitCentre. Pictures are built in memory by ColumnMajorPicture and turned
// into handles, where 0 means refused.
constexpr int32_t Width = 800;
constexpr int32_t Height = 600;
constexpr char Caption[] = "vexlin window test";
constexpr double Pi = 3.14159265358979323846;
constexpr int Tolerance = 2;  // 8-bit rounding of blended or interpolated colours

const Rgb Black{0, 0, 0};
const Rgb Blue{0, 0, 255};
const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb White{255, 255, 255};

struct Rgba {
  uint8_t r, g, b, a;
};

// An edge x edge picture in the layer's column-major RGBA layout.
std::vector<uint8_t> ColumnMajorPicture(int32_t edge, const std::function<Rgba(int32_t, int32_t)> &at) {
  // Four bytes per pixel: an edge of 16 gives 1024 bytes, the size the tests pass along with the
  // table.
  std::vector<uint8_t> bytes(static_cast<size_t>(4 * edge * edge));
  for (int32_t c = 0; c < edge; ++c)
    for (int32_t r = 0; r < edge; ++r) {
      const Rgba p = at(c, r);
      // Pixels of one column lie next to each other. With edge 16, column 1 and row 2 start at
      // byte 4 * (16 + 2) = 72.
      uint8_t *out = &bytes[static_cast<size_t>(4 * (edge * c + r))];
      out[0] = p.r;
      out[1] = p.g;
      out[2] = p.b;
      out[3] = p.a;
    }
  return bytes;
}

// Red top rows, green below: shows which way a sprite points.
std::vector<uint8_t> MarkedTopPicture() {
  // The red band is a quarter of the height, so it scales with the sprite: 4 of 16 rows become 16
  // of 64 units.
  return ColumnMajorPicture(16, [](int32_t, int32_t r) {
    return r < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
  });
}

// Holds exact places such as a turned point or a mean of pixel centres, hence doubles. Tests that
// use one as a pixel address cast it to int32_t first.
struct Point {
  double x, y;
};

// The window and the setup error are static because GoogleTest builds a new fixture object for
// each test, while the window has to outlive them all.
class VexlinWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A failure is only stored here. SetUp reports it, so each test fails with the reason instead
    // of drawing without a window.
    if (!OpenGameWindow(window)) {
      setupError = window.error;
      return;
    }
    // The screenshot test looks the window up by this caption, so it must be set before that test
    // runs.
    SDL_WM_SetCaption(Caption, nullptr);
  }

  static void TearDownTestSuite() { CloseGameWindow(window); }

  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, which keeps VX calls from
    // running when there is no window.
    ASSERT_TRUE(setupError.empty()) << setupError;
    StartFrame();
  }

  // The frame skeleton's start, with every switch back at its default.
  static void StartFrame() {
    VXScreenMode2D();
    VXCls();
    // Puts the plotter back to no move and no turn. It does not stand in for a new save: the saved
    // transform has to survive a reset, as SaveAndLoadKeepOneTransform checks.
    VXPlotterReset();
    VXAlphaMaskBlendOff();
    VXLineSize(1.0f);
    VXPlotSize(1.0f);
    // Opaque white is the colour of points in tests that set none, so those points stand out from
    // the black ground.
    VXDrawingRGB(1.0f, 1.0f, 1.0f, 1.0f);
  }


  static GameWindow window;
  static std::string setupError;
};

GameWindow VexlinWindow::window;
std::string VexlinWindow::setupError;

void ExpectColour(const Image &frame, int32_t x, int32_t y, Rgb expected, const std::string &what) {
  // A non-fatal check: one wrong pixel is reported with its place and the remaining probes still
  // run.
  EXPECT_LE(ColourDistance(frame.Pixel(x, y), expected), Tolerance)
      << what << " at (" << x << ", " << y << "): " << frame.Pixel(x, y) << " wanted " << expected;
}

// Centre of the lit pixels (pixel centres at +0.5) and how many there are.
Point LitCentre(const Image &frame, int &count) {
  double sumX = 0, sumY = 0;
  count = 0;
  for (int32_t y = 0; y < frame.height; ++y)
    for (int32_t x = 0; x < frame.width; ++x)
      if (frame.Pixel(x, y) != Black) {
        // A block over columns 499 to 501 sums 499.5, 500.5 and 501.5, so its centre is 500.5.
        sumX += x + 0.5;
        sumY += y + 0.5;
        ++count;
      }
  // With nothing lit there is no mean to divide out. The off-screen point (-1, -1) then fails a
  // position check as well as the count.
  return count == 0 ? Point{-1, -1} : Point{sumX / count, sumY / count};
}

// Probes the left, middle and right of five rows, so the gradient must run down the screen only
// and reach both side edges.
TEST_F(VexlinWindow, RainbowRunsFromTheFirstColourAtTopToTheSecondAtBottom) {
  // A moved and turned plotter must not move the background.
  VXPlotterMove(123.0f, 45.0f, 0.0f);
  VXPlotterRotateZ(33.0f);
  VXRainbow(0, 0, 800, 600, 0.4f, 0.1f, 0.2f, 0.1f, 0.05f, 0.05f);
  const Image frame = ReadBackBuffer();
  for (int32_t y : {0, 150, 300, 450, 599}) {
    // The colour is taken at the pixel's centre. For y = 300, t is 300.5 / 600, about 0.501, and
    // red is 0.4 - 0.3 * 0.501, about 0.25.
    const float t = (static_cast<float>(y) + 0.5f) / 600.0f;
    const Rgb expected = RgbFromUnit(0.4f + (0.1f - 0.4f) * t, 0.1f + (0.05f - 0.1f) * t,
                                     0.2f + (0.05f - 0.2f) * t);
    for (int32_t x : {0, 400, 799}) ExpectColour(frame, x, y, expected, "rainbow row");
  }
  // Red falls steadily down the screen.
  for (int32_t y = 20; y < 600; y += 20)
    EXPECT_LE(frame.Pixel(400, y).r, frame.Pixel(400, y - 20).r) << "row " << y;
}

// Checks the four corner pixels inside each shape and one pixel beyond each edge, which catches
// shapes that are shifted or one pixel too large or small.
TEST_F(VexlinWindow, FilledShapesLandOnTheirScreenRectangles) {
  struct Case {
    const char *what;
    std::function<void()> draw;
    int32_t left, top, right, bottom;  // covered pixels: left..right-1, top..bottom-1
    Rgb colour;
  };
  // VXBox2D takes a corner and a size, so 100 with width 50 ends before column 150, while VXBar2d
  // takes two corners in either order. The strip has alpha 0.5 but must show its full colour,
  // because StartFrame leaves blending off.
  const std::vector<Case> cases = {
      {"box", [] { VXBox2D(100, 120, 50, 30, 0.2f, 0.6f, 1.0f, 1.0f); }, 100, 120, 150, 150,
       RgbFromUnit(0.2f, 0.6f, 1.0f)},
      {"status strip", [] { VXRect2D(0, 0, 800, 20, 0.5f, 0.3f, 0.4f, 0.5f); }, 0, 0, 800, 20,
       RgbFromUnit(0.5f, 0.3f, 0.4f)},
      {"panel bar", [] { VXBar2d(40, 140, 760, 240, 0.6f, 0.4f, 0.5f, 1.0f); }, 40, 140, 760, 240,
       RgbFromUnit(0.6f, 0.4f, 0.5f)},
      {"bar with its corners swapped", [] { VXBar2d(300, 250, 250, 200, 1.0f, 1.0f, 0.0f, 1.0f); },
       250, 200, 300, 250, RgbFromUnit(1.0f, 1.0f, 0.0f)},
      {"box at the bottom-right corner", [] { VXBox2D(790, 590, 10, 10, 1.0f, 0.0f, 0.0f, 1.0f); },
       790, 590, 800, 600, Red},
  };
  for (const Case &c : cases) {
    StartFrame();
    // Shapes are screen furniture: the plotter does not move them.
    VXPlotterMove(400.0f, 350.0f, 0.0f);
    // A quarter turn about (400, 350) would carry the shapes far from their rectangles, so a draw
    // that used the plotter's transform fails clearly.
    VXPlotterRotateZ(90.0f);
    c.draw();
    const Image frame = ReadBackBuffer();
    const std::string what = c.what;
    ExpectColour(frame, c.left, c.top, c.colour, what + " top-left");
    ExpectColour(frame, c.right - 1, c.top, c.colour, what + " top-right");
    ExpectColour(frame, c.left, c.bottom - 1, c.colour, what + " bottom-left");
    ExpectColour(frame, c.right - 1, c.bottom - 1, c.colour, what + " bottom-right");
    // For the first box these are (99, 120), (150, 120), (100, 119) and (100, 150): left, right,
    // above and below.
    const Point outside[] = {{c.left - 1.0, c.top + 0.0}, {c.right + 0.0, c.top + 0.0},
                             {c.left + 0.0, c.top - 1.0}, {c.left + 0.0, c.bottom + 0.0}};
    for (const Point &p : outside) {
      const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
      // Shapes that touch the screen's edge have neighbours that do not exist. For the
      // bottom-right box, (800, 590) and (790, 600) are skipped.
      if (x >= 0 && y >= 0 && x < Width && y < Height) ExpectColour(frame, x, y, Black, what + " outside");
    }
  }
}

// Boxes and points are tried with the switch off and on, always with alpha 0.5, so the switch
// alone decides between pure red and the mix.
TEST_F(VexlinWindow, BlendingOfBoxesAndPointsFollowsTheSwitch) {
  struct Case {
    const char *what;
    bool blend;
    bool point;
    Rgb expected;
  };
  // Each channel is 0.5 * 255 = 127.5, written as 128; Tolerance covers a result rounded the other
  // way.
  const Rgb half{128, 0, 128};  // half red over blue
  const Case cases[] = {
      {"box, blending off", false, false, Red},
      {"box, blending on", true, false, half},
      {"point, blending off", false, true, Red},
      {"point, blending on", true, true, half},
  };
  for (const Case &c : cases) {
    StartFrame();
    // The blue ground goes down before the switch is turned on, and covers the probed pixel in all
    // four cases.
    VXBox2D(150, 150, 100, 100, 0.0f, 0.0f, 1.0f, 1.0f);
    if (c.blend) VXAlphaMaskBlendOn();
    if (c.point) {
      // Five pixels wide, so the probe at (200, 200) is well inside the point and not on its rim.
      VXPlotSize(5.0f);
      VXDrawingRGB(1.0f, 0.0f, 0.0f, 0.5f);
      VXPlot2D(200, 200);
    } else {
      VXBox2D(190, 190, 20, 20, 1.0f, 0.0f, 0.0f, 0.5f);
    }
    ExpectColour(ReadBackBuffer(), 200, 200, c.expected, c.what);
  }
}

// A sprite must blend even while the switch is off, and must then leave the switch alone. The
// half-opaque box drawn after it reveals the state: pure red for off, a mix for on.
TEST_F(VexlinWindow, SpritesBlendAndLeaveTheBlendSwitchAsTheyFoundIt) {
  const std::vector<uint8_t> white =
      ColumnMajorPicture(16, [](int32_t, int32_t) { return Rgba{255, 255, 255, 255}; });
  const int32_t texture = VXCatchAlphaTexture(white.data(), 1024, 16, 1, 1);
  // Fatal, because handle 0 draws nothing and the colour checks after it would only repeat the
  // same failure.
  ASSERT_NE(texture, 0);
  // White at half strength lifts red and green from 0 to 128, while blue stays at 255 since both
  // layers have it in full.
  const Rgb halfWhiteOverBlue{128, 128, 255};
  const Rgb halfRedOverBlue{128, 0, 128};
  for (bool blendBefore : {false, true}) {
    StartFrame();
    VXBox2D(0, 0, 800, 600, 0.0f, 0.0f, 1.0f, 1.0f);
    if (blendBefore) VXAlphaMaskBlendOn();
    // The position is the sprite's centre, so the probe at (100, 100) falls in the middle of its
    // 32 units.
    VXDrawSprite(texture, 100.0f, 100.0f, 0.0f, 32.0f, 32.0f, 0.5f);
    VXBox2D(300, 300, 20, 20, 1.0f, 0.0f, 0.0f, 0.5f);
    const Image frame = ReadBackBuffer();
    ExpectColour(frame, 100, 100, halfWhiteOverBlue, "half-opaque sprite");
    ExpectColour(frame, 310, 310, blendBefore ? halfRedOverBlue : Red, "box after the sprite");
  }
}

// At angle 0 the picture's top is up; positive angles turn it clockwise,
// and the sprite's own angle adds to the plotter's.
TEST_F(VexlinWindow, SpritesPointWhereTheirAngleSays) {
  const std::vector<uint8_t> picture = MarkedTopPicture();
  const int32_t texture = VXCatchAlphaTexture(picture.data(), 1024, 16, 1, 1);
  ASSERT_NE(texture, 0);
  // The order matters: the values index the rows of offsets and run clockwise from Up.
  enum Side { Up, Right, Down, Left };
  struct Case {
    float plotterAngle;          // the plotter is moved to (400, 350) and turned by this
    float x, y, angle;           // the sprite's own place and turn
    Point centre;                // where it must show on the screen
    Side top;                    // where its red top must point
  };
  // With the plotter turned by 90, the place (0, -100) swings to (100, 0) and shows at (500, 350).
  // A sprite angle of 90 on top makes 180 in all, so the red side points down.
  const Case cases[] = {
      {0.0f, 0.0f, -50.0f, 0.0f, {400, 300}, Up},
      {0.0f, 0.0f, -50.0f, 90.0f, {400, 300}, Right},
      {0.0f, 0.0f, -50.0f, 180.0f, {400, 300}, Down},
      {0.0f, 0.0f, -50.0f, -90.0f, {400, 300}, Left},
      {90.0f, 0.0f, -100.0f, 0.0f, {500, 350}, Right},
      {90.0f, 0.0f, -100.0f, 90.0f, {500, 350}, Down},
      {-90.0f, 100.0f, 0.0f, 0.0f, {400, 250}, Left},
  };
  // The sprite reaches 32 units from its centre and the red band fills units 16 to 32, so 24 is
  // the middle of the band.
  constexpr int32_t Reach = 24;  // inside the 64-unit sprite, within its 16-unit red band
  const int32_t offsets[4][2] = {{0, -Reach}, {Reach, 0}, {0, Reach}, {-Reach, 0}};
  for (const Case &c : cases) {
    StartFrame();
    VXPlotterMove(400.0f, 350.0f, 0.0f);
    VXPlotterRotateZ(c.plotterAngle);
    VXDrawSprite(texture, c.x, c.y, c.angle, 64.0f, 64.0f, 1.0f);
    const Image frame = ReadBackBuffer();
    const std::string what = "plotter " + std::to_string(c.plotterAngle) + ", sprite " +
                             std::to_string(c.angle);
    const int32_t cx = static_cast<int32_t>(c.centre.x), cy = static_cast<int32_t>(c.centre.y);
    ExpectColour(frame, cx, cy, Green, what + " centre");
    // One side must be red and the other three green, so a turn in the wrong direction fails on
    // two sides.
    for (int side = Up; side <= Left; ++side)
      ExpectColour(frame, cx + offsets[side][0], cy + offsets[side][1], side == c.top ? Red : Green,
                   what + " side " + std::to_string(side));
    // Forty is beyond the half edge of 32, so a sprite drawn too large shows here.
    ExpectColour(frame, cx, cy - 40, Black, what + " above the sprite");
  }
}

// Column c, row r of the table must show at column c, row r on the screen
// (read row-major, the picture would come out mirrored on its diagonal).
TEST_F(VexlinWindow, ColumnMajorPicturesAreNotTransposed) {
  constexpr int32_t Edge = 8;
  // Neighbouring columns or rows differ by 30, far above Tolerance, and the top value is 10 + 30 *
  // 7 = 220. Column 2, row 5 is (70, 160, 60); transposed it would read (160, 70, 250).
  auto colour = [](int32_t c, int32_t r) {
    return Rgba{static_cast<uint8_t>(10 + 30 * c), static_cast<uint8_t>(10 + 30 * r),
                static_cast<uint8_t>(c > r ? 250 : 60), 255};
  };
  const std::vector<uint8_t> picture = ColumnMajorPicture(Edge, colour);
  const int32_t texture = VXCatchAlphaTexture(picture.data(), 4 * Edge * Edge, Edge, 1, 1);
  ASSERT_NE(texture, 0);
  struct Case {
    float x, y;
    int32_t scale;
  };
  for (const Case &c : {Case{100, 100, 1}, Case{300, 120, 4}}) {
    StartFrame();
    // Unlike VXDrawSprite, this call takes the top-left corner.
    VXDrawTexture(texture, c.x, c.y, static_cast<float>(Edge * c.scale),
                  static_cast<float>(Edge * c.scale), 1.0f, 1.0f, 1.0f, 1.0f);
    const Image frame = ReadBackBuffer();
    for (int32_t col = 0; col < Edge; ++col)
      for (int32_t row = 0; row < Edge; ++row) {
        const Rgba p = colour(col, row);
        // Aims at the middle of the enlarged pixel: at scale 4, column 3 is read at 300 + 12 + 2 =
        // 314. At scale 1 the half is 0 and the pixel itself is read.
        const int32_t x = static_cast<int32_t>(c.x) + col * c.scale + c.scale / 2;
        const int32_t y = static_cast<int32_t>(c.y) + row * c.scale + c.scale / 2;
        ExpectColour(frame, x, y, Rgb{p.r, p.g, p.b},
                     "scale " + std::to_string(c.scale) + " column " + std::to_string(col) +
                         " row " + std::to_string(row));
      }
    ExpectColour(frame, static_cast<int32_t>(c.x) - 1, static_cast<int32_t>(c.y), Black, "left of it");
  }
}

// Set bytes must take the tint and clear bytes must let the ground through, at the letter's own
// size and at double size.
TEST_F(VexlinWindow, FontLettersShowInTheTintAtTheirTopLeftCorner) {
  // Three 16 x 16 letters, exactly 768 bytes: blank, solid, and an "L" with a dot.
  std::vector<uint8_t> font(3 * 256, 0);
  // A letter takes 16 * 16 = 256 bytes, one per pixel, so index 1 covers bytes 256 to 511. The
  // value 1 is enough for a fully tinted pixel.
  for (size_t k = 256; k < 512; ++k) font[k] = 1;
  // The shape has no symmetry: the dot at column 12, row 3 would move if the letter were mirrored,
  // turned or read row by row.
  auto shapeSet = [](int32_t c, int32_t r) { return c == 0 || r == 15 || (c == 12 && r == 3); };
  for (int32_t c = 0; c < 16; ++c)
    for (int32_t r = 0; r < 16; ++r) font[static_cast<size_t>(512 + 16 * c + r)] = shapeSet(c, r) ? 1 : 0;
  const int32_t blank = VXCatch1BPLFontLetter(font.data(), 768, 16, 0);
  const int32_t solid = VXCatch1BPLFontLetter(font.data(), 768, 16, 1);
  const int32_t shape = VXCatch1BPLFontLetter(font.data(), 768, 16, 2);
  ASSERT_NE(blank, 0);
  ASSERT_NE(solid, 0);
  ASSERT_NE(shape, 0);

  // On blue, a clear pixel that was painted black could not pass for a transparent one.
  VXBox2D(150, 80, 300, 100, 0.0f, 0.0f, 1.0f, 1.0f);
  VXDrawTexture(shape, 200.0f, 100.0f, 16.0f, 16.0f, 1.0f, 0.5f, 0.0f, 1.0f);
  VXDrawTexture(shape, 250.0f, 100.0f, 32.0f, 32.0f, 1.0f, 0.5f, 0.0f, 1.0f);
  VXDrawTexture(solid, 300.0f, 100.0f, 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  VXDrawTexture(blank, 350.0f, 100.0f, 16.0f, 16.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  const Image frame = ReadBackBuffer();
  const Rgb tint = RgbFromUnit(1.0f, 0.5f, 0.0f);
  for (int32_t c = 0; c < 16; ++c)
    for (int32_t r = 0; r < 16; ++r) {
      const std::string where = " column " + std::to_string(c) + " row " + std::to_string(r);
      const Rgb expected = shapeSet(c, r) ? tint : Blue;
      ExpectColour(frame, 200 + c, 100 + r, expected, "letter" + where);
      // At double size each letter pixel covers two screen pixels each way, and the second is
      // read: column 12 lies at 250 + 24 + 1 = 275.
      ExpectColour(frame, 250 + 2 * c + 1, 100 + 2 * r + 1, expected, "scaled letter" + where);
      ExpectColour(frame, 300 + c, 100 + r, Green, "solid letter" + where);
      ExpectColour(frame, 350 + c, 100 + r, Blue, "blank letter" + where);
    }
}

// Every catch keeps its own pixels, whatever its size and however many
// were caught before it, and draws them when pictures of other sizes,
// letters, shapes and points come in between.
TEST_F(VexlinWindow, EveryCaughtPictureDrawsItsOwnPixels) {
  struct Caught {
    int32_t edge;
    Rgb colour;
    int32_t handle;
  };
  // Indices 0 to 69 are the small pictures and 70 to 74 the larger ones, which is how order refers
  // to them. Each has a colour of its own, so a mix-up of handles shows.
  std::vector<Caught> pictures;
  // Seventy of one size, more than fit any one texture of the layer, then
  // larger ones.
  for (int32_t i = 0; i < 70; ++i)
    pictures.push_back({4, Rgb{static_cast<uint8_t>(3 * i), static_cast<uint8_t>(255 - 3 * i), 90}, 0});
  for (int32_t edge : {16, 32, 33, 64, 100})
    pictures.push_back({edge, Rgb{static_cast<uint8_t>(edge), 40, static_cast<uint8_t>(2 * edge)}, 0});
  for (Caught &p : pictures) {
    const std::vector<uint8_t> bytes =
        ColumnMajorPicture(p.edge, [&](int32_t, int32_t) { return Rgba{p.colour.r, p.colour.g, p.colour.b, 255}; });
    // Everything is caught before anything is drawn, so a later catch that overwrote an earlier
    // picture is noticed.
    p.handle = VXCatchAlphaTexture(bytes.data(), static_cast<int32_t>(bytes.size()), p.edge, 1, 1);
    ASSERT_NE(p.handle, 0) << "edge " << p.edge;
  }
  std::vector<uint8_t> font(256, 1);
  const int32_t solid = VXCatch1BPLFontLetter(font.data(), 256, 16, 0);
  ASSERT_NE(solid, 0);

  // Small and larger pictures alternate, so each draw has to change to a picture of another size.
  // All five larger ones take part.
  const size_t order[] = {0, 72, 69, 73, 1, 74, 64, 70, 65, 71, 63};
  for (size_t k = 0; k < sizeof order / sizeof order[0]; ++k) {
    const Caught &p = pictures[order[k]];
    // Slots are 70 apart and pictures 30 wide. The last one, k = 10, starts at 720 and still ends
    // inside the 800 columns.
    const float x = 20.0f + 70.0f * static_cast<float>(k);
    // Offset by 15 because sprites are placed by their centre; the picture then starts at column x
    // like the texture below it.
    VXDrawSprite(p.handle, x + 15.0f, 115.0f, 0.0f, 30.0f, 30.0f, 1.0f);
    VXDrawTexture(p.handle, x, 200.0f, 30.0f, 30.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    VXDrawTexture(solid, x, 300.0f, 16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    VXBox2D(static_cast<int32_t>(x), 400, 10, 10, 0.0f, 0.0f, 1.0f, 1.0f);
    VXPlotSize(3.0f);
    // No colour is set here, so the point must still use the white from StartFrame. Tints and box
    // colours may not leak into the drawing colour.
    VXPlot2D(static_cast<int32_t>(x) + 20, 405);
  }
  const Image frame = ReadBackBuffer();
  for (size_t k = 0; k < sizeof order / sizeof order[0]; ++k) {
    const Caught &p = pictures[order[k]];
    const int32_t x = 20 + 70 * static_cast<int32_t>(k);
    const std::string what = "picture " + std::to_string(order[k]) + " of edge " + std::to_string(p.edge);
    ExpectColour(frame, x + 15, 115, p.colour, what + " as a sprite");
    ExpectColour(frame, x + 15, 215, p.colour, what + " as a texture");
    ExpectColour(frame, x + 8, 308, Green, what + ", the letter after it");
    ExpectColour(frame, x + 5, 405, Blue, what + ", the box after it");
    ExpectColour(frame, x + 20, 405, White, what + ", the point after it");
  }
}

// Refused tables give handle 0 without reading past their end; handles no
// catch gave draw nothing.
TEST_F(VexlinWindow, BadTablesAndUnknownHandlesDrawNothing) {
  // Rows are measured against the bytes they need: a picture of edge 16 takes 4 * 16 * 16 = 1024,
  // and letter 2 of that edge ends at byte 768, so 767 is one short.
  struct Case {
    const char *what;
    bool letter;
    int32_t bytes, edge, index;
  };
  const Case cases[] = {
      {"picture one byte short", false, 1023, 16, 0},
      {"picture edge 0", false, 1024, 0, 0},
      {"picture negative edge", false, 1024, -16, 0},
      {"picture edge too large", false, 1024, 5000, 0},
      {"letter past the end", true, 768, 16, 3},
      {"letter one byte short", true, 767, 16, 2},
      {"letter negative index", true, 768, 16, -1},
      {"letter edge 0", true, 768, 0, 0},
  };
  for (const Case &c : cases) {
    // The table is exactly as long as the size passed on, so there are no spare bytes behind it to
    // hide a read past the end.
    const std::vector<uint8_t> table(static_cast<size_t>(c.bytes), 1);
    const int32_t handle = c.letter ? VXCatch1BPLFontLetter(table.data(), c.bytes, c.edge, c.index)
                                    : VXCatchAlphaTexture(table.data(), c.bytes, c.edge, 1, 1);
    EXPECT_EQ(handle, 0) << c.what;
  }
  EXPECT_EQ(VXCatchAlphaTexture(nullptr, 1024, 16, 1, 1), 0);
  EXPECT_EQ(VXCatch1BPLFontLetter(nullptr, 768, 16, 0), 0);

  VXBox2D(0, 0, 800, 600, 0.0f, 0.0f, 1.0f, 1.0f);
  // Taken after the blue fill. The later comparison covers the whole frame and allows no
  // tolerance.
  const Image before = ReadBackBuffer();
  for (int32_t handle : {0, -1, 999999}) {
    VXDrawSprite(handle, 400.0f, 300.0f, 0.0f, 200.0f, 200.0f, 1.0f);
    VXDrawTexture(handle, 100.0f, 100.0f, 200.0f, 200.0f, 1.0f, 0.0f, 0.0f, 1.0f);
  }
  // EXPECT_TRUE on the comparison keeps a failure from printing the frames' pixel data.
  EXPECT_TRUE(ReadBackBuffer().rgb == before.rgb) << "a handle no catch gave drew something";
}

// After Reset, Move(400, 350), RotateZ(a) a point p shows at (400, 350) + p
// turned by a: (x cos a - y sin a, x sin a + y cos a).
TEST_F(VexlinWindow, PointsLandWhereTheTurnSays) {
  struct Case {
    float angle;
    int32_t x, y;
  };
  // For angle 90 and point (50, 20) the cosine is 0 and the sine 1, giving (400 - 20, 350 + 50) =
  // (380, 400).
  const Case cases[] = {
      {90.0f, 100, 0}, {90.0f, 0, -100}, {90.0f, 50, 20},  {30.0f, 100, 0},
      {0.0f, -100, 50}, {-90.0f, 100, 0}, {200.0f, 37, -81},
  };
  for (const Case &c : cases) {
    StartFrame();
    VXPlotterMove(400.0f, 350.0f, 0.0f);
    VXPlotterRotateZ(c.angle);
    VXPlotSize(3.0f);
    VXPlot2D(c.x, c.y);
    // The layer takes degrees, the standard library's functions take radians.
    const double a = c.angle * Pi / 180.0;
    const Point want{400 + c.x * std::cos(a) - c.y * std::sin(a),
                     350 + c.x * std::sin(a) + c.y * std::cos(a)};
    int lit = 0;
    // The mean runs over the whole frame, so the point must be the only thing drawn since
    // StartFrame.
    const Point got = LitCentre(ReadBackBuffer(), lit);
    const std::string what = "angle " + std::to_string(c.angle) + " point (" + std::to_string(c.x) +
                             ", " + std::to_string(c.y) + ")";
    EXPECT_EQ(lit, 9) << what << ": a size-3 point covers 3 x 3 pixels";
    // The lit block sits on whole pixels while the wanted place is fractional, so up to one pixel
    // of difference is allowed.
    EXPECT_NEAR(got.x, want.x, 1.0) << what;
    EXPECT_NEAR(got.y, want.y, 1.0) << what;
  }
}

// Each case must save before it loads, since StartFrame does not set the saved transform. The
// place of one point then tells which transform is in force.
TEST_F(VexlinWindow, SaveAndLoadKeepOneTransform) {
  struct Case {
    const char *what;
    std::function<void()> steps;
    Point want;  // where VXPlot2D(100, 0) then shows
  };
  const std::vector<Case> cases = {
      {"load brings back the saved turn",
       [] {
         // The saved turn sends (100, 0) to (0, 100), so the point shows at (400, 450). The later
         // reset and move must not touch the saved copy.
         VXPlotterMove(400.0f, 350.0f, 0.0f);
         VXPlotterRotateZ(90.0f);
         VXPlotterSave();
         VXPlotterReset();
         VXPlotterMove(10.0f, 10.0f, 0.0f);
         VXPlotterLoad();
       },
       {400, 450}},
      {"a second save replaces the first",
       [] {
         VXPlotterMove(100.0f, 100.0f, 0.0f);
         VXPlotterSave();
         // Moves add up: 100 and 300 put the plotter at (400, 100), and the point shows at (500,
         // 100). The first save would have given (200, 100).
         VXPlotterMove(300.0f, 0.0f, 0.0f);
         VXPlotterSave();
         VXPlotterReset();
         VXPlotterLoad();
       },
       {500, 100}},
      {"the saved transform serves more than one load",
       [] {
         VXPlotterMove(200.0f, 300.0f, 0.0f);
         VXPlotterSave();
         VXPlotterLoad();
         VXPlotterMove(0.0f, 200.0f, 0.0f);
         // Without this second load the point would show at (300, 500) instead of (300, 300).
         VXPlotterLoad();
       },
       {300, 300}},
  };
  for (const Case &c : cases) {
    StartFrame();
    c.steps();
    VXPlotSize(3.0f);
    VXPlot2D(100, 0);
    int lit = 0;
    const Point got = LitCentre(ReadBackBuffer(), lit);
    EXPECT_EQ(lit, 9) << c.what;
    EXPECT_NEAR(got.x, c.want.x, 1.0) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 1.0) << c.what;
  }
}

// Probes step across each border line to fix its width and place, and at width 3 the corners too,
// where light and dark meet.
TEST_F(VexlinWindow, ShadowBorderIsLightTopLeftAndDarkBottomRight) {
  const Rgb light = RgbFromUnit(0.6f, 0.4f, 0.5f), dark = RgbFromUnit(0.4f, 0.2f, 0.3f);
  struct Probe {
    int32_t x, y;
    Rgb colour;
  };
  struct Case {
    // Lines are centred on the box's outermost pixels: width 3 on row 410 lights rows 409 to 411.
    // Where a light and a dark line share a corner, the probes expect dark.
    float lineWidth;
    std::vector<Probe> probes;
  };
  // The box of the upgrade screen: columns 550..749, rows 410..489.
  const Case cases[] = {
      {3.0f,
       {{650, 408, Black}, {650, 409, light}, {650, 410, light}, {650, 411, light}, {650, 412, Black},
        {548, 450, Black}, {549, 450, light}, {551, 450, light}, {552, 450, Black},
        {650, 487, Black}, {650, 488, dark}, {650, 490, dark}, {650, 491, Black},
        {747, 450, Black}, {748, 450, dark}, {750, 450, dark}, {751, 450, Black},
        {549, 409, light}, {750, 409, dark}, {549, 490, dark}, {750, 490, dark}}},
      {1.0f,
       {{650, 409, Black}, {650, 410, light}, {650, 411, Black}, {550, 450, light}, {551, 450, Black},
        {650, 489, dark}, {650, 488, Black}, {749, 450, dark}, {748, 450, Black}}},
  };
  for (const Case &c : cases) {
    StartFrame();
    VXLineSize(c.lineWidth);
    VXShadowBorder2D(550, 410, 200, 80, 0.6f, 0.4f, 0.5f, 0.4f, 0.2f, 0.3f, 1.0f);
    const Image frame = ReadBackBuffer();
    for (const Probe &p : c.probes)
      ExpectColour(frame, p.x, p.y, p.colour, "line width " + std::to_string(c.lineWidth));
  }
}

TEST_F(VexlinWindow, ClsClearsToBlack) {
  // Fills every pixel first, so a clear that missed part of the screen leaves lit pixels to count.
  VXBox2D(0, 0, 800, 600, 1.0f, 1.0f, 1.0f, 1.0f);
  VXCls();
  int lit = 0;
  LitCentre(ReadBackBuffer(), lit);
  EXPECT_EQ(lit, 0);
}

// What the swap puts on the screen is what was drawn: the support's
// screenshot of the window agrees with the back buffer read before.
TEST_F(VexlinWindow, SwappedFrameShowsInAScreenshotOfTheWindow) {
  VXRainbow(0, 0, 800, 600, 0.4f, 0.1f, 0.2f, 0.1f, 0.05f, 0.05f);
  VXRect2D(0, 0, 800, 20, 0.5f, 0.3f, 0.4f, 0.5f);
  VXBox2D(600, 400, 100, 50, 0.0f, 1.0f, 0.0f, 1.0f);
  // Must come before the swap, because OpenGL leaves the back buffer's content undefined
  // afterwards.
  const Image drawn = ReadBackBuffer();
  VXFlush();
  SDL_GL_SwapBuffers();
  const std::string &server = window.display->name;
  const XWindowId shown = FindWindow(server, Caption);
  ASSERT_NE(shown, 0ul);
  EXPECT_EQ(WindowTitle(server, shown), Caption);
  Image shot;
  std::string error;
  ASSERT_TRUE(GrabWindow(server, shown, shot, &error)) << error;
  ASSERT_EQ(shot.width, Width);
  ASSERT_EQ(shot.height, Height);
  // One point in the strip, two on the bare rainbow and one in the green box, so each layer of the
  // picture is sampled.
  for (Point p : {Point{5, 5}, Point{400, 300}, Point{650, 425}, Point{10, 590}}) {
    const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    // Compared exactly: both values come from the same drawn frame, so no blending error has to be
    // allowed for.
    EXPECT_EQ(shot.Pixel(x, y), drawn.Pixel(x, y)) << "at (" << x << ", " << y << ")";
  }
  // Two images that were wrong in the same way would agree with each other; this ties the
  // screenshot to a known colour.
  EXPECT_EQ(shot.Pixel(650, 425), Green);
}

}  // namespace
