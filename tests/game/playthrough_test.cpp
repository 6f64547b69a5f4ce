// A seeded game played by a scripted pilot through real SDL key events: it
// turns toward the nearest enemy, thrusts when it is far and keeps firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/display.h"
#include "game/flight.h"
#include "game/levels.h"
#include "game/play.h"
#include "game/startup.h"
#include "game/title.h"
#include "base/random.h"
#include "base/state.h"
#include "game/upgrade.h"
#include "game_fixture.h"
#include "gfx/font.h"
#include "gfx/textures.h"
#include "sound/sound_service.h"
#include "support/sound_service_hooks.h"
#include "support/golden.h"

namespace {

struct Controls {
  int32_t left, right, up, space;
};

// The keys the pilot wants held, from where the nearest enemy is on screen.
Controls PilotWants() {
  const Enemy *nearest = nullptr;
  float best = 1e30f;
  EnemyList->Reset();
  while (const Enemy *enemy = static_cast<const Enemy *>(EnemyList->Next())) {
    const float d = enemy->x * enemy->x + enemy->y * enemy->y;
    if (d < best) best = d, nearest = enemy;
  }
  if (!nearest) return {0, 0, 0, 1};
  const double a = ShipAngle * M_PI / 180.0;
  // On screen the world is turned by ShipAngle; the ship points up.
  const double sx = nearest->x * std::cos(a) - nearest->y * std::sin(a);
  const double sy = nearest->x * std::sin(a) + nearest->y * std::cos(a);
  const double off = std::atan2(sx, -sy) * 180.0 / M_PI;  // degrees right of straight up
  const double distance = std::sqrt(best);
  return {off < -3.0 ? 1 : 0, off > 3.0 ? 1 : 0, distance > 180.0 && std::fabs(off) < 40.0 ? 1 : 0, 1};
}

// At most one key event a frame, for the first key not yet as wanted.
void PilotPushesKeys() {
  const Controls want = PilotWants();
  struct Key {
    int32_t wanted, held;
    SDLKey key;
  };
  const Key keys[] = {{want.left, LeftHeld, SDLK_LEFT},
                      {want.right, RightHeld, SDLK_RIGHT},
                      {want.up, UpHeld, SDLK_UP},
                      {want.space, SpaceHeld, SDLK_SPACE}};
  for (const Key &key : keys) {
    if (key.wanted == key.held) continue;
    Push({key.wanted ? KeyDown(key.key) : KeyUp(key.key)});
    return;
  }
}

class PlaythroughTest : public SdlEventTest {
 protected:
  void SetUp() override {
    SdlEventTest::SetUp();
    UseCharacterCodesAsLetters();
    testclock::Now = 1000;
    LastFrameTime = 1000;
  }
};

// The points that destroying one enemy of `type` earns, the pieces it
// breaks into included: one placed alone far from the ship, and every
// enemy of the list destroyed until none is left.
int32_t PointsForDestroying(int32_t type) {
  const int32_t before = Score;
  SpawnEnemy(type, 500, 500);
  for (int32_t round = 0; EnemyList->Count() > 0 && round < 100; round++) {
    EnemyList->Reset();
    while (Enemy *enemy = static_cast<Enemy *>(EnemyList->Next())) enemy->hitPoints = -1;
    UpdateEnemies();
  }
  ClearDebris();
  ClearSparks();
  VXClearRecording();
  return Score - before;
}

// What clearing a level earns, from its row of the level table.
int32_t PointsOfLevel(int32_t level) {
  int32_t points = 0;
  for (int32_t group = 0; group < SpawnGroups; group++) {
    const int32_t type = LevelTable[level][2 * group], count = LevelTable[level][2 * group + 1];
    if (count > 0) points += count * PointsForDestroying(type);
  }
  return points;
}

TEST_F(PlaythroughTest, APilotClearsTheFirstThreeLevels) {
  int32_t points = 0;  // before the seed: destroying enemies draws from the random source
  for (int32_t level = 1; level <= 3; level++) points += PointsOfLevel(level);
  SeedRandom(2026);
  NewGame();
  int32_t credits = Credits;
  for (int32_t level = 1; level <= 3; level++) {
    ASSERT_TRUE(BeginLevel());
    Push({KeyDown(SDLK_RETURN)});
    testclock::Now += 17;
    VXClearRecording();
    UpgradeFrame();
    ASSERT_EQ(UpgradeDone, 1);
    const std::vector<std::string> status = TextsDrawn(16);
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[2], "LEVEL:" + std::to_string(level));
    EXPECT_EQ(TextsDrawn(20).back(), std::to_string(credits));

    BeginPlay();
    int32_t frames = 0;
    while (LevelOutcome == 0 && frames < 40000) {
      PilotPushesKeys();
      testclock::Now += 17;
      VXClearRecording();
      PlayFrame();
      frames++;
    }
    ASSERT_EQ(LevelOutcome, 1) << "level " << level << " after " << frames << " frames, "
                               << EnemyCount << " enemies left";
    const int32_t scoreBefore = Score;
    EndLevel();
    EXPECT_EQ(Score, scoreBefore);
    EXPECT_EQ(EnemyList->Count(), 0);
    credits += LevelTable[level][RewardColumn];
  }
  // Every enemy and every piece it broke into was destroyed and scored.
  EXPECT_GT(points, 0);
  EXPECT_EQ(Score, points);
  EXPECT_EQ(Credits, credits);
  EXPECT_EQ(Level, 3);
}


