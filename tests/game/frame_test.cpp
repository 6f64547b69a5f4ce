/*
 * Checks the three things a frame relies on: the time step, the polling of single events and the
 * title screen built on that polling. The timing tests swap the clock source and compare
 * FrameFactor and LastFrameTime after TimingStep. The event and title tests queue SDL events and
 * watch EventRecord, which keeps the last event taken and so carries state from one poll to the
 * next. The drawing test reads back the recorded graphics calls of one title frame.
 */
#include "game/frame.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/state.h"
#include "game/title.h"
#include "game_fixture.h"

namespace {

class TimingTest : public SdlEventTest {};

TEST_F(TimingTest, FrameFactorCountsSixtiethsOfASecond) {
  struct Case {
    int32_t last, now;
    float expected;
  };
  // The factor is the elapsed milliseconds times 0.06, so 1.0 is one frame at 60 a second: 16 *
  // 0.06 = 0.96.
  const Case cases[] = {
      {1000, 1016, 0.96f},  // a 16 ms frame
      {1000, 1017, 1.02f},  // a 17 ms frame
      {0, 500, 30.0f},      // the very first step measures from 0
      {5000, 5000, 0.0f},
  };
  for (const Case &c : cases) {
    LastFrameTime = c.last;
    testclock::Now = c.now;
    TimingStep();
    EXPECT_FLOAT_EQ(FrameFactor, c.expected) << c.last << " -> " << c.now;
  }
}

namespace countingclock {
int32_t Readings;
// Gives 1000, 1007, 1014 and so on, so a stored time tells which reading it came from.
int32_t Read() { return 1000 + 7 * Readings++; }
}  // namespace countingclock

// The 7 ms between the two readings count towards neither this frame nor the next. Had one reading
// served both uses, LastFrameTime would be 1000.
TEST_F(TimingTest, LastFrameTimeIsASecondReadingAfterTheFactor) {
  countingclock::Readings = 0;
  SetClockSource(countingclock::Read);
  LastFrameTime = 1000;
  TimingStep();
  EXPECT_FLOAT_EQ(FrameFactor, 0.0f);  // the first reading was 1000
  EXPECT_EQ(LastFrameTime, 1007);      // the second one
  EXPECT_EQ(countingclock::Readings, 2);
}

// The clock is a 32-bit count that wraps 2^31 ms after its origin: the
// difference of two readings is taken modulo 2^32.
TEST_F(TimingTest, DifferenceIsTakenAcrossTheClocksWrap) {
  struct Case {
    int32_t last, now;
    float expected;
  };
  // In the first row 8 ms lead up to INT32_MAX, 1 crosses to INT32_MIN and 8 follow: 17 * 0.06 =
  // 1.02. A plain signed subtraction would overflow here, which C++ leaves undefined.
  const Case cases[] = {
      {INT32_MAX - 8, INT32_MIN + 8, 1.02f},  // 17 ms across the wrap
      {INT32_MAX, INT32_MIN, 0.06f},
      {-1, 16, 1.02f},
      {INT32_MIN + 5, INT32_MAX - 4, -0.6f},  // 10 ms back, seen from the other side
      {INT32_MIN, INT32_MAX, -0.06f},
  };
  for (const Case &c : cases) {
    LastFrameTime = c.last;
    testclock::Now = c.now;
    TimingStep();
    EXPECT_FLOAT_EQ(FrameFactor, c.expected) << c.last << " -> " << c.now;
  }
}

class EventTest : public SdlEventTest {};

TEST_F(EventTest, EachTestTakesExactlyOneEventWhateverItIs) {
  Push({MouseMotion(), KeyDown(SDLK_RETURN)});
  EXPECT_EQ(PollKeyDown(SDLK_RETURN), -1);  // took the motion
  EXPECT_EQ(EventRecord.type, SDL_MOUSEMOTION);
  EXPECT_EQ(PollKeyDown(SDLK_RETURN), 1);
}

TEST_F(EventTest, AnEmptyQueueLeavesTheLastEventInTheRecord) {
  // Left takes the Return; Return then finds it still in the record.
  Push({KeyDown(SDLK_RETURN)});
  EXPECT_EQ(PollKeyDown(SDLK_LEFT), -1);
  EXPECT_EQ(PollKeyDown(SDLK_RETURN), 1);
  // A match does not clear the record, so with nothing new queued the same key press answers again
  // and again.
  EXPECT_EQ(PollKeyDown(SDLK_RETURN), 1);
}

TEST_F(EventTest, PollResultsByEventKind) {
  struct Case {
    const char *name;
    SDL_Event event;
    // The two polls report a mismatch differently: -1 from PollKeyDown, 0 from PollMouseUp. Only 1
    // means a match in both.
    int32_t keyDownReturn;
    int32_t mouseUpLeft;
  };
  const Case cases[] = {
      {"return down", KeyDown(SDLK_RETURN), 1, 0},
      {"return up", KeyUp(SDLK_RETURN), -1, 0},
      {"space down", KeyDown(SDLK_SPACE), -1, 0},
      {"left press", MouseDown(SDL_BUTTON_LEFT), -1, 0},
      {"left release", MouseUp(SDL_BUTTON_LEFT), -1, 1},
      {"right release", MouseUp(SDL_BUTTON_RIGHT), -1, 0},
      {"middle release", MouseUp(SDL_BUTTON_MIDDLE), -1, 0},
      {"motion", MouseMotion(), -1, 0},
      {"quit", QuitEvent(), -1, 0},
  };
  for (const Case &c : cases) {
    Push({c.event});
    EXPECT_EQ(PollKeyDown(SDLK_RETURN), c.keyDownReturn) << c.name;
    // The first poll took the event, so it is queued again to give the second poll one of its own;
    // the queue is then empty for the next row.
    Push({c.event});
    EXPECT_EQ(PollMouseUp(SDL_BUTTON_LEFT), c.mouseUpLeft) << c.name;
  }
}

class TitleTest : public SdlEventTest {};

// Title frames until one ends the screen, at most `limit`.
int32_t FramesUntilTitleEnds(int32_t limit) {
  for (int32_t frame = 1; frame <= limit; frame++) {
    if (TitleFrame() == 1) return frame;
  }
  // Frames count from 1, so 0 can only mean that the title was still up at the limit.
  return 0;
}

TEST_F(TitleTest, EndsOnTheReleaseOfTheLeftButtonOnly) {
  Push({MouseDown(SDL_BUTTON_LEFT), MouseDown(SDL_BUTTON_RIGHT), MouseUp(SDL_BUTTON_RIGHT),
        MouseDown(SDL_BUTTON_MIDDLE), MouseUp(SDL_BUTTON_MIDDLE), KeyDown(SDLK_RETURN),
        KeyUp(SDLK_RETURN), QuitEvent(), MouseUp(SDL_BUTTON_LEFT)});
  // The left release is the ninth event, so the eight before it, the left press among them, must
  // each pass without ending the screen.
  EXPECT_EQ(FramesUntilTitleEnds(20), 9);
}

TEST_F(TitleTest, TakesOneEventAFrame) {
  std::vector<SDL_Event> events(10, MouseMotion());
  events.push_back(MouseUp(SDL_BUTTON_LEFT));
  Push(events);
  EXPECT_EQ(FramesUntilTitleEnds(20), 11);
}

TEST_F(TitleTest, ALeftReleaseLeftInTheRecordEndsTheFirstFrame) {
  // The queue is empty, so the poll finds this stale record. Code that leaves a left release here
  // makes the next title screen end at once.
  EventRecord = MouseUp(SDL_BUTTON_LEFT);
  EXPECT_EQ(FramesUntilTitleEnds(1), 1);
}

TEST_F(TitleTest, NothingHappeningKeepsTheTitleUp) { EXPECT_EQ(FramesUntilTitleEnds(5), 0); }

TEST_F(TitleTest, OneFrameDrawsTheSkeletonAndBothTexts) {
  UseCharacterCodesAsLetters();
  TitleFrame();
  EXPECT_EQ(TextsDrawn(26), (std::vector<std::string>{"ZORVANTIKE 32KB"}));
  EXPECT_EQ(TextsDrawn(16), (std::vector<std::string>{"INTRO LATER...PRESS LEFT MOUSE"}));
  const std::vector<VXCall> &calls = VXRecordedCalls();
  // Four calls set up the screen, then each character is one texture call, spaces included: 15 for
  // the title and 30 for the prompt.
  ASSERT_EQ(calls.size(), 4u + 15u + 30u);
  const std::vector<std::string> skeleton = {"VXScreenMode2D", "VXCls", "VXPlotterReset", "VXRainbow"};
  for (size_t i = 0; i < skeleton.size(); i++) EXPECT_EQ(calls[i].name, skeleton[i]);
  const VXCall *background = VXFirstCall("VXRainbow");
  ASSERT_NE(background, nullptr);
  // The comparison is exact and 0.4f widened to double is not 0.4, so the f suffixes matter.
  EXPECT_EQ(background->args, (std::vector<double>{0, 0, 800, 600, 0.4f, 0.1f, 0.2f, 0.1f, 0.05f, 0.05f}));

  // The letters of both texts, in drawing order: the title, then the prompt.
  const std::vector<VXCall> letters = VXRecordedCallsNamed("VXDrawTexture");
  ASSERT_EQ(letters.size(), 15u + 30u);
  struct Text {
    size_t first, letters;
    double x, y, size;
  };
  const Text texts[] = {{0, 15, 150, 110, 26}, {15, 30, 100, 400, 16}};
  for (const Text &text : texts) {
    for (size_t i = 0; i < text.letters; i++) {
      const VXCall &call = letters[text.first + i];
      ASSERT_EQ(call.args.size(), 9u);
      // Letter i stands i + 1 widths and one unit right of the text's x: the title's first is at
      // 150 + 26 + 1 = 177, its second at 203.
      EXPECT_EQ(call.args[1], text.x + (i + 1) * text.size + 1);
      EXPECT_EQ(call.args[2], text.y);
      EXPECT_EQ(call.args[3], text.size);
      EXPECT_EQ(call.args[4], text.size);
      for (size_t c = 5; c < 9; c++) EXPECT_EQ(call.args[c], 1.0);
    }
  }
}

}  // namespace
