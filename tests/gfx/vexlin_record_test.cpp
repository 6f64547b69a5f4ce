// The recording drawing layer: what the unit tests of every other folder
// read back must be exactly the calls made, in order, with their arguments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "gfx/vexlin.h"
#include "gfx/vexlin_record.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The log, the texture table and the recording switch belong to the layer and outlive a test, so
// every test here starts and ends with the same reset.
class RecordingLayer : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  // Both resets are needed, because clearing the log leaves caught textures in place. Without
  // VXResetTextures the handles would count on from an earlier test and the expected first handle
  // of 1 would not come back.
  static void Fresh() {
    VXSetRecording(true);
    VXClearRecording();
    VXResetTextures();
  }
};

// Filler bytes in which neighbours differ, so a shifted or partly copied table shows up in a
// comparison. The value wraps at 256: k = 0 gives 3, k = 36 gives 255 and k = 37 gives 6.
std::vector<uint8_t> Numbered(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t k = 0; k < size; ++k) bytes[k] = static_cast<uint8_t>(k * 7 + 3);
  return bytes;
}

TEST_F(RecordingLayer, KeepsEveryCallWithItsArgumentsInOrder) {
  VXScreenMode2D();
  VXPlotterMove(400.0f, 350.0f, 0.0f);
  VXPlotterRotateZ(-12.5f);
  VXPlot2D(-3, 7);
  VXRainbow(0, 0, 800, 600, 0.4f, 0.1f, 0.2f, 0.1f, 0.05f, 0.05f);
  VXBar2d(40, 140, 760, 240, 0.6f, 0.4f, 0.5f, 1.0f);
  VXShadowBorder2D(550, 410, 200, 80, 0.6f, 0.4f, 0.5f, 0.4f, 0.2f, 0.3f, 1.0f);
  VXDrawSprite(3, 1.5f, -2.25f, 90.0f, 32.0f, 16.0f, 0.75f);
  VXDrawTexture(0, 27.0f, 1.0f, 16.0f, 16.0f, 1.0f, 0.5f, 0.25f, 1.0f);

  const std::vector<VXCall> &calls = VXRecordedCalls();
  // Stops the test on a wrong count, since the loop below indexes calls by the positions of the
  // expected list.
  ASSERT_EQ(calls.size(), 9u);
  // Arguments are compared as the floats the caller passed.
  const std::vector<std::pair<const char *, std::vector<double>>> expected = {
      {"VXScreenMode2D", {}},
      {"VXPlotterMove", {400.0, 350.0, 0.0}},
      {"VXPlotterRotateZ", {-12.5}},
      {"VXPlot2D", {-3, 7}},
      {"VXRainbow", {0, 0, 800, 600, 0.4f, 0.1f, 0.2f, 0.1f, 0.05f, 0.05f}},
      {"VXBar2d", {40, 140, 760, 240, 0.6f, 0.4f, 0.5f, 1.0f}},
      {"VXShadowBorder2D", {550, 410, 200, 80, 0.6f, 0.4f, 0.5f, 0.4f, 0.2f, 0.3f, 1.0f}},
      {"VXDrawSprite", {3, 1.5, -2.25, 90.0, 32.0, 16.0, 0.75}},
      {"VXDrawTexture", {0, 27.0, 1.0, 16.0, 16.0, 1.0, 0.5, 0.25, 1.0}},
  };
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(calls[k].name, expected[k].first) << "call " << k;
    // The doubles are compared exactly. That is why the expected values are written 0.4f and not
    // 0.4: widened to double, 0.4f is about 0.400000006. Values such as -2.25 or 0.75 are exact in
    // both types.
    EXPECT_THAT(calls[k].args, ElementsAreArray(expected[k].second)) << calls[k].name;
  }
}

TEST_F(RecordingLayer, ClearForgetsCallsButNotTextures) {
  const std::vector<uint8_t> picture = Numbered(4 * 2 * 2);
  VXCls();
  EXPECT_EQ(VXCatchAlphaTexture(picture.data(), 16, 2, 1, 1), 1);
  VXClearRecording();
  EXPECT_THAT(VXRecordedCalls(), IsEmpty());
  VXFlush();
  ASSERT_EQ(VXRecordedCalls().size(), 1u);
  EXPECT_EQ(VXRecordedCalls()[0].name, "VXFlush");
  // Handle 1 still answers with its edge of 2, although the log entry of its catch is gone.
  EXPECT_EQ(VXTextureEdge(1), 2);
}