// The whole game replayed: the title, the five levels and the title again,
// through the loops main() runs, each frame stepped by the frame-shown hook.

// 64-bit FNV-1a over a canonical byte stream: integers little-endian, a
// double by its bit pattern, a name by its bytes and a closing 0.
class Digest {
 public:
  void Byte(uint8_t byte) { value_ = (value_ ^ byte) * 1099511628211ull; }
  void Word(uint32_t word) {
    for (int32_t i = 0; i < 4; i++) Byte(static_cast<uint8_t>(word >> (8 * i)));
  }
  void Real(double real) {
    uint64_t bits;
    std::memcpy(&bits, &real, sizeof bits);
    for (int32_t i = 0; i < 8; i++) Byte(static_cast<uint8_t>(bits >> (8 * i)));
  }
  void Call(const VXCall &call) {
    for (char c : call.name) Byte(static_cast<uint8_t>(c));
    Byte(0);
    Word(static_cast<uint32_t>(call.args.size()));
    for (double arg : call.args) Real(arg);
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

// One stage of the game: a title screen, or a level's upgrade screen and play.
// A row of replay_stages.inc.
struct Stage {
  const char *name;
  int32_t frames;
  uint64_t draws;        // every VX call of its frames, in order
  uint64_t sounds;       // every sound started, (number, flags) in order
  int32_t soundStarts;
  int32_t score, credits;                         // once it is over: a level's reward paid
  int32_t enemies, shots, sparks, debris, stars;  // list sizes after its last frame
};

// The title, every level of the level table, the title again.
constexpr int32_t ReplayStages = LevelCount + 2;
const char *StageName(size_t index) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {"title"};
    for (int32_t level = 1; level <= LevelCount; level++) list.push_back("level " + std::to_string(level));
    list.push_back("title again");
    list.push_back("extra");  // any stage past the last
    return list;
  }();
  return names[std::min(index, names.size() - 1)].c_str();
}
constexpr uint64_t ReplaySeed = 2026;
constexpr int32_t ReplayFrameMs = 17;
constexpr int32_t TitleFrames = 40;    // the left button goes down after frame 35, up in frame 40
constexpr int32_t UpgradeFrames = 12;  // Return goes down after the 12th upgrade frame
// Every screen of the replay is bounded in frames: one that does not end
// within its bound stops the replay there, named, rather than running on
// for ever. The title and the upgrade screen end within a frame or two of
// their event; play is a pilot's, who clears any level well within it.
constexpr int32_t ScreenGrace = 60;     // frames past the ending event
constexpr int32_t PlayFrameLimit = 40000;

