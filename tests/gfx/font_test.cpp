// The bitmap font (its glyphs as the player sees them) and the text routine
// (what it hands to the drawing layer for each character).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/state.h"
#include "game/startup.h"
#include "gfx/font.h"
#include "gfx/vexlin_record.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- glyphs

constexpr int32_t Edge = FontGlyphEdge;

// Looks up one pixel, with anything outside the cell counted as clear, so callers may step over
// the edges freely. The character itself must be one of the codes 32 to 91. For 'A' (65), column
// 2, row 3, k is 33 and the byte is 33 * 256 + 2 * 16 + 3 = 8483.
bool Set(char ch, int32_t column, int32_t row) {
  if (column < 0 || column >= Edge || row < 0 || row >= Edge) return false;
  const int32_t k = static_cast<uint8_t>(ch) - FontFirstCode;
  return FontPixels[static_cast<size_t>(k * FontGlyphBytes + column * Edge + row)] != 0;
}

// Gives the columns with at least one set pixel, in rising order; the break after the first hit
// keeps a column from being listed twice. A blank glyph gives an empty list.
std::vector<int32_t> SetColumns(char ch) {
  std::vector<int32_t> columns;
  for (int32_t c = 0; c < Edge; ++c)
    for (int32_t r = 0; r < Edge; ++r)
      if (Set(ch, c, r)) {
        columns.push_back(c);
        break;
      }
  return columns;
}

std::vector<int32_t> SetRows(char ch) {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < Edge; ++r)
    for (int32_t c = 0; c < Edge; ++c)
      if (Set(ch, c, r)) {
        rows.push_back(r);
        break;
      }
  return rows;
}

// Measures from the first set column to the last, so clear columns between them count as well; a
// blank glyph is 0 wide.
int32_t Width(char ch) {
  const std::vector<int32_t> columns = SetColumns(ch);
  return columns.empty() ? 0 : columns.back() - columns.front() + 1;
}

// Lengths of the unbroken runs of set pixels along one row or column.
std::vector<int32_t> Runs(char ch, bool alongRow, int32_t line) {
  std::vector<int32_t> runs;
  int32_t length = 0;
  // Goes one step past the cell, where Set is false, so that a run touching the last pixel is
  // closed too: one over 12 to 15 is stored at i = 16.
  for (int32_t i = 0; i <= Edge; ++i) {
    const bool on = alongRow ? Set(ch, i, line) : Set(ch, line, i);
    if (on) {
      ++length;
    } else if (length > 0) {
      runs.push_back(length);
      length = 0;
    }
  }
  return runs;
}

// Connected regions of pixels equal to `on` in the cell with a clear border
// around it: set pixels join 8 ways, clear ones 4 ways.
int32_t Regions(char ch, bool on) {
  // The cell grows from 16 to 18 a side. The clear ring joins all clear areas that reach the
  // cell's edge into one region, which is what Counters subtracts.
  constexpr int32_t Side = Edge + 2;
  std::vector<bool> seen(Side * Side, false);
  auto matches = [&](int32_t c, int32_t r) { return Set(ch, c - 1, r - 1) == on; };
  int32_t regions = 0;
  for (int32_t start = 0; start < Side * Side; ++start) {
    if (seen[start] || !matches(start % Side, start / Side)) continue;
    ++regions;
    std::vector<int32_t> stack = {start};
    // Pixels are marked when they are pushed, not when they are popped, so none gets onto the
    // stack twice.
    seen[start] = true;
    while (!stack.empty()) {
      const int32_t at = stack.back();
      stack.pop_back();
      for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc) {
          // Clear pixels do not join across a corner. If they did, the inside of a letter could
          // leak out between two stroke pixels that touch only diagonally.
          if (!on && dr != 0 && dc != 0) continue;
          const int32_t c = at % Side + dc, r = at / Side + dr;
          // Checked before the index is built, because column -1 of one row would otherwise turn
          // into the last column of the row above.
          if (c < 0 || c >= Side || r < 0 || r >= Side) continue;
          if (seen[r * Side + c] || !matches(c, r)) continue;
          seen[r * Side + c] = true;
          stack.push_back(r * Side + c);
        }
    }
  }
  return regions;
}

int32_t Pieces(char ch) { return Regions(ch, true); }
// 'B' has three clear regions, the outside and two holes, which leaves 2.
int32_t Counters(char ch) { return Regions(ch, false) - 1; }  // less the outside

