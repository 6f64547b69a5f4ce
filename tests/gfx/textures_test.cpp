// The pictures of the list: how they are caught at start-up (through the recording
// drawing layer), the opacity each may use, and which way they face when
// read column by column as the drawing layer reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/pictures/pixel_art.h"
#include "base/state.h"
#include "game/startup.h"
#include "gfx/textures.h"
#include "gfx/vexlin_record.h"

namespace {

// Channels are widened from bytes to int, so the colour tests and the alpha comparisons work on
// plain numbers from 0 to 255.
struct Rgba {
  int r, g, b, a;
};

// Column c, row r of an edge x edge table, as the drawing layer reads it.
Rgba PixelAt(const uint8_t *table, int32_t edge, int32_t c, int32_t r) {
  // Four bytes a pixel, columns first: in a 32-pixel table column 1, row 2 starts at byte 4 * (32
  // + 2) = 136. There is no bounds check, so c and r must lie below edge.
  const uint8_t *p = table + 4 * (edge * c + r);
  return {p[0], p[1], p[2], p[3]};
}

// The three colour tests ask for full opacity, so soft edges never count. They are ranges, not
// exclusive classes: (180, 60, 60) passes both as red and as orange.
bool IsRed(Rgba p) { return p.a == 255 && p.r >= 120 && p.r >= 3 * p.g && p.r >= 3 * p.b; }
bool IsYellow(Rgba p) { return p.a == 255 && p.r >= 200 && p.g >= 190 && p.b <= 130; }
bool IsOrange(Rgba p) {
  return p.a == 255 && p.r >= 180 && p.g >= 60 && p.g <= 200 && p.b <= 80;
}

// Columns and rows of the pixels that pass a test.
struct Box {
  // The limits start inverted, so the first matching pixel sets all four. With no match count
  // stays 0 and the limits mean nothing, which is why the tests on tips, lights and exhaust check
  // count before reading them.
  int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int32_t count = 0;
};

// The test is called with an Rgba by value and may be a function or a lambda. Limits are
// inclusive, so a single pixel gives left == right and top == bottom.
template <typename Test>
Box Where(const uint8_t *table, int32_t edge, Test test) {
  Box box;
  for (int32_t c = 0; c < edge; ++c)
    for (int32_t r = 0; r < edge; ++r)
      if (test(PixelAt(table, edge, c, r))) {
        box.left = std::min(box.left, c);
        box.right = std::max(box.right, c);
        box.top = std::min(box.top, r);
        box.bottom = std::max(box.bottom, r);
        ++box.count;
      }
  return box;
}

// Copies the table into a vector, so that two tables compare by content and not by address.
std::vector<uint8_t> Bytes(const uint8_t *table, size_t size) {
  return std::vector<uint8_t>(table, table + size);
}

class TextureCatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    VXSetRecording(true);
    VXResetTextures();
    VXClearRecording();
  }
};

// Each catch of a step, with the arguments and the table of its row of the
// picture list, and the handle it returned kept where the row says.
void ExpectCaughtInListOrder(bool enemies) {
  const std::vector<VXCall> &calls = VXRecordedCalls();
  size_t call = 0;
  for (const PictureRow &row : PictureRows) {
    if (row.enemy != enemies) continue;
    SCOPED_TRACE(row.label);
    ASSERT_LT(call, calls.size());
    EXPECT_EQ(calls[call].name, "VXCatchAlphaTexture");
    EXPECT_EQ(calls[call].args, (std::vector<double>{double(row.bytes), double(row.edge), 1, 1}));
    ++call;
    EXPECT_EQ(*row.handle, static_cast<int32_t>(call));
    EXPECT_EQ(VXTextureEdge(*row.handle), row.edge);
    EXPECT_EQ(VXTexturePixels(*row.handle), Bytes(row.pixels, size_t(row.bytes)));
  }
  EXPECT_EQ(call, calls.size()) << "catches of pictures not in the list";
}

TEST_F(TextureCatch, SpriteTexturesAreCaughtInOrderWithTheirSizes) {
  for (const PictureRow &row : PictureRows)
    if (!row.enemy) *row.handle = -7;

  CatchSpriteTextures();

  ExpectCaughtInListOrder(false);
  // The ship, the shot and the two debris pictures come first, in that
  // order; the shot is 16 x 16, the others 32 x 32.
  EXPECT_EQ(ShipTexture, 1);
  EXPECT_EQ(ShotTexture, 2);
  EXPECT_EQ(DebrisTextureA, 3);
  EXPECT_EQ(DebrisTextureB, 4);
  EXPECT_EQ(VXTextureEdge(ShipTexture), 32);
  EXPECT_EQ(VXTextureEdge(ShotTexture), 16);
  EXPECT_EQ(VXTextureEdge(DebrisTextureA), 32);
  EXPECT_EQ(VXTextureEdge(DebrisTextureB), 32);
}