// The expected replay: its rows in replay_stages.inc, its frame marks in
// replay_frames.inc. With ZORVANTIKE_GOLDEN_DIR set the test writes both as
// this build plays them; `make goldens` does that on the native build and
// then checks every other build against them. Regenerate them only for a
// deliberate change of what the game draws or plays, named in the commit.
// A row must hold on every build; one that differs is a fault to find first.
// A build that must keep a difference of its platform's own (its libm's
// sine, say) gets table files of its own, chosen by #if with the cause
// named, and a stage of make goldens that writes them.
const Stage ExpectedStages[] = {
#include "replay_stages.inc"
};

// One mark a frame of each stage: six bits of the digest of that frame's
// own stream (its calls and the sounds started among them), so a change
// in one frame moves that frame's mark alone. A frame that differs keeps
// its mark one time in 64; the stage's row still tells it differs.
const char *const ExpectedFrameMarks[] = {
#include "replay_frames.inc"
};
constexpr size_t RecordedStages = std::size(ExpectedStages);
static_assert(std::size(ExpectedFrameMarks) == RecordedStages, "a string of marks for every row");

char FrameMark(uint64_t digest) {
  static const char Marks[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
  digest ^= digest >> 32;
  digest ^= digest >> 16;
  digest ^= digest >> 8;
  return Marks[digest & 63];
}

// A sound start in a frame's stream: before the VX call at `position`.
struct StartedSound {
  size_t position;
  int32_t number, flags;
};

VXCall SoundCall(const StartedSound &sound) { return {"StartSound", {double(sound.number), double(sound.flags)}}; }

struct StageRun {
  int32_t level = 0;
  Stage got{};
  Digest draws, sounds;
  std::string marks;
  std::vector<VXCall> tail;  // sounds started after its last frame
  std::vector<VXCall> kept;  // the stream of the frame asked for
};

// Where a replay stopped by a screen past its bound goes on: PlayReplay.
// Nothing that the jump leaves behind needs destroying: the game's loops
// and the hook hold no objects at that point.
std::jmp_buf ReplayStop;

// What the hooks see. Sounds go to the stage of the Level they start in:
// the cleared-level sound to its level, the upgrade loop to the next one.
class Replay {
 public:
  Replay(int32_t keepStage, int32_t keepFrame) : keepStage_(keepStage), keepFrame_(keepFrame) {}

  // Why the replay stopped before its end, or "".
  std::string stopped;

  void SoundStarted(int32_t number, int32_t flags) {
    FollowLevel();
    StageRun &stage = stages_.back();
    stage.sounds.Word(static_cast<uint32_t>(number));
    stage.sounds.Word(static_cast<uint32_t>(flags));
    stage.got.soundStarts++;
    sounds_.push_back({VXRecordedCalls().size(), number, flags});
  }

  void FrameShown() {
    FollowLevel();
    StageRun &stage = stages_.back();
    stage.marks += FrameMark(TakeFrameStream(stage));
    stage.got.frames++;
    stage.got.enemies = EnemyList->Count();
    stage.got.shots = ShotList->Count();
    stage.got.sparks = SparkList->Count();
    stage.got.debris = DebrisList->Count();
    stage.got.stars = StarList->Count();
    testclock::Now += ReplayFrameMs;
    PushForNextFrame(stage);
    const std::string overrun = ScreenOverrun(stage);
    if (overrun.empty()) return;
    stopped = std::string(stage.got.name) + ": " + overrun;
    ADD_FAILURE() << "the replay stops in " << stopped;
    std::longjmp(ReplayStop, 1);
  }

  void Finish() { CloseStage(); }
  const std::vector<StageRun> &Stages() const { return stages_; }

 private:
  // The level flow runs between two frames; a new Level is a new stage.
  void FollowLevel() {
    if (!stages_.empty() && stages_.back().level == Level) return;
    CloseStage();
    const size_t index = stages_.size();
    stages_.emplace_back();
    stages_.back().level = Level;
    stages_.back().got.name = StageName(index);
    inPlay_ = false;
  }

  // The frame's stream into the stage's digests; returns the digest of
  // the frame's stream alone.
  uint64_t TakeFrameStream(StageRun &stage) {
    Digest frame;
    const bool keep = static_cast<int32_t>(stages_.size()) - 1 == keepStage_ && stage.got.frames == keepFrame_;
    const std::vector<VXCall> &calls = VXRecordedCalls();
    size_t sound = 0;
    for (size_t i = 0; i <= calls.size(); i++) {
      for (; sound < sounds_.size() && sounds_[sound].position == i; sound++) {
        const VXCall call = SoundCall(sounds_[sound]);
        frame.Call(call);
        if (keep) stage.kept.push_back(call);
      }
      if (i == calls.size()) break;
      stage.draws.Call(calls[i]);
      frame.Call(calls[i]);
      if (keep) stage.kept.push_back(calls[i]);
    }
    sounds_.clear();
    VXClearRecording();
    return frame.Value();
  }

  void CloseStage() {
    if (stages_.empty()) return;
    StageRun &stage = stages_.back();
    for (const StartedSound &sound : sounds_) stage.tail.push_back(SoundCall(sound));
    sounds_.clear();
    stage.got.draws = stage.draws.Value();
    stage.got.sounds = stage.sounds.Value();
    stage.got.score = Score;
    stage.got.credits = Credits;
  }

  void PushForNextFrame(const StageRun &stage) {
    const int32_t frames = stage.got.frames;
    if (stage.level == 0) {
      if (frames == TitleFrames - 5) Push({MouseDown(SDL_BUTTON_LEFT)});
      if (frames == TitleFrames) Push({MouseUp(SDL_BUTTON_LEFT)});  // the title polls after its flip
      return;
    }
    if (!inPlay_) {
      if (UpgradeDone == 0) {
        if (frames == UpgradeFrames) Push({KeyDown(SDLK_RETURN)});
        return;
      }
      inPlay_ = true;
      playStart_ = frames;
    }
    if (LevelOutcome == 0) PilotPushesKeys();
  }

  // What is wrong when the screen now showing has gone on past its bound.
  std::string ScreenOverrun(const StageRun &stage) const {
    const int32_t frames = stage.got.frames;
    if (stage.level == 0) {
      if (frames <= TitleFrames + ScreenGrace) return "";
      return "the title screen goes on " + std::to_string(ScreenGrace) + " frames after the left button's release";
    }
    if (!inPlay_) {
      if (frames <= UpgradeFrames + ScreenGrace) return "";
      return "the upgrade screen goes on " + std::to_string(ScreenGrace) + " frames after Return";
    }
    if (frames - playStart_ < PlayFrameLimit) return "";
    return "play goes on after " + std::to_string(PlayFrameLimit) + " frames, " + std::to_string(EnemyCount) +
           " enemies left (LevelOutcome " + std::to_string(LevelOutcome) + ")";
  }

  std::vector<StageRun> stages_;
  std::vector<StartedSound> sounds_;
  bool inPlay_ = false;
  int32_t playStart_ = 0;  // the stage's frames before play
  int32_t keepStage_, keepFrame_;
};

Replay *Running;
void ReplaySoundStarted(int32_t number, int32_t flags) { Running->SoundStarted(number, flags); }
void ReplayFrameShown() { Running->FrameShown(); }

// Start-up as the game runs it, but without the sound service, the
// window and the sounds (the replay watches the sounds started instead):
// every catch goes to the recording layer, whose handles count from 1, and
// the stars are placed from a seeded random source.
bool ReplayStartUpStep(StartUpStep step) {
  switch (step) {
    case StartUpStep::SoundService:
    case StartUpStep::Window:
    case StartUpStep::Sounds:
      return false;
    case StartUpStep::DrawingLayer:
      VXResetTextures();
      return false;
    case StartUpStep::Stars:
      SeedRandom(ReplaySeed);
      return true;
    default:
      return true;
  }
}

void StartReplayGame() {
  StartUp(ReplayStartUpStep);
  LastFrameTime = 1000;
  VXClearRecording();
  testclock::Now = LastFrameTime + ReplayFrameMs;
}

// Title, a whole game, title: main()'s loops in main()'s order. With a
// stage and frame given, that frame's stream is kept. A screen that runs
// past its bound ends the replay there (the failure names it), with
// `stopped` saying where.
std::vector<StageRun> PlayReplay(int32_t keepStage = -1, int32_t keepFrame = -1, std::string *stopped = nullptr) {
  Replay replay(keepStage, keepFrame);
  StartReplayGame();
  Running = &replay;
  WatchSoundStarts(ReplaySoundStarted);
  SetFrameShownHook(ReplayFrameShown);
  if (setjmp(ReplayStop) == 0) {
    RunTitleScreen();
    RunGame();
    RunTitleScreen();
  }
  if (stopped) *stopped = replay.stopped;
  SetFrameShownHook(nullptr);
  WatchSoundStarts(nullptr);
  Running = nullptr;
  replay.Finish();
  return replay.Stages();
}

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIx64 "ull", value);
  return text;
}