// The glyph as it shows at 10 x 10, sampled nearest.
std::vector<bool> AtTenByTen(char ch) {
  // Each sample is taken at the middle of its target pixel, row after row. The ten steps read
  // columns 0, 2, 4, 5, 7, 8, 10, 12, 13 and 15, so two neighbouring columns are not both skipped.
  std::vector<bool> pixels;
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x)
      pixels.push_back(Set(ch, (2 * x + 1) * Edge / 20, (2 * y + 1) * Edge / 20));
  return pixels;
}

// These three lists and the '>' mark share out the 60 codes from 32 to 91 without overlap: 36
// letters and digits, 14 blanks, 9 punctuation marks and 1.
const std::string LettersAndDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string Blanks = " \"@#$%&*+/;<=[";
const std::string Punctuation = "!'(),-.:?";

TEST(FontPixels, HoldsOnlyZeroAndOneBytes) {
  // 60 letters of 16 x 16 bytes.
  ASSERT_EQ(FontPixels.size(), 15360u);
  for (size_t i = 0; i < FontPixels.size(); ++i)
    ASSERT_LE(FontPixels[i], 1) << "byte " << i;
}

TEST(FontPixels, GlyphSetIsDrawnBlankOrMarkExactlyAsListed) {
  for (int32_t code = 32; code <= 91; ++code) {
    const char ch = static_cast<char>(code);
    const bool drawn = !SetColumns(ch).empty();
    const bool listedDrawn = LettersAndDigits.find(ch) != std::string::npos ||
                             Punctuation.find(ch) != std::string::npos || ch == '>';
    EXPECT_EQ(drawn, listedDrawn) << "'" << ch << "'";
    // Together with the check above, this also fails for a code that is in none of the lists.
    EXPECT_EQ(!drawn, Blanks.find(ch) != std::string::npos) << "'" << ch << "'";
  }
}

TEST(FontPixels, StoresLettersColumnByColumn) {
  // "T" has a full top bar over a stem at the right: read row by row instead,
  // its bar would stand at the left.
  for (int32_t c = 0; c <= 14; ++c)
    for (int32_t r = 0; r <= 3; ++r) EXPECT_TRUE(Set('T', c, r)) << c << "," << r;
  // Below the bar only the stem in columns 11 to 14 may be set, and the equality checks the clear
  // pixels as well.
  for (int32_t r = 4; r < Edge; ++r)
    for (int32_t c = 0; c < Edge; ++c)
      EXPECT_EQ(Set('T', c, r), c >= 11 && c <= 14) << c << "," << r;
  // Letter k starts at byte 256 * k.
  EXPECT_EQ(FontPixels[('T' - 32) * 256 + 0 * 16 + 0], 1);
  // Byte 4 tells the two orders apart: by columns it is row 4 of column 0, just under the bar,
  // while by rows it would be column 4 of the top row, inside the bar.
  EXPECT_EQ(FontPixels[('T' - 32) * 256 + 0 * 16 + 4], 0);
  EXPECT_EQ(FontPixels[('T' - 32) * 256 + 12 * 16 + 15], 1);
}

TEST(FontPixels, LettersAndDigitsUseTheFullHeight) {
  for (char ch : LettersAndDigits) {
    const std::vector<int32_t> rows = SetRows(ch);
    ASSERT_FALSE(rows.empty()) << ch;
    EXPECT_EQ(rows.front(), 0) << ch;
    EXPECT_EQ(rows.back(), 15) << ch;
  }
}

// DrawText moves on by exactly one letter width, so the space between two letters has to come from
// the glyphs themselves.
TEST(FontPixels, LettersAndDigitsLeaveAnEdgeColumnClearForTheGap) {
  int32_t fullWidth = 0;
  for (char ch : LettersAndDigits) {
    const std::vector<int32_t> columns = SetColumns(ch);
    ASSERT_FALSE(columns.empty()) << ch;
    EXPECT_TRUE(columns.front() > 0 || columns.back() < 15) << ch;
    // '1' is the one narrow character here, and its width of 7 is checked on its own below.
    if (ch != '1') {
      EXPECT_GE(Width(ch), 12) << ch;
    }
    if (Width(ch) == 15) ++fullWidth;
  }
  EXPECT_GE(fullWidth, 30);
  EXPECT_EQ(Width('1'), 7);
}

TEST(FontPixels, NarrowMarksAreFourWideAtTheLeft) {
  for (char ch : std::string("!',.:")) {
    const std::vector<int32_t> columns = SetColumns(ch);
    EXPECT_THAT(columns, ElementsAreArray({0, 1, 2, 3})) << ch;
  }
}

