// The art is kept packed and expanded when the program starts: the tables
// the game hands to the drawing layer are what the art in data/ says, byte
// for byte, and the packing gives back any table it is given.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "gfx/art_packing.h"
#include "gfx/art_tables.h"
#include "gfx/font.h"
#include "gfx/textures.h"

namespace {

std::vector<uint8_t> Bytes(const uint8_t *table, size_t size) {
  return std::vector<uint8_t>(table, table + size);
}

struct StartUpCase {
  const char *name;
  const uint8_t *made;  // the table the game made at start-up
  const uint8_t *art;   // the table the compiler made from the art
  size_t bytes;
};

#define ZV_START_UP_CASE(name, edge, handle, label, art) \
  {label, name.data(), picture_art::name.data(), picture_art::name.size()},
const StartUpCase StartUpCases[] = {
    {"FONT", FontPixels.data(), FontArtPixels.data(), FontArtPixels.size()},
    ZV_PICTURES(ZV_START_UP_CASE)
};
#undef ZV_START_UP_CASE
static_assert(std::size(StartUpCases) == 1 + PictureCount, "the font and every picture of the list");

TEST(ArtAtStartUp, EveryTableIsWhatItsArtSaysByteForByte) {
  for (const StartUpCase &c : StartUpCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bytes(c.made, c.bytes), Bytes(c.art, c.bytes));
  }
}

TEST(ArtAtStartUp, TheFontIsKeptAtOneBitAPixelOrLess) {
  EXPECT_EQ(FontPacked.indexBits, 1u);
  EXPECT_LE(FontPacked.StreamSize, FontPixels.size() / 8);
}

// Small tables that call for each width of index and run.
constexpr std::array<uint8_t, 8> TwoValues = {0, 1, 1, 0, 1, 0, 0, 1};
constexpr std::array<uint8_t, 6> OneValue = {7, 7, 7, 7, 7, 7};
constexpr std::array<uint8_t, 10> FiveValues = {9, 3, 5, 9, 1, 2, 9, 3, 5, 2};
constexpr std::array<uint8_t, 40> LongRuns = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 8, 8, 8};
constexpr std::array<uint8_t, 256> AllValues = [] {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i * 7 % 256);
  return table;
}();
// A 16 x 16 table stored column by column whose rows are each one value:
// its runs lie along the rows.
constexpr std::array<uint8_t, 256> Stripes = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) table[16 * c + r] = static_cast<uint8_t>(r * 5 % 7);
  return table;
}();
// RGBA pixels: three colours, one repeated, and 17 grey levels.
constexpr std::array<uint8_t, 20> Rgba = {1, 2, 3, 4, 1, 2, 3, 4, 9, 9, 9, 0,
                                          1, 2, 3, 5, 9, 9, 9, 0};
constexpr std::array<uint8_t, 4 * 17> Greys = [] {
  std::array<uint8_t, 4 * 17> table{};
  for (int i = 0; i < 17; ++i)
    for (int b = 0; b < 4; ++b) table[4 * i + b] = static_cast<uint8_t>(15 * i);
  return table;
}();

template <std::size_t PixelBytes, const auto &Table>
void ExpectRoundTrip(std::size_t indexBits) {
  constexpr auto &packed = Packing<PixelBytes, Table>::packed;
  // What the compiler expands and what start-up expands are the table.
  constexpr auto atCompileTime = Unpacked(packed);
  static_assert(SameTable(atCompileTime, Table));
  const auto atStartUp = UnpackAtStartUp(packed);
  EXPECT_EQ(Bytes(atStartUp.data(), atStartUp.size()), Bytes(Table.data(), Table.size()));
  EXPECT_EQ(packed.indexBits, indexBits);
}

TEST(ArtPacking, AnyTableComesBackAsItWent) {
  ExpectRoundTrip<1, TwoValues>(1);
  ExpectRoundTrip<1, OneValue>(0);
  ExpectRoundTrip<1, FiveValues>(3);
  ExpectRoundTrip<1, LongRuns>(1);
  ExpectRoundTrip<1, AllValues>(8);
  ExpectRoundTrip<4, Rgba>(2);
  ExpectRoundTrip<4, Greys>(5);
  ExpectRoundTrip<1, Stripes>(3);
}

TEST(ArtPacking, ASquareTableWithItsRunsAlongTheRowsIsPackedRowByRow) {
  constexpr PackLayout stripes = Packing<1, Stripes>::layout;
  constexpr PackLayout allValues = Packing<1, AllValues>::layout;
  EXPECT_EQ(stripes.edge, 16u);
  EXPECT_EQ(stripes.entries, 16u);
  EXPECT_EQ(allValues.edge, 0u);
}

TEST(ArtPacking, RunsAreUsedWhereTheyMakeTheStreamShorter) {
  using Alternating = Packing<1, TwoValues>;
  using Runs = Packing<1, LongRuns>;
  // Alternating values gain nothing from runs; 36 and 4 alike do.
  EXPECT_EQ(Alternating::packed.runBits, 0u);
  EXPECT_GT(Runs::packed.runBits, 0u);
  EXPECT_LT(Runs::packed.StreamSize, LongRuns.size() / 8);
}

TEST(ArtPacking, ThePaletteHoldsEachValueOnceInTheOrderOfFirstUse) {
  using Bytes5 = Packing<1, FiveValues>;
  using Colours = Packing<4, Rgba>;
  const std::vector<uint8_t> bytes = {9, 3, 5, 1, 2};
  const std::vector<uint8_t> colours = {1, 2, 3, 4, 9, 9, 9, 0, 1, 2, 3, 5};
  EXPECT_EQ(Bytes(Bytes5::packed.bytes.data(), Bytes5::packed.PaletteBytes), bytes);
  EXPECT_EQ(Bytes(Colours::packed.bytes.data(), Colours::packed.PaletteBytes), colours);
}

TEST(ArtPacking, TablesOfMoreThan256ValuesAreNotPackable) {
  constexpr std::array<uint8_t, 2 * 257> wide = [] {
    std::array<uint8_t, 2 * 257> table{};
    for (int i = 0; i < 257; ++i) {
      table[2 * i] = static_cast<uint8_t>(i & 255);
      table[2 * i + 1] = static_cast<uint8_t>(i >> 8);
    }
    return table;
  }();
  static_assert(LayoutOf<2>(wide).colours == 257);
  EXPECT_EQ(LayoutOf<2>(wide).colours, 257u);
}

}  // namespace