std::string RowText(const Stage &s) {
  char text[320];
  std::snprintf(text, sizeof text, "{\"%s\", %d, %s, %s, %d, %d, %d, %d, %d, %d, %d, %d},", s.name, s.frames,
                Hex(s.draws).c_str(), Hex(s.sounds).c_str(), s.soundStarts, s.score, s.credits, s.enemies,
                s.shots, s.sparks, s.debris, s.stars);
  return text;
}

// The fields of a row that differ, as "name expected -> got".
std::string RowDifferences(const Stage &expected, const Stage &got) {
  struct Field {
    const char *name;
    std::string expected, got;
  };
  const Field fields[] = {
      {"name", expected.name, got.name},
      {"frames", std::to_string(expected.frames), std::to_string(got.frames)},
      {"draws", Hex(expected.draws), Hex(got.draws)},
      {"sounds", Hex(expected.sounds), Hex(got.sounds)},
      {"sound starts", std::to_string(expected.soundStarts), std::to_string(got.soundStarts)},
      {"score", std::to_string(expected.score), std::to_string(got.score)},
      {"credits", std::to_string(expected.credits), std::to_string(got.credits)},
      {"enemies", std::to_string(expected.enemies), std::to_string(got.enemies)},
      {"shots", std::to_string(expected.shots), std::to_string(got.shots)},
      {"sparks", std::to_string(expected.sparks), std::to_string(got.sparks)},
      {"debris", std::to_string(expected.debris), std::to_string(got.debris)},
      {"stars", std::to_string(expected.stars), std::to_string(got.stars)},
  };
  std::string text;
  for (const Field &field : fields) {
    if (field.expected != field.got) text += std::string("  ") + field.name + " " + field.expected + " -> " + field.got + "\n";
  }
  return text;
}