TEST(FontPixels, GreaterThanIsOnlyAShortMarkInTheLastColumn) {
  EXPECT_THAT(SetColumns('>'), ElementsAreArray({15}));
  const std::vector<int32_t> rows = SetRows('>');
  EXPECT_GE(rows.size(), 2u);
  EXPECT_LE(rows.size(), 8u);
}

TEST(FontPixels, NoStrokeIsThinnerThanTwoPixels) {
  // Every set pixel lies in a set 2 x 2 block, so no stroke vanishes when a
  // letter is drawn as small as 10 x 10. The ">" mark is one column by design.
  for (int32_t code = 32; code <= 91; ++code) {
    const char ch = static_cast<char>(code);
    if (ch == '>') continue;
    for (int32_t c = 0; c < Edge; ++c)
      for (int32_t r = 0; r < Edge; ++r) {
        if (!Set(ch, c, r)) continue;
        bool inBlock = false;
        // Tries the four 2 x 2 blocks that contain the pixel. Blocks reaching over the edge fail
        // by themselves, because Set is false there.
        for (int32_t dc = -1; dc <= 0; ++dc)
          for (int32_t dr = -1; dr <= 0; ++dr)
            inBlock = inBlock || (Set(ch, c + dc, r + dr) && Set(ch, c + dc + 1, r + dr) &&
                                  Set(ch, c + dc, r + dr + 1) && Set(ch, c + dc + 1, r + dr + 1));
        EXPECT_TRUE(inBlock) << "'" << ch << "' column " << c << " row " << r;
      }
  }
}

// A cut that crosses a stroke at a right angle gives its thickness as the length of a run, so
// column 7 measures horizontal bars and row 11 measures upright stems.
TEST(FontPixels, StrokesAreFourPixelsThick) {
  // Horizontal bars, cut through the middle column...
  for (char ch : std::string("0235689BEOS"))
    for (int32_t run : Runs(ch, false, 7)) EXPECT_EQ(run, 4) << ch << " column 7";
  // ...and upright stems, cut through row 11.
  for (char ch : std::string("0146789ABDFHIJLMOPTU"))
    for (int32_t run : Runs(ch, true, 11)) EXPECT_EQ(run, 4) << ch << " row 11";
}

TEST(FontPixels, LettersHaveTheirCountersAndNoStrayPieces) {
  struct Case {
    char ch;
    int32_t pieces;
    int32_t counters;
  };
  // '0' is expected in two pieces where 'O' has one, though both have one counter. '4' has none,
  // so its shape must stay open.
  const std::vector<Case> cases = {
      {'A', 1, 1}, {'B', 1, 2}, {'C', 1, 0}, {'D', 1, 1}, {'E', 1, 0}, {'F', 1, 0},
      {'G', 1, 0}, {'H', 1, 0}, {'I', 1, 0}, {'J', 1, 0}, {'K', 1, 0}, {'L', 1, 0},
      {'M', 1, 0}, {'N', 1, 0}, {'O', 1, 1}, {'P', 1, 1}, {'Q', 1, 1}, {'R', 1, 1},
      {'S', 1, 0}, {'T', 1, 0}, {'U', 1, 0}, {'V', 1, 0}, {'W', 1, 0}, {'X', 1, 0},
      {'Y', 1, 0}, {'Z', 1, 0}, {'0', 2, 1}, {'1', 1, 0}, {'2', 1, 0}, {'3', 1, 0},
      {'4', 1, 0}, {'5', 1, 0}, {'6', 1, 1}, {'7', 1, 0}, {'8', 1, 2}, {'9', 1, 1},
      {'!', 2, 0}, {'?', 2, 0}, {':', 2, 0}, {'.', 1, 0}, {',', 1, 0}, {'-', 1, 0},
      {'(', 1, 0}, {')', 1, 0}, {'\'', 1, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Pieces(c.ch), c.pieces) << c.ch;
    EXPECT_EQ(Counters(c.ch), c.counters) << c.ch;
  }
}

TEST(FontPixels, LookAlikesStayApartAtTheSmallestSize) {
  const std::vector<std::pair<char, char>> pairs = {
      {'0', 'O'}, {'1', 'I'}, {'5', 'S'}, {'8', 'B'}, {'2', 'Z'}, {'7', 'T'}, {'D', 'O'}};
  for (const auto &[a, b] : pairs) {
    const std::vector<bool> first = AtTenByTen(a), second = AtTenByTen(b);
    int32_t differ = 0;
    // Adds 1 for each of the 100 samples in which the two glyphs disagree.
    for (size_t i = 0; i < first.size(); ++i) differ += first[i] != second[i];
    EXPECT_GE(differ, 4) << a << " / " << b;
  }
}