TEST_F(RecordingLayer, CallsNamedPicksOneKindInOrder) {
  VXPlot2D(1, 2);
  // A call of another kind between the two points, which the lookup has to leave out.
  VXPlotSize(3.0f);
  VXPlot2D(4, 5);
  const std::vector<VXCall> points = VXRecordedCallsNamed("VXPlot2D");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_THAT(points[0].args, ElementsAre(1, 2));
  EXPECT_THAT(points[1].args, ElementsAre(4, 5));
}

// Found by name and leading arguments, wherever they stand in the log.
TEST_F(RecordingLayer, CallsAreFoundByNameAndLeadingArguments) {
  // These four calls take log positions 0 to 3. The positions expected below count the whole log,
  // not just the matches: leading arguments 7, 5 skip the sprite at 0, whose second argument is 1,
  // and give 3.
  VXDrawSprite(7, 1.0f, 2.0f, 0.0f, 32.0f, 32.0f, 1.0f);
  VXPlotterReset();
  VXDrawSprite(9, 3.0f, 4.0f, 0.0f, 16.0f, 16.0f, 1.0f);
  VXDrawSprite(7, 5.0f, 6.0f, 0.0f, 32.0f, 32.0f, 0.5f);
  struct Case {
    const char *name;
    std::vector<double> leading;
    // firstAt is -1 where nothing matches.
    int32_t firstAt, count;
  };
  const Case cases[] = {
      {"VXDrawSprite", {}, 0, 3},
      {"VXDrawSprite", {9}, 2, 1},
      {"VXDrawSprite", {7}, 0, 2},
      {"VXDrawSprite", {7, 5}, 3, 1},
      {"VXDrawSprite", {8}, -1, 0},
      {"VXPlotterReset", {}, 1, 1},
      {"VXPlotterReset", {0}, -1, 0},  // more leading arguments than the call has
      {"VXDrawTexture", {}, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.leading.size());
    EXPECT_EQ(VXCallIndex(c.name, c.leading), c.firstAt);
    EXPECT_EQ(VXRecordedCallsNamed(c.name, c.leading).size(), static_cast<size_t>(c.count));
    const VXCall *first = VXFirstCall(c.name, c.leading);
    if (c.firstAt < 0) {
      EXPECT_EQ(first, nullptr);
    } else {
      // Compares addresses, not contents: the result points into the log itself. Recording another
      // call may make the vector reallocate and leave such a pointer dangling, so use it before
      // drawing again.
      EXPECT_EQ(first, &VXRecordedCalls()[static_cast<size_t>(c.firstAt)]);
    }
  }
  // From a position on: the next match at or after it.
  EXPECT_EQ(VXCallIndex("VXDrawSprite", {7}, 1), 3);
  EXPECT_EQ(VXCallIndex("VXDrawSprite", {7}, 3), 3);
  EXPECT_EQ(VXCallIndex("VXDrawSprite", {7}, 4), -1);
  // A negative start counts as the beginning of the log.
  EXPECT_EQ(VXCallIndex("VXDrawSprite", {}, -5), 0);
}

// Pictures and letters draw their handles from one count. A 32 x 32 picture takes 4 * 32 * 32 =
// 4096 bytes; the font holds 60 letters of 16 * 16 = 256 bytes, so index 59 is the last.
TEST_F(RecordingLayer, CatchesCountHandlesFromOneAndCopyThePixels) {
  std::vector<uint8_t> ship = Numbered(4096);
  const std::vector<uint8_t> font = Numbered(15360);
  EXPECT_EQ(VXCatchAlphaTexture(ship.data(), 4096, 32, 1, 1), 1);
  EXPECT_EQ(VXCatch1BPLFontLetter(font.data(), 15360, 16, 59), 2);
  EXPECT_EQ(VXCatch1BPLFontLetter(font.data(), 15360, 16, 0), 3);
  const std::vector<uint8_t> shipCopy = ship;
  ship.assign(ship.size(), 0);  // the layer must hold its own copy

  EXPECT_EQ(VXTexturePixels(1), shipCopy);
  EXPECT_EQ(VXTextureEdge(1), 32);
  // A letter keeps just its own 256 bytes.
  EXPECT_EQ(VXTexturePixels(2), std::vector<uint8_t>(font.begin() + 256 * 59, font.end()));
  EXPECT_EQ(VXTexturePixels(3), std::vector<uint8_t>(font.begin(), font.begin() + 256));
  EXPECT_EQ(VXTextureEdge(2), 16);

  const std::vector<VXCall> &calls = VXRecordedCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "VXCatchAlphaTexture");
  // The log keeps the size, edge and flags of a catch, but not the table's address.
  EXPECT_THAT(calls[0].args, ElementsAre(4096, 32, 1, 1));
  EXPECT_EQ(calls[1].name, "VXCatch1BPLFontLetter");
  EXPECT_THAT(calls[1].args, ElementsAre(15360, 16, 59));

  VXResetTextures();
  EXPECT_THAT(VXTexturePixels(1), IsEmpty());
  EXPECT_EQ(VXCatchAlphaTexture(ship.data(), 4096, 32, 1, 1), 1);
}