TEST_F(TextureCatch, EnemyTexturesFillEntriesFromOneAndClearTheRest) {
  for (int32_t &handle : EnemyTextures) handle = 99;

  CatchEnemyTextures();

  ExpectCaughtInListOrder(true);
  // Entry k (from 1) holds the k-th enemy picture; entry 0 and every entry
  // past them hold 0.
  int32_t entry = 0;
  for (const PictureRow &row : PictureRows) {
    if (row.enemy) {
      EXPECT_EQ(row.handle, &EnemyTextures[++entry]) << row.label;
    }
  }
  EXPECT_EQ(EnemyTextures[0], 0);
  for (int32_t k = EnemyPictureCount + 1; k < EnemyTextureCount; ++k) EXPECT_EQ(EnemyTextures[k], 0) << "entry " << k;
}

// Two rows with one handle would catch the second picture over the first.
TEST(PictureList, EveryRowHasALabelAndAHandleOfItsOwn) {
  std::set<std::string> labels;
  std::set<const int32_t *> handles;
  for (const PictureRow &row : PictureRows) {
    EXPECT_TRUE(labels.insert(row.label).second) << "label " << row.label << " twice";
    EXPECT_TRUE(handles.insert(row.handle).second) << row.label << " shares its handle";
  }
}

// Opacity rules of each picture.
struct AlphaCase {
  const char *name;
  const uint8_t *table;
  int32_t edge;
  std::set<int> allowed;  // empty: any value
  int lowest, highest;    // the least and greatest alpha that occur
  // The number of different alpha values. For the shot 0 and 255 must both occur and only 128 and
  // 192 may join them, so 3 to 4 means that at least one of the two is used.
  int levelsAtLeast, levelsAtMost;
  bool cornersLowest;     // every corner holds the lowest alpha
};

// Rules written for each picture by hand; a picture of the list without
// its row here fails below.
const AlphaCase AlphaCases[] = {
    {"ship", ShipImage.data(), 32, {0, 255}, 0, 255, 2, 2, false},
    {"shot", ShotImage.data(), 16, {0, 128, 192, 255}, 0, 255, 3, 4, false},
    {"debris A", DebrisImageA.data(), 32, {}, 4, 250, 16, 16, true},
    {"debris B", DebrisImageB.data(), 32, {}, 6, 251, 16, 16, true},
    {"enemy 1", EnemyImage1.data(), 32, {0, 255}, 0, 255, 2, 2, false},
    {"enemy 2", EnemyImage2.data(), 32, {0, 255}, 0, 255, 2, 2, false},
    {"enemy 3", EnemyImage3.data(), 32, {0, 255}, 0, 255, 2, 2, false},
    {"enemy 4", EnemyImage4.data(), 32, {0, 255}, 0, 255, 2, 2, false},
    {"enemy 5", EnemyImage5.data(), 32, {0, 255}, 0, 255, 2, 2, false},
};

TEST(TextureAlpha, EveryPictureOfTheListHasItsOpacityRules) {
  for (const PictureRow &row : PictureRows) {
    int32_t found = 0;
    for (const AlphaCase &c : AlphaCases) found += c.table == row.pixels && c.edge == row.edge;
    EXPECT_EQ(found, 1) << row.label << ": opacity rules in AlphaCases";
  }
  EXPECT_EQ(std::size(AlphaCases), std::size(PictureRows));
}

TEST(TextureAlpha, EveryPictureKeepsToItsOpacityLevels) {
  for (const AlphaCase &c : AlphaCases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    // Alpha is the last of the four bytes. Order plays no part here, so the pixels are walked
    // straight through without columns and rows.
    for (int32_t i = 0; i < c.edge * c.edge; ++i) seen.insert(c.table[4 * i + 3]);
    if (!c.allowed.empty()) {
      for (int a : seen) EXPECT_TRUE(c.allowed.count(a)) << "alpha " << a;
    }
    // A set is sorted, so its first and last elements are the least and greatest alpha.
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    EXPECT_GE(int(seen.size()), c.levelsAtLeast);
    EXPECT_LE(int(seen.size()), c.levelsAtMost);
    if (c.cornersLowest) {
      const int32_t far = c.edge - 1;
      // The first pair is spelled out to give the list its element type; the other braces follow
      // it.
      for (auto [col, row] : {std::pair{0, 0}, {far, 0}, {0, far}, {far, far}})
        EXPECT_EQ(PixelAt(c.table, c.edge, col, row).a, c.lowest) << col << ", " << row;
    }
  }
}

TEST(TextureAlpha, DebrisIsDensestInTheMiddle) {
  for (const Picture32 *picture : {&DebrisImageA, &DebrisImageB}) {
    // The greatest alpha is found over the whole picture first, then looked for in columns and
    // rows 12 to 19, which leave 12 pixels on each side.
    int most = 0;
    for (int32_t i = 0; i < 32 * 32; ++i) most = std::max<int>(most, (*picture)[4 * i + 3]);
    // The middle 8 x 8 pixels hold the densest level.
    bool inMiddle = false;
    for (int32_t c = 12; c < 20; ++c)
      for (int32_t r = 12; r < 20; ++r)
        inMiddle = inMiddle || PixelAt(picture->data(), 32, c, r).a == most;
    EXPECT_TRUE(inMiddle);
  }
}