// ------------------------------------------------------- letter set-up

class FontLetterSetUp : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  // Runs before and after each test, so that handles caught here do not stay in FontLetters for
  // later tests. Resetting the textures makes the handles start from 1 again, which the expected
  // values rely on.
  static void Fresh() {
    ResetGameState();
    VXSetRecording(true);
    VXClearRecording();
    VXResetTextures();
  }
};

TEST_F(FontLetterSetUp, CatchesTheSixtyLettersInCodeOrder) {
  SetUpFontLetters();

  const std::vector<VXCall> &calls = VXRecordedCalls();
  ASSERT_EQ(calls.size(), 60u);
  for (int32_t k = 0; k < 60; ++k) {
    EXPECT_EQ(calls[k].name, "VXCatch1BPLFontLetter");
    // The arguments are the size of the whole font in bytes, the letter edge and the number of the
    // letter within the font.
    EXPECT_THAT(calls[k].args, ElementsAreArray({15360.0, 16.0, double(k)})) << k;
  }
  // The recording layer hands out 1, 2, 3, ... in catch order.
  for (int32_t code = 0; code < FontLetterCount; ++code) {
    // Code 32 gets handle 1, 'A' (65) gets 34 and code 91 gets 60; the other entries must still be
    // 0 from the reset.
    const int32_t expected = code >= 32 && code <= 91 ? code - 31 : 0;
    EXPECT_EQ(FontLetters[code], expected) << "code " << code;
  }
  const std::vector<uint8_t> &a = VXTexturePixels(FontLetters[65]);
  // 'A' is letter 65 - 32 = 33, so its pixels are bytes 8448 to 8703 of the font.
  EXPECT_THAT(a, ElementsAreArray(FontPixels.begin() + 33 * 256, FontPixels.begin() + 34 * 256));
  EXPECT_EQ(VXTextureEdge(FontLetters[65]), 16);
}

// ------------------------------------------------------------ DrawText

class TextDrawing : public ::testing::Test {
 protected:
  // Entry c holds 1000 + c, so every draw shows which entry it read.
  void SetUp() override {
    ResetGameState();
    VXSetRecording(true);
    VXClearRecording();
    // Replaces the real handles, so these tests need no textures and a wrong lookup shows up as a
    // wrong number.
    for (int32_t code = 0; code < FontLetterCount; ++code) FontLetters[code] = 1000 + code;
  }
  void TearDown() override { VXClearRecording(); }

  // Every call must be a VXDrawTexture; returns (handle, left) of each.
  static std::vector<std::pair<int32_t, double>> Letters() {
    std::vector<std::pair<int32_t, double>> letters;
    for (const VXCall &call : VXRecordedCalls()) {
      EXPECT_EQ(call.name, "VXDrawTexture");
      // The checked access makes a call with too few arguments fail the test instead of reading
      // past the end.
      letters.emplace_back(static_cast<int32_t>(call.args.at(0)), call.args.at(1));
    }
    return letters;
  }
};