// Tables that do not hold what the call asks for give handle 0 and read
// nothing past their end (the tables here are exactly `bytes` long, so a
// sanitizer build catches any stray read).
TEST_F(RecordingLayer, RefusesTablesTooSmallForTheCall) {
  struct Case {
    const char *what;
    bool letter;
    int32_t bytes, edge, index;
  };
  // Sizes sit right at the limits: letter 59 ends at byte 60 * 256 = 15360, so 15359 is one short.
  // An edge of 65536 squares to 2^32, which wraps to 0 in 32-bit arithmetic, and INT32_MAX * 256
  // does not fit either.
  const Case cases[] = {
      {"picture one byte short", false, 4095, 32, 0},
      {"picture edge 0", false, 4096, 0, 0},
      {"picture negative edge", false, 4096, -32, 0},
      {"picture negative size", false, -1, 32, 0},
      {"letter past the last", true, 15360, 16, 60},
      {"letter cut short", true, 15359, 16, 59},
      {"letter negative index", true, 15360, 16, -1},
      {"letter edge 0", true, 15360, 0, 0},
      {"letter edge too large", true, 15360, 65536, 0},
      {"letter index far out", true, 15360, 16, INT32_MAX},
  };
  for (const Case &c : cases) {
    // At least one byte, so that data() is not null and the negative size alone has to cause the
    // refusal.
    const std::vector<uint8_t> table(c.bytes > 0 ? static_cast<size_t>(c.bytes) : 1u);
    const int32_t handle = c.letter ? VXCatch1BPLFontLetter(table.data(), c.bytes, c.edge, c.index)
                                    : VXCatchAlphaTexture(table.data(), c.bytes, c.edge, 1, 1);
    EXPECT_EQ(handle, 0) << c.what;
  }
  EXPECT_EQ(VXCatchAlphaTexture(nullptr, 4096, 32, 1, 1), 0);
  EXPECT_EQ(VXRecordedCalls().size(), std::size(cases) + 1);  // refused calls are still calls
  // A good table afterwards still gets the first handle.
  const std::vector<uint8_t> good = Numbered(1024);
  // Refused catches use up no handle.
  EXPECT_EQ(VXCatchAlphaTexture(good.data(), 1024, 16, 1, 1), 1);
}

TEST_F(RecordingLayer, RecordingOffDoesNothingAtAll) {
  const std::vector<uint8_t> picture = Numbered(1024);
  VXSetRecording(false);
  VXScreenMode2D();
  VXPlot2D(1, 1);
  VXDrawSprite(1, 0, 0, 0, 16, 16, 1);
  // 1024 bytes are exactly a 16 x 16 picture and more than enough for letter 0, so the 0 comes
  // from the switch and not from the size check.
  EXPECT_EQ(VXCatchAlphaTexture(picture.data(), 1024, 16, 1, 1), 0);
  EXPECT_EQ(VXCatch1BPLFontLetter(picture.data(), 1024, 16, 0), 0);
  EXPECT_THAT(VXRecordedCalls(), IsEmpty());
  EXPECT_THAT(VXTexturePixels(1), IsEmpty());

  VXSetRecording(true);
  VXCls();
  ASSERT_EQ(VXRecordedCalls().size(), 1u);
  // Handle 1 shows that the catches made while recording was off did not advance the count.
  EXPECT_EQ(VXCatchAlphaTexture(picture.data(), 1024, 16, 1, 1), 1);
}

}  // namespace