std::string CallText(const VXCall &call) {
  std::string text = call.name + "(";
  for (size_t i = 0; i < call.args.size(); i++) {
    char arg[40];
    std::snprintf(arg, sizeof arg, "%.9g", call.args[i]);
    text += (i ? ", " : "") + std::string(arg);
  }
  return text + ")";
}

std::string StreamText(const std::vector<VXCall> &calls) {
  std::string text;
  for (size_t i = 0; i < calls.size(); i++) text += "    #" + std::to_string(i) + " " + CallText(calls[i]) + "\n";
  return text;
}

// The first frame whose mark differs, or -1 when every mark agrees.
int32_t FirstDifferingFrame(const std::string &expected, const std::string &got) {
  const size_t shorter = std::min(expected.size(), got.size());
  for (size_t i = 0; i < shorter; i++)
    if (expected[i] != got[i]) return static_cast<int32_t>(i);
  return expected.size() == got.size() ? -1 : static_cast<int32_t>(shorter);
}

// The two tables as this build plays them, in the form of their files.
std::string StagesText(const std::vector<StageRun> &stages) {
  std::string text =
      "// The rows of the replay (tests/game/playthrough_test.cpp), one a stage:\n"
      "// name, frames, draws and sounds digests, sound starts, score, credits and\n"
      "// the list sizes after its last frame. Written by `make goldens`.\n"
      "// clang-format off\n";
  for (const StageRun &stage : stages) text += RowText(stage.got) + "\n";
  return text + "// clang-format on\n";
}

