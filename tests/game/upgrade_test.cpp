/*
 * Runs UpgradeFrame against a pushed SDL queue and a recording of the drawing calls, and checks
 * both what a frame draws and when the screen ends. The input tests fill the queue, step frames
 * and read UpgradeDone and UpgradeInputDelay; the drawing tests set the globals the screen shows
 * and then read the recorded calls by name, argument and position. EventRecord, the Upgrade
 * globals and the recording outlive a frame, so a test with several cases or frames has to put
 * them back between them.
 */
#include "game/upgrade.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/state.h"
#include "game_fixture.h"

namespace {

class UpgradeTest : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    // Makes a letter's handle equal its character code, which lets PlacedTexts turn the first
    // argument of a VXDrawTexture call back into a character.
    UseCharacterCodesAsLetters();
    Credits = 4;
  }
  // Upgrade frames until the screen ends, at most `limit`; 0 if it did not.
  static int32_t FramesUntilDone(int32_t limit) {
    // Counting starts at 1 so that 0 is free to mean that the screen was still open after the
    // limit.
    for (int32_t frame = 1; frame <= limit; frame++) {
      VXClearRecording();
      UpgradeFrame();
      if (UpgradeDone == 1) return frame;
    }
    return 0;
  }
};

TEST_F(UpgradeTest, ReturnOrAMiddleReleaseEndsTheScreen) {
  struct Case {
    const char *name;
    std::vector<SDL_Event> queue;
    int32_t endsInFrame;  // 0: not within 30 frames
  };
  // With the delay starting at 0, the 30 frames include cursor looks in frames 7, 14, 21 and 28,
  // so an expected 0 also shows that those looks do not end the screen.
  const Case cases[] = {
      {"return", {KeyDown(SDLK_RETURN)}, 1},
      {"middle release", {MouseUp(SDL_BUTTON_MIDDLE)}, 1},
      {"middle press", {MouseDown(SDL_BUTTON_MIDDLE)}, 0},
      {"left click", {MouseDown(SDL_BUTTON_LEFT), MouseUp(SDL_BUTTON_LEFT)}, 0},
      {"right click", {MouseDown(SDL_BUTTON_RIGHT), MouseUp(SDL_BUTTON_RIGHT)}, 0},
      {"cursor keys", {KeyDown(SDLK_LEFT), KeyDown(SDLK_RIGHT), KeyDown(SDLK_UP), KeyDown(SDLK_DOWN)}, 0},
      {"return release", {KeyUp(SDLK_RETURN)}, 0},
      // Two events a frame: the Return test takes the first, the middle test the second.
      {"return after motion", {MouseMotion(), MouseMotion(), KeyDown(SDLK_RETURN)}, 2},
  };
  for (const Case &c : cases) {
    // Events that one case did not use would reach the next, and a Return left in EventRecord
    // would end the next case in its first frame.
    DrainEvents();
    EventRecord = SDL_Event{};
    UpgradeDone = 0;
    UpgradeInputDelay = 0;
    Push(c.queue);
    EXPECT_EQ(FramesUntilDone(30), c.endsInFrame) << c.name;
  }
}

TEST_F(UpgradeTest, TheHighlightNeverLeavesTheLastBox) {
  std::vector<SDL_Event> keys;
  // Ten rounds of four keys make 40 events. Frames take two each and four more on every seventh,
  // so 14 frames use up 36, and the cursor tests meet keys in frames 7 and 14.
  for (int32_t i = 0; i < 10; i++) {
    for (SDLKey key : {SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT, SDLK_UP}) keys.push_back(KeyDown(key));
  }
  Push(keys);
  for (int32_t frame = 0; frame < 40; frame++) {
    VXClearRecording();
    UpgradeFrame();
    ASSERT_EQ(CountCalls("VXShadowBorder2D"), 1);
    for (const VXCall &call : VXRecordedCalls()) {
      if (call.name != "VXShadowBorder2D") continue;
      // The border frames the ninth box of the grid: column 2 gives x = 50 + 250 * 2 = 550 and row
      // 2 gives y = 150 + 130 * 2 = 410, with the same 200 x 80 size.
      EXPECT_EQ(call.args, (std::vector<double>{550, 410, 200, 80, 0.6f, 0.4f, 0.5f, 0.4f, 0.2f,
                                                0.3f, 1.0f}));
    }
  }
  EXPECT_EQ(UpgradeDone, 0);
}