TEST(TextureFacing, ShipTipIsRedAtTheTopAndLightsSitAtTheRearOuterCorners) {
  // The limits below also catch swapped axes: read row by row, a tip in the top rows would show up
  // in the leftmost columns, and tip.left would fall short of 13.
  const Box tip = Where(ShipImage.data(), 32, IsRed);
  ASSERT_GT(tip.count, 0);
  EXPECT_LE(tip.bottom, 5);  // the top rows only
  EXPECT_GE(tip.left, 13);   // around the centre line
  EXPECT_LE(tip.right, 18);
  // Nothing of the ship lies above its tip.
  const Box hull = Where(ShipImage.data(), 32, [](Rgba p) { return p.a == 255; });
  // Red pixels are opaque and so belong to the hull too; its top can only be equal to or above the
  // tip's. Equality rules out an opaque pixel higher up.
  EXPECT_EQ(hull.top, tip.top);

  // Yellow only at the rear outer corners, on both wings.
  const Box lights = Where(ShipImage.data(), 32, IsYellow);
  ASSERT_GT(lights.count, 0);
  EXPECT_GE(lights.top, 20);
  // A Box spans both wings at once and cannot show that the middle is free of yellow, so the
  // pixels are walked again and counted for each half.
  int32_t leftWing = 0, rightWing = 0;
  for (int32_t c = 0; c < 32; ++c)
    for (int32_t r = 0; r < 32; ++r)
      if (IsYellow(PixelAt(ShipImage.data(), 32, c, r))) {
        EXPECT_TRUE(c <= 3 || c >= 28) << "yellow at column " << c << ", row " << r;
        (c < 16 ? leftWing : rightWing) += 1;
      }
  EXPECT_GT(leftWing, 0);
  EXPECT_GT(rightWing, 0);
}

TEST(TextureFacing, ShotTipIsOrangeAtTheTopAndItsExhaustTrailsBelow) {
  // Columns 5 to 10 leave five on each side of the 16, so the tip is centred. A table with its
  // axes swapped would have it at the left instead.
  const Box tip = Where(ShotImage.data(), 16, IsOrange);
  ASSERT_GT(tip.count, 0);
  EXPECT_LE(tip.bottom, 2);
  EXPECT_GE(tip.left, 5);
  EXPECT_LE(tip.right, 10);
  // Partly transparent pixels only: the body at 255 and the empty ground at 0 are both left out.
  const Box exhaust = Where(ShotImage.data(), 16, [](Rgba p) { return p.a > 0 && p.a < 255; });
  ASSERT_GT(exhaust.count, 0);
  EXPECT_GE(exhaust.top, 10);
}

TEST(TextureFacing, CraftsWithALongAxisLieAcross) {
  for (const Picture32 *picture : {&EnemyImage2, &EnemyImage3}) {
    const Box hull = Where(picture->data(), 32, [](Rgba p) { return p.a == 255; });
    // Each difference is one less than the true extent, which does not affect the comparison. If
    // no pixel were opaque both differences would be equal and the check would fail.
    EXPECT_GT(hull.right - hull.left, hull.bottom - hull.top);
  }
}

TEST(PixelArt, RowsOfTextBecomeColumnMajorRgba) {
  // Being constexpr, the conversion itself must work at compile time. The order shows in where "b"
  // lands: at byte 8, after the whole of column 0, and not at byte 4, where row order would put
  // it.
  constexpr PaletteEntry palette[] = {{'a', 1, 2, 3, 4}, {'b', 5, 6, 7, 8}, {'.', 0, 0, 0, 0}};
  constexpr PixelArt<2> art = {"ab", ".."};
  constexpr RgbaTable<2> table = ColumnMajorRgba<2>(art, palette);
  // Column 0 holds 'a' over '.', column 1 holds 'b' over '.'.
  EXPECT_EQ(table, (RgbaTable<2>{1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0}));
}

TEST(PixelArt, ShortRowsAndUnknownCharactersAreRefused) {
  constexpr PaletteEntry palette[] = {{'a', 1, 2, 3, 4}, {'.', 0, 0, 0, 0}};
  constexpr PixelArt<3> good = {"a..", ".a.", "..a"};
  // A row that is too short still fits the PixelArt type, so the compiler accepts it and the check
  // has to measure the rows. The other bad art has full rows, but its "x" has no palette entry.
  constexpr PixelArt<3> shortRow = {"a..", ".a", "..a"};
  constexpr PixelArt<3> unknown = {"a..", ".x.", "..a"};
  EXPECT_TRUE(ArtIsWellFormed<3>(good, palette));
  EXPECT_FALSE(ArtIsWellFormed<3>(shortRow, palette));
  EXPECT_FALSE(ArtIsWellFormed<3>(unknown, palette));
}

}  // namespace