std::string FramesText(const std::vector<StageRun> &stages) {
  std::string text =
      "// The frame marks of the replay (tests/game/playthrough_test.cpp), one\n"
      "// string a stage, a mark a frame: six bits of the digest of that frame's\n"
      "// own calls and sounds. Written by `make goldens`.\n";
  for (const StageRun &stage : stages) {
    text += std::string("// ") + stage.got.name + "\n";
    for (size_t at = 0; at < stage.marks.size(); at += 72) text += "\"" + stage.marks.substr(at, 72) + "\"\n";
    text += ",\n";
  }
  return text;
}

std::string FrameHeader(int32_t index, int32_t frame) {
  return std::string(StageName(static_cast<size_t>(index))) + ", frame " + std::to_string(frame) + ":";
}

// The first call of the frame that differs from a listing that
// ZORVANTIKE_REPLAY_FRAME printed on another build, with the calls before it.
std::string CompareWithListing(const char *path, int32_t index, int32_t frame, const std::vector<VXCall> &got) {
  std::ifstream listing(path);
  std::string line;
  while (std::getline(listing, line) && line != FrameHeader(index, frame)) {
  }
  if (!listing) return std::string("  ") + path + " holds no listing of " + FrameHeader(index, frame) + "\n";
  std::vector<std::string> expected;
  while (std::getline(listing, line) && line.compare(0, 5, "    #") == 0) {
    const size_t space = line.find(' ', 5);
    if (space != std::string::npos) expected.push_back(line.substr(space + 1));
  }
  size_t at = 0;
  while (at < expected.size() && at < got.size() && expected[at] == CallText(got[at])) at++;
  if (at == expected.size() && at == got.size()) return "  the frame agrees with " + std::string(path) + "\n";
  std::string text = "  first differing call: #" + std::to_string(at) + "\n";
  for (size_t i = at < 3 ? 0 : at - 3; i < at; i++) text += "    same     #" + std::to_string(i) + " " + expected[i] + "\n";
  text += "    expected #" + std::to_string(at) + " " + (at < expected.size() ? expected[at] : "(the frame ends)") + "\n";
  text += "    got      #" + std::to_string(at) + " " + (at < got.size() ? CallText(got[at]) : "(the frame ends)") + "\n";
  return text;
}