TEST_F(UpgradeTest, CursorKeysAreTestedOnEverySeventhFrame) {
  // With one event taken a frame by Return and one by the middle button,
  // 7 frames take 14 events plus 4 on the seventh.
  std::vector<SDL_Event> motions(18, MouseMotion());
  motions.push_back(KeyDown(SDLK_RETURN));
  Push(motions);
  // The 18 motions last through frame 7, so the Return is first read in frame 8, by which time the
  // delay has restarted and stands at 1.
  EXPECT_EQ(FramesUntilDone(30), 8);
  EXPECT_EQ(UpgradeInputDelay, 1);
}

TEST_F(UpgradeTest, AReturnTakenByACursorTestStillEndsThatFrame) {
  UpgradeInputDelay = 6;  // this frame looks at the cursor keys
  // A cursor test takes this only event. The Return test then finds the queue empty, but the key
  // is still in EventRecord and ends the screen.
  Push({KeyDown(SDLK_RETURN)});
  EXPECT_EQ(FramesUntilDone(1), 1);
  EXPECT_EQ(UpgradeInputDelay, 0);
}

TEST_F(UpgradeTest, AReturnLeftFromPlayEndsTheFirstFrame) {
  // Nothing is pushed, so no new event replaces the old key before the Return test looks at it.
  EventRecord = KeyDown(SDLK_RETURN);
  EXPECT_EQ(FramesUntilDone(1), 1);
}

TEST_F(UpgradeTest, DrawsHeadingCreditsPanelsBoxesAndLabels) {
  Credits = 25004;
  VXClearRecording();
  UpgradeFrame();
  // Texts are picked by letter height: the heading is 16 wide and 20 high, and is listed under 20.
  EXPECT_EQ(TextsDrawn(20), (std::vector<std::string>{"SHIP IMPROVEMENT", "25004"}));
  EXPECT_EQ(TextsDrawn(10),
            (std::vector<std::string>{"YOUR SPACECREDITS:", "SHIP CONTROL", "WEAPON CONTROL",
                                      "ENERGY CONTROL", "MAX SPEED", "ACCELERATION", "TURNSPEED",
                                      "RELOAD TIME", "WEAPONPOWER", "BONUSWEAPON", "MAX ENERGY",
                                      "GENERATOR", "GET READY",
                                      "USE CURSORKEYS TO SELECT - RETURN FOR CHOOSE",
                                      "NOT FINISHED NOW- HIT RETURN"}));

  std::vector<std::vector<double>> bars, boxes;
  // blending follows the on and off calls in recorded order; boxesBlended drops to false at the
  // first box drawn outside such a pair and stays there.
  bool blending = false, boxesBlended = true;
  for (const VXCall &call : VXRecordedCalls()) {
    if (call.name == "VXAlphaMaskBlendOn") blending = true;
    if (call.name == "VXAlphaMaskBlendOff") blending = false;
    if (call.name == "VXBar2d") bars.push_back(call.args);
    if (call.name == "VXBox2D") {
      boxes.push_back(call.args);
      boxesBlended = boxesBlended && blending;
    }
  }
  // The f suffix matters: the recording holds floats widened to double, and 0.6f widened is not
  // equal to the double 0.6.
  const double p[] = {0.6f, 0.4f, 0.5f, 1.0f};
  EXPECT_EQ(bars, (std::vector<std::vector<double>>{{40, 140, 760, 240, p[0], p[1], p[2], p[3]},
                                                    {40, 270, 760, 370, p[0], p[1], p[2], p[3]},
                                                    {40, 400, 510, 500, p[0], p[1], p[2], p[3]}}));
  // Stops here on a wrong count, since with no boxes at all the loop and the blending check below
  // would pass unnoticed.
  ASSERT_EQ(boxes.size(), 9u);
  for (size_t box = 0; box < boxes.size(); box++) {
    // Boxes run left to right, then down: box 4 is column 1, row 1, so x = 300 and y = 280.
    const double x = 50 + 250 * (box % 3), y = 150 + 130 * (box / 3);
    EXPECT_EQ(boxes[box], (std::vector<double>{x, y, 200, 80, 0.5f, 0.3f, 0.4f, 0.5f})) << box;
  }
  EXPECT_TRUE(boxesBlended);
  EXPECT_FALSE(blending);
}