TEST_F(TextDrawing, PlacesLetterIAtXPlusIWidthsPlusOne) {
  struct Case {
    std::string text;
    int32_t x, w;
    std::vector<std::pair<int32_t, double>> letters;
  };
  // The left edge is x + (i + 1) * w + 1: "AB" at 10 with width 16 lands on 10 + 16 + 1 = 27 and
  // 10 + 32 + 1 = 43. A blank is drawn like any other letter, here with handle 1032.
  const std::vector<Case> cases = {
      {"A", 10, 16, {{1065, 27.0}}},
      {"AB", 10, 16, {{1065, 27.0}, {1066, 43.0}}},
      {"Z9:", -50, 10, {{1090, -39.0}, {1057, -29.0}, {1058, -19.0}}},
      {"A B", 0, 26, {{1065, 27.0}, {1032, 53.0}, {1066, 79.0}}},
  };
  for (const Case &c : cases) {
    // Letters reads the whole recording, so the draws of the previous case have to go first.
    VXClearRecording();
    DrawText(c.text, c.x, 5, c.w, 20, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_THAT(Letters(), ElementsAreArray(c.letters)) << c.text;
  }
}

TEST_F(TextDrawing, PassesRowSizeAndColourUnchanged) {
  DrawText("SCORE:", 10, 1, 16, 20, 0.6f, 0.4f, 0.5f, 0.25f);
  const std::vector<VXCall> &calls = VXRecordedCalls();
  ASSERT_EQ(calls.size(), 6u);
  for (size_t i = 0; i < calls.size(); ++i) {
    const double left = 10.0 + double(i + 1) * 16.0 + 1.0;
    // The colours are written as floats widened to double, as the recording holds them, so they
    // can be compared exactly.
    EXPECT_THAT(calls[i].args,
                ElementsAreArray({double(1000 + "SCORE:"[i]), left, 1.0, 16.0, 20.0,
                                  double(0.6f), double(0.4f), double(0.5f), double(0.25f)}))
        << i;
  }
}

TEST_F(TextDrawing, EmptyTextDrawsNothing) {
  DrawText("", 10, 1, 16, 16, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_THAT(VXRecordedCalls(), IsEmpty());
}

TEST_F(TextDrawing, CodesPastTheTableDrawHandleZeroAndStillAdvance) {
  // 100 is the last entry; 101 and up (read as unsigned bytes) have none.
  const std::string text = {'\x64', '\x65', '\x80', '\xC8', '\xFF', 'A'};
  // The bytes from 0x80 up would be negative as signed characters and index before the table.
  // Handle 0 still takes its place, which is why the last 'A' stands at 0 + 6 * 10 + 1 = 61.
  DrawText(text, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_THAT(Letters(), ElementsAreArray(std::vector<std::pair<int32_t, double>>{
                             {1100, 11.0}, {0, 21.0}, {0, 31.0}, {0, 41.0}, {0, 51.0}, {1065, 61.0}}));
}

TEST_F(TextDrawing, AfterSetUpCodesWithoutALetterDrawHandleZero) {
  // Clears the 1000 + c entries from SetUp, which SetUpFontLetters would leave standing for codes
  // outside 32 to 91.
  ResetGameState();
  VXResetTextures();
  SetUpFontLetters();
  VXClearRecording();

  const std::string text = {'\x00', '\x1F', ' ', '[', '\\', '\x64', '\xFF'};
  // The length is passed along because the text begins with a zero byte, at which a plain C string
  // would end.
  DrawText(std::string_view(text.data(), text.size()), 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_THAT(Letters(), ElementsAreArray(std::vector<std::pair<int32_t, double>>{
                             {0, 11.0}, {0, 21.0}, {1, 31.0}, {60, 41.0}, {0, 51.0}, {0, 61.0}, {0, 71.0}}));
}

}  // namespace

// ---------------------------------------------------------------- numbers

// What the status bar and the credits show: the label, then the number as
// std::to_string writes it, the extremes of 32 bits included.
TEST(LabelAndNumber, WritesTheNumberAfterTheLabelAsToStringDoes) {
  // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  // It also has no positive counterpart, so code that first negates the number would overflow on
  // it.
  const struct {
    const char *label;
    int32_t value;
  } cases[] = {
      {"SCORE:", 0},       {"ENEMYS:", 7},        {"LEVEL:", 10},      {"", 1234567},
      {"", -1},            {"X", -2147483647 - 1}, {"", 2147483647},   {"CREDITS ", 1000000000},
  };
  for (const auto &c : cases) {
    char out[NumberTextRoom];
    EXPECT_EQ(std::string(LabelAndNumber(out, c.label, c.value)), c.label + std::to_string(c.value))
        << c.label << c.value;
  }
}

TEST(LabelAndNumber, StopsAtItsRoomWithAnOverlongLabel) {
  // Five characters more than the room: the label is cut and no digit of the number follows.
  const std::string label(NumberTextRoom + 5, 'A');
  char out[NumberTextRoom];
  const std::string_view text = LabelAndNumber(out, label.c_str(), 42);
  // The text fills the room completely, which leaves no place for a closing zero, so its length
  // has to come from the returned view.
  EXPECT_EQ(text.size(), NumberTextRoom);
  EXPECT_EQ(std::string(text), label.substr(0, NumberTextRoom));
  // One character short of the room: the '4' of 42 still fits and the '2' is dropped.
  const std::string nearlyFull(NumberTextRoom - 1, 'B');
  EXPECT_EQ(std::string(LabelAndNumber(out, nearlyFull.c_str(), 42)), nearlyFull + "4");
}