// Where the replay first parts from the record: the stage, the frame and
// that frame's stream as this build makes it. Given the same frame's listing
// from the last build that passed (ZORVANTIKE_REPLAY_FRAME=stage:frame
// prints it, ZORVANTIKE_REPLAY_EXPECTED=file hands it in), the first call
// that differs, expected against got.
std::string FirstDifference(const std::vector<StageRun> &stages) {
  for (int32_t index = 0; index < ReplayStages; index++) {
    const StageRun &stage = stages[static_cast<size_t>(index)];
    const int32_t frame = FirstDifferingFrame(ExpectedFrameMarks[index], stage.marks);
    if (frame < 0) {
      if (RowDifferences(ExpectedStages[index], stage.got).empty()) continue;
      return std::string("first difference: ") + stage.got.name +
             ": every frame's mark agrees, yet its row differs: the sounds after its last frame (below), or a\n"
             "  frame that differs and kept its mark (one time in 64); sounds after its last frame:\n" +
             StreamText(stage.tail);
    }
    std::string text = std::string("first difference: ") + stage.got.name + ", frame " + std::to_string(frame) +
                       " (counted from 0; frames 0.." + std::to_string(frame - 1) + " agree)\n";
    if (frame >= stage.got.frames) return text + "  the stage ends before that frame\n";
    const int32_t expectedFrames = static_cast<int32_t>(std::strlen(ExpectedFrameMarks[index]));
    if (frame >= expectedFrames) return text + "  the record ends before that frame\n";
    const std::vector<VXCall> got = PlayReplay(index, frame)[static_cast<size_t>(index)].kept;
    const std::string asked = std::to_string(index) + ":" + std::to_string(frame);
    if (const char *path = std::getenv("ZORVANTIKE_REPLAY_EXPECTED")) return text + CompareWithListing(path, index, frame, got);
    return text + "  for the first differing call, on the last build that passed:\n" +
           "    ZORVANTIKE_REPLAY_FRAME=" + asked + " game_tests --gtest_filter='Replay*' > expected.txt\n" +
           "  and here: ZORVANTIKE_REPLAY_EXPECTED=expected.txt game_tests --gtest_filter='Replay*'\n" +
           "  the frame as this build draws and plays it:\n" + StreamText(got);
  }
  return "";
}

class ReplayTest : public SdlEventTest {
 protected:
  void TearDown() override {
    SetFrameShownHook(nullptr);
    WatchSoundStarts(nullptr);
    SdlEventTest::TearDown();
  }
};

TEST_F(ReplayTest, TheWholeGameDrawsAndSoundsAsRecorded) {
  ASSERT_EQ(WorldStartSound, &StartSound);  // so the watcher sees the world's sounds too
  std::string stopped;
  const std::vector<StageRun> stages = PlayReplay(-1, -1, &stopped);
  ASSERT_EQ(stopped, "") << "a screen did not end: no table is written";
  ASSERT_EQ(stages.size(), static_cast<size_t>(ReplayStages));
  if (!GoldenDir().empty()) {
    EXPECT_TRUE(WriteGoldenFile("replay_stages.inc", StagesText(stages))) << GoldenDir();
    EXPECT_TRUE(WriteGoldenFile("replay_frames.inc", FramesText(stages))) << GoldenDir();
  }
  ASSERT_EQ(RecordedStages, static_cast<size_t>(ReplayStages))
      << "replay_stages.inc records " << RecordedStages << " stages; the game plays the title, " << LevelCount
      << " levels and the title again; " << GoldenHint;
  if (const char *asked = std::getenv("ZORVANTIKE_REPLAY_FRAME")) {
    int32_t index = 0, frame = 0;
    if (std::sscanf(asked, "%d:%d", &index, &frame) == 2 && index >= 0 && index < ReplayStages) {
      const std::vector<StageRun> again = PlayReplay(index, frame);
      std::printf("%s\n%s", FrameHeader(index, frame).c_str(),
                  StreamText(again[static_cast<size_t>(index)].kept).c_str());
    }
  }
  bool same = true;
  for (int32_t index = 0; index < ReplayStages; index++) {
    const std::string differences = RowDifferences(ExpectedStages[index], stages[static_cast<size_t>(index)].got);
    EXPECT_TRUE(differences.empty()) << StageName(static_cast<size_t>(index)) << " differs (expected -> got):\n"
                                     << differences;
    same = same && differences.empty() && ExpectedFrameMarks[index] == stages[static_cast<size_t>(index)].marks;
  }
  if (!same) {
    ADD_FAILURE() << FirstDifference(stages) << GoldenHint;
  } else {
    EXPECT_EQ(StagesText(stages), PinnedFileText("tests/game/replay_stages.inc")) << "written otherwise than pinned";
    EXPECT_EQ(FramesText(stages), PinnedFileText("tests/game/replay_frames.inc")) << "written otherwise than pinned";
  }
  // Back to the title: it draws as it did before the game.
  EXPECT_EQ(stages.back().got.draws, stages.front().got.draws);
  EXPECT_EQ(Level, 0);
}

}  // namespace