// One text as the recording shows it: where DrawText was told to put it
// (the first letter stands at x + w + 1), its letter size and colour.
struct PlacedText {
  std::string text;
  double x, y, w, h, r, g, b, a;
  bool operator==(const PlacedText &o) const {
    return text == o.text && x == o.x && y == o.y && w == o.w && h == o.h && r == o.r &&
           g == o.g && b == o.b && a == o.a;
  }
};
// Lets a failed comparison print the texts in readable form; it has to share the namespace of
// PlacedText for the test library to find it.
std::ostream &operator<<(std::ostream &out, const PlacedText &t) {
  return out << '"' << t.text << "\" at (" << t.x << ", " << t.y << ") " << t.w << "x" << t.h
             << " colour " << t.r << ", " << t.g << ", " << t.b << ", " << t.a;
}

// Rebuilds whole texts from single letter draws. A letter joins the last text if it starts where
// the previous letter ended and has the same row, size and colour; otherwise it opens a new text.
std::vector<PlacedText> PlacedTexts() {
  std::vector<PlacedText> texts;
  double nextX = 0;
  for (const VXCall &call : VXRecordedCalls()) {
    if (call.name != "VXDrawTexture") continue;
    const std::vector<double> &a = call.args;
    const bool continues = !texts.empty() && a[1] == nextX && a[2] == texts.back().y &&
                           a[3] == texts.back().w && a[4] == texts.back().h &&
                           a[5] == texts.back().r && a[6] == texts.back().g &&
                           a[7] == texts.back().b && a[8] == texts.back().a;
    // Takes back the w + 1 offset of the first letter: drawn at 27 with width 16, it gives x = 27
    // - 16 - 1 = 10, and the next letter is expected at 43.
    if (!continues) texts.push_back({"", a[1] - a[3] - 1, a[2], a[3], a[4], a[5], a[6], a[7], a[8]});
    texts.back().text += static_cast<char>(a[0]);
    nextX = a[1] + a[3];
  }
  return texts;
}

TEST_F(UpgradeTest, EveryTextStandsInItsPlaceSizeAndColour) {
  Score = 120;
  EnemyCount = 25;
  Level = 4;
  Credits = 27004;
  UpgradeFrame();
  const double w[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const double p[] = {0.6f, 0.4f, 0.5f, 1.0f};
  auto white = [&](const char *text, double x, double y, double lw, double lh) {
    return PlacedText{text, x, y, lw, lh, w[0], w[1], w[2], w[3]};
  };
  // Panel headings take the colour of the bars and stand 15 above them: 125 over 140, 255 over
  // 270, 385 over 400.
  auto panel = [&](const char *text, double x, double y) {
    return PlacedText{text, x, y, 10, 10, p[0], p[1], p[2], p[3]};
  };
  const std::vector<PlacedText> expected = {
      white("SCORE:120", 10, 1, 16, 16),       white("ENEMYS:25", 300, 1, 16, 16),
      white("LEVEL:4", 650, 1, 16, 16),        white("SHIP IMPROVEMENT", 40, 50, 16, 20),
      white("YOUR SPACECREDITS:", 370, 50, 10, 10), white("27004", 370, 80, 20, 20),
      panel("SHIP CONTROL", 40, 125),          panel("WEAPON CONTROL", 40, 255),
      panel("ENERGY CONTROL", 40, 385),
      white("MAX SPEED", 60, 160, 10, 10),     white("ACCELERATION", 310, 160, 10, 10),
      white("TURNSPEED", 560, 160, 10, 10),    white("RELOAD TIME", 60, 290, 10, 10),
      white("WEAPONPOWER", 310, 290, 10, 10),  white("BONUSWEAPON", 560, 290, 10, 10),
      white("MAX ENERGY", 60, 420, 10, 10),    white("GENERATOR", 310, 420, 10, 10),
      white("GET READY", 560, 420, 10, 10),
      white("USE CURSORKEYS TO SELECT - RETURN FOR CHOOSE", 10, 560, 10, 10),
      white("NOT FINISHED NOW- HIT RETURN", 10, 580, 10, 10),
  };
  // Compares the sequence too, so drawing the same texts in another order fails.
  EXPECT_EQ(PlacedTexts(), expected);
}

TEST_F(UpgradeTest, DrawsInTheOrderOfTheFrame) {
  ShipAngle = 21.0f;
  UpgradeFrame();
  std::vector<std::string> names;
  // Letter draws are left out because their number changes with the texts;
  // EveryTextStandsInItsPlaceSizeAndColour covers them.
  for (const std::string &name : CallNames()) {
    if (name != "VXDrawTexture") names.push_back(name);
  }
  // The stars draw between the turned view and the reset after it.
  const std::vector<std::string> before = {"VXScreenMode2D", "VXCls", "VXPlotterReset", "VXRainbow",
                                           "VXPlotterReset", "VXPlotterMove", "VXPlotterRotateZ"};
  std::vector<std::string> after = {"VXPlotterReset", "VXRect2D", "VXBar2d", "VXBar2d", "VXBar2d",
                                    "VXAlphaMaskBlendOn"};
  after.insert(after.end(), 9, "VXBox2D");
  after.insert(after.end(), {"VXAlphaMaskBlendOff", "VXLineSize", "VXShadowBorder2D", "VXLineSize"});
  // Guards the iterator arithmetic below, which would run outside the list if fewer calls were
  // recorded.
  ASSERT_GE(names.size(), before.size() + after.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + before.size()), before);
  EXPECT_EQ(std::vector<std::string>(names.end() - after.size(), names.end()), after);
  for (size_t i = before.size(); i < names.size() - after.size(); i++) {
    EXPECT_NE(names[i], "VXPlotterReset") << "the stars are drawn in the turned view";
  }
  const VXCall *move = VXFirstCall("VXPlotterMove");
  const VXCall *turn = VXFirstCall("VXPlotterRotateZ");
  ASSERT_NE(move, nullptr);
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(move->args, (std::vector<double>{400, 350, 0}));
  EXPECT_EQ(turn->args, (std::vector<double>{21}));
  // The shadow border is drawn 3 wide, and the width goes back to 1 after it.
  const int32_t border = VXCallIndex("VXShadowBorder2D");
  // An index of at least 1 makes border - 1 a real position in the recording.
  ASSERT_GE(border, 1);
  EXPECT_EQ(VXCallIndex("VXLineSize", {3}), border - 1);
  EXPECT_EQ(VXCallIndex("VXLineSize", {1}, border), border + 1);
}

TEST_F(UpgradeTest, TheStarsDriftBehindTheScreen) {
  StarList->Add();
  Star *star = static_cast<Star *>(StarList->Current());
  star->x = 0.0f;
  star->y = 0.0f;
  star->size = 2;
  ShipAngle = 0.0f;
  ShipSpeed = 0.1f;
  FrameFactor = 0.0f;
  // The clock and the last frame time start level, so the jump to 1000 below is the whole time
  // that this frame sees.
  testclock::Now = 0;
  LastFrameTime = 0;
  testclock::Now = 1000;  // 60 units of time
  UpgradeFrame();
  // At angle 0 the drift is all in y: speed 0.1 times size 2 times 60 units is 12.
  EXPECT_NEAR(star->y, 0.1f * 2 * 60.0f, 1e-3);
  EXPECT_EQ(CountCalls("VXPlot2D"), 1);
}

}  // namespace
