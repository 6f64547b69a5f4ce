// The helpers that every real-window test leans on: child processes, the
// virtual X server, screenshots and PNG files, and xdotool input, checked
// against real programs and a real SDL window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/game_start.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "support/x_window.h"

namespace {

// Signal 0 sends nothing and just tests whether the pid exists. A refusal such as EPERM still
// means a process is there, so ESRCH alone counts as gone. A dead child that nobody has waited for
// still counts as alive.
bool PidAlive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// Any stat failure reads as "not there", and links are followed, so a dangling link gives false.
bool PathExists(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Built with push_back so that zero bytes survive; a plain string literal would end at the first
// one. Values up to 255 keep their bit pattern through the cast.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// ---- processes ----

TEST(Process, CapturesOutputAndExitCode) {
  const ProcessResult r = RunProcess({"sh", "-c", "printf 'out\\n'; printf 'err' >&2; exit 3"});
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err");
}

TEST(Process, ExtraEnvironmentAddsReplacesAndRemoves) {
  // These are set in the test process itself, so the child inherits them unless the second
  // argument of RunProcess changes them.
  setenv("ZV_SUPPORT_KEPT", "kept", 1);
  setenv("ZV_SUPPORT_REPLACED", "old", 1);
  setenv("ZV_SUPPORT_REMOVED", "there", 1);
  // The shell form with "-unset" prints that word just when the variable does not exist; one set
  // to empty would print nothing. The value "a=b" shows that an entry is split at its first equals
  // sign.
  const ProcessResult r = RunProcess(
      {"sh", "-c", "printf '%s,%s,%s,%s' \"$ZV_SUPPORT_KEPT\" \"$ZV_SUPPORT_REPLACED\" "
                   "\"$ZV_SUPPORT_ADDED\" \"${ZV_SUPPORT_REMOVED-unset}\""},
      {"ZV_SUPPORT_REPLACED=new", "ZV_SUPPORT_ADDED=a=b", "ZV_SUPPORT_REMOVED"});
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.out, "kept,new,a=b,unset");
}

TEST(Process, TimeoutKillsTheChild) {
  const auto start = std::chrono::steady_clock::now();
  const ProcessResult r = RunProcess({"sleep", "30"}, {}, 200);
  // A loose bound: far above the 200 ms limit so that a busy machine passes, yet well below the 30
  // s the child would sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(r.timedOut);
  // A child ended by a signal has no exit code, so -1 stands there and the signal is given
  // separately.
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.signal, SIGKILL);
}

TEST(Process, MissingProgramIsReportedNotRun) {
  const ProcessResult r = RunProcess({"zv-no-such-program"});
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error.find("zv-no-such-program"), std::string::npos) << r.error;
}

TEST(Process, WaitKillAndScopeEndTheChildByItsPid) {
  // Copied out of the block, because the checks below come after the ChildProcess objects are
  // gone.
  pid_t pid = -1;
  std::string outFile;
  {
    ChildProcess child = StartProcess({"sleep", "30"});
    ASSERT_GT(child.pid, 0) << child.error;
    pid = child.pid;
    outFile = child.stdoutPath;
    EXPECT_TRUE(ProcessRunning(child));
    EXPECT_FALSE(WaitForExit(child, 50));
    // The source must give up its pid. Both objects are destroyed at the end of the block, and
    // just one of them may own the process and its files.
    ChildProcess moved = std::move(child);
    EXPECT_EQ(child.pid, -1);
    EXPECT_TRUE(ProcessRunning(moved));
  }
  // This needs the child to be reaped as well as killed, since a zombie still answers signal 0.
  EXPECT_FALSE(PidAlive(pid)) << "the child outlived its ChildProcess";
  EXPECT_FALSE(PathExists(outFile)) << outFile << " outlived its ChildProcess";

  ChildProcess polite = StartProcess({"sleep", "30"});
  ASSERT_GT(polite.pid, 0) << polite.error;
  // sleep does not catch SIGTERM, so that signal itself must show as the cause of death; SIGKILL
  // here would mean that the request was not enough.
  KillProcess(polite, SIGTERM);
  EXPECT_TRUE(polite.finished);
  EXPECT_EQ(TermSignal(polite), SIGTERM);
  EXPECT_FALSE(ProcessRunning(polite));
}

// ---- the virtual X server ----

TEST(VirtualX, TwoServersRunSideBySideAndStopCleanly) {
  // The first server takes the default size, which the screenshot below expects to be 1024 by 768;
  // the second asks for its own, so a mix-up of the two displays would show in the sizes.
  VirtualDisplay first, second;
  ASSERT_TRUE(StartVirtualDisplay(first)) << first.error;
  ASSERT_TRUE(StartVirtualDisplay(second, 640, 480)) << second.error;
  EXPECT_NE(first.number, second.number);
  EXPECT_EQ(first.name, ":" + std::to_string(first.number));
  EXPECT_EQ(DisplayVariable(second), "DISPLAY=" + second.name);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(first.number);
  const std::string lockFile = "/tmp/.X" + std::to_string(first.number) + "-lock";
  struct stat info;
  const bool socketThere = stat(socket.c_str(), &info) == 0;
  // errno is turned into text at once, before the calls that build the message below can overwrite
  // it.
  const std::string statError = socketThere ? "" : std::strerror(errno);
  EXPECT_TRUE(socketThere) << socket << ": " << statError << "; the server (pid " << first.server.pid << ") "
                           << (ProcessRunning(first.server) ? "runs" : "has gone") << "; " << lockFile
                           << " holds \"" << ReadFileBytes(lockFile) << "\"; Xvfb said: \"" << ReadStderr(first.server)
                           << "\"";

  // Each answers on its own display, at the size asked for.
  Image a, b;
  std::string error;
  ASSERT_TRUE(GrabScreen(first.name, a, &error)) << error;
  ASSERT_TRUE(GrabScreen(second.name, b, &error)) << error;
  EXPECT_EQ(a.width, 1024);
  EXPECT_EQ(a.height, 768);
  EXPECT_EQ(b.width, 640);
  EXPECT_EQ(b.height, 480);

  // Pid and number are saved first, because StopVirtualDisplay resets the number to -1 and the
  // checks after it still need the old values.
  const pid_t server = first.server.pid;
  const int number = first.number;
  StopVirtualDisplay(first);
  EXPECT_FALSE(PidAlive(server)) << "Xvfb (pid " << server << ") still runs after StopVirtualDisplay";
  // Tests running beside this one may already have a new server on the
  // freed number; then its lock file names that server, not ours.
  if (PathExists(socket)) {
    // The lock file holds the server's pid as padded decimal text, and atol skips the leading
    // blanks. Text without a number gives 0, which is no server's pid.
    const std::string lock = ReadFileBytes("/tmp/.X" + std::to_string(number) + "-lock");
    EXPECT_NE(std::atol(lock.c_str()), static_cast<long>(server)) << socket << " outlived its server (pid " << server << "): the lock file holds \"" << lock << "\"";
  }
  EXPECT_EQ(first.number, -1);
}

// ---- the game started from outside ----

// A stand-in for the game's binary: a shell script, removed at the end.
struct Script {
  std::string path = MakeTempFile("zv_script_", ".sh");
  // The body becomes the lines after the interpreter line, so it may be any shell text. The path
  // is already set here, as member initialisers run before the constructor body.
  explicit Script(const std::string &body) {
    std::FILE *file = std::fopen(path.c_str(), "w");
    std::fprintf(file, "#!/bin/sh\n%s\n", body.c_str());
    // Closing writes out the buffered text and must come before the start: Linux refuses to
    // execute a file that is still open for writing.
    std::fclose(file);
    chmod(path.c_str(), 0755);
  }
  ~Script() { std::remove(path.c_str()); }
};

// One that ends at once with `firstExit` on its first start, saying
// "refused" on stderr, and runs `then` on the next.
struct FlakyStart {
  // Must stay declared before the script: members are initialised in declaration order, and the
  // script's text contains this path.
  std::string mark = MakeTempFile("zv_started_");
  Script script;
  // The mark file is the memory between starts. It is tested for content, not existence, so an
  // empty one means "first start". With exit code 3, start one writes x, prints "refused" and
  // exits 3; start two finds the x and runs the other command. If that command returned, the
  // script would go on to the first-start branch again, so callers pass one that replaces or kills
  // the shell.
  FlakyStart(int firstExit, const std::string &then)
      : script("if [ -s '" + mark + "' ]; then " + then + "; fi; echo x > '" + mark + "'; echo refused >&2; exit " +
               std::to_string(firstExit)) {}
  ~FlakyStart() { std::remove(mark.c_str()); }
};

TEST(GameStart, AGameThatEndsBeforeItsWindowIsStartedOnceMoreAndSaysSo) {
  VirtualDisplay display;
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  // exec puts the game in the shell's place under the same pid, so the process that was started is
  // the game itself. Exit code 0 shows that even a clean end counts as ended when no window has
  // appeared.
  FlakyStart flaky(0, std::string("exec '") + ZORVANTIKE_BINARY + "'");
  StartedGame game;
  testing::internal::CaptureStdout();
  const bool shown = StartGameWithWindow(game, flaky.script.path, display, {"SDL_AUDIODRIVER=dummy"});
  // Fetched before the first assertion: a fatal failure would otherwise leave the test with stdout
  // still captured.
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(shown) << game.error;
  EXPECT_NE(game.window, 0u);
  EXPECT_EQ(game.starts, 2);
  EXPECT_NE(said.find("[ RETRY    ] the game ended before its window appeared (exit code 0, stderr: refused"),
            std::string::npos)
      << said;
  EXPECT_TRUE(ProcessRunning(game.process));
}

TEST(GameStart, TwoEndsBeforeTheWindowAreAFailureThatSaysHowEachEnded) {
  VirtualDisplay display;
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  // $$ is the shell's own pid, so the second start dies by SIGSEGV, the signal 11 in the message
  // expected below.
  FlakyStart flaky(3, "kill -SEGV $$");
  StartedGame game;
  testing::internal::CaptureStdout();
  const bool shown = StartGameWithWindow(game, flaky.script.path, display);
  // The text is dropped; the call is there to end the capture.
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(shown);
  EXPECT_EQ(game.window, 0u);
  EXPECT_EQ(game.starts, 2);
  EXPECT_NE(game.error.find("start 1 ended before its window: exit code 3, stderr: refused"), std::string::npos)
      << game.error;
  EXPECT_NE(game.error.find("start 2 ended before its window: ended by signal 11, nothing on stderr"),
            std::string::npos)
      << game.error;
}

TEST(GameStart, AGameThatRunsWithoutAWindowIsReportedRunning) {
  VirtualDisplay display;
  ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
  // With exec there is no shell in between, so ending the started process ends the sleep and
  // leaves no orphan.
  Script windowless("exec sleep 30");
  StartedGame game;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(StartGameWithWindow(game, windowless.path, display, {}, 300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // A second start is for a game that has ended; one that is still running is not started again.
  EXPECT_EQ(game.starts, 1);
  EXPECT_NE(game.error.find("no game window within 300 ms; the game is still running"), std::string::npos)
      << game.error;
}

// ---- pictures ----

TEST(Ppm, ParsesHeadersWithCommentsAndBothSampleSizes) {
  Image image;
  std::string error;
  ASSERT_TRUE(ParsePpm("P6\n# made by hand\n2 1\n255\n" + Bytes({1, 2, 3, 250, 251, 252}), image, &error))
      << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.Pixel(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(image.Pixel(1, 0), (Rgb{250, 251, 252}));
  EXPECT_EQ(image.Pixel(2, 0), (Rgb{0, 0, 0}));  // outside

  // A maximum above 255 means two bytes per sample, high byte first. Scaled to 8 bits, 0x1234
  // becomes 0x12, 0xffff becomes 0xff and 0x0001 becomes 0.
  ASSERT_TRUE(ParsePpm("P6 1 1 65535 " + Bytes({0x12, 0x34, 0xff, 0xff, 0x00, 0x01}), image, &error))
      << error;
  EXPECT_EQ(image.Pixel(0, 0), (Rgb{0x12, 0xff, 0x00}));

  // Samples are scaled by 255/maximum: with 15 as maximum, 15 gives 255 and 5 gives 5 * 255 / 15 =
  // 85.
  ASSERT_TRUE(ParsePpm("P6 1 1 15\n" + Bytes({15, 0, 5}), image, &error)) << error;
  EXPECT_EQ(image.Pixel(0, 0), (Rgb{255, 0, 85}));
}

TEST(Ppm, RefusesWhatIsNotACompletePpm) {
  // In order: no data, the text format P3, no maximum, 3 bytes where 2 by 2 pixels need 12, zero
  // width, and a maximum above 65535. The last has the six bytes that one pixel of two-byte
  // samples needs, so its maximum is the sole reason to refuse it.
  const std::string bad[] = {
      "", "P3\n1 1\n255\n0 0 0", "P6\n1 1\n", "P6\n2 2\n255\n" + Bytes({1, 2, 3}), "P6\n0 1\n255\n",
      "P6\n1 1\n70000\n" + Bytes({0, 0, 0, 0, 0, 0}),
  };
  for (const std::string &bytes : bad) {
    Image image;
    std::string error;
    EXPECT_FALSE(ParsePpm(bytes, image, &error)) << bytes;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Png, ChecksumsMatchTheirKnownValues) {
  const std::string digits = "123456789";
  const auto *d = reinterpret_cast<const uint8_t *>(digits.data());
  EXPECT_EQ(Crc32(d, digits.size()), 0xCBF43926u);
  // The third argument is the checksum so far: the first 4 bytes are summed, then the other 5
  // continue from that result.
  EXPECT_EQ(Crc32(d + 4, 5, Crc32(d, 4)), 0xCBF43926u);  // continued over two parts
  const std::string word = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t *>(word.data()), word.size()), 0x11E60398u);
}

// ImageMagick reads back exactly what was written; the picture needs more
// than one stored block.
TEST(Png, WrittenFilesDecodeToTheSamePixels) {
  // As PNG scanlines this is 250 rows of 1 filter byte and 900 colour bytes, 225250 in all, while
  // a stored block holds at most 65535; so four blocks are needed.
  Image image = MakeImage(300, 250);
  // Red follows the column, green the row and blue mixes both, so swapped axes, shifted rows or
  // exchanged channels would show. Columns past 255 wrap: 299 is stored as 43.
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)});
  const std::string path = MakeTempFile("zv_png_", ".png");
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(WritePng(path, image));
  // The prefixes fix the formats whatever the file's name, and a depth of 8 makes the PPM samples
  // single bytes, to match the original.
  const ProcessResult r = RunProcess({"convert", "png:" + path, "-depth", "8", "ppm:-"});
  std::remove(path.c_str());
  ASSERT_TRUE(r.started) << r.error;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A decoder may merely warn about damage and still exit with 0, so stderr has to be empty too.
  EXPECT_EQ(r.err, "") << "the decoder complained";
  Image back;
  std::string error;
  ASSERT_TRUE(ParsePpm(r.out, back, &error)) << error;
  EXPECT_EQ(back.width, 300);
  EXPECT_EQ(back.height, 250);
  EXPECT_TRUE(back.rgb == image.rgb);
}

TEST(Png, CropKeepsThePartInsideThePicture) {
  Image image = MakeImage(10, 10, {9, 9, 9});
  image.SetPixel(3, 4, {1, 2, 3});
  // 20 columns are asked for from x = 2, but the picture ends at 10, so 8 remain. The marked pixel
  // (3, 4) moves to (3 - 2, 4 - 3) = (1, 1).
  const Image part = CropImage(image, 2, 3, 20, 2);
  EXPECT_EQ(part.width, 8);
  EXPECT_EQ(part.height, 2);
  EXPECT_EQ(part.Pixel(1, 1), (Rgb{1, 2, 3}));
  EXPECT_EQ(part.Pixel(0, 0), (Rgb{9, 9, 9}));
}

// ---- a real SDL window driven through xdotool ----

class DrivenWindow : public ::testing::Test {
 protected:
  static constexpr const char *Title = "support window (test)";

  // Runs once: the tests of this suite share one server and one window. A failure is kept in
  // setupError, and SetUp then fails each test with that text.
  static void SetUpTestSuite() {
    display = std::make_unique<VirtualDisplay>();
    if (!StartVirtualDisplay(*display)) {
      setupError = display->error;
      return;
    }
    // Both variables must be set before SDL_Init, which reads them to choose the driver and the
    // display.
    setenv("DISPLAY", display->name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || (screen = SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE)) == nullptr) {
      setupError = SDL_GetError();
      return;
    }
    SDL_WM_SetCaption(Title, nullptr);
    // Left half red, right half blue.
    SDL_Rect left{0, 0, 160, 240}, right{160, 0, 160, 240};
    SDL_FillRect(screen, &left, SDL_MapRGB(screen->format, 255, 0, 0));
    SDL_FillRect(screen, &right, SDL_MapRGB(screen->format, 0, 0, 255));
    SDL_Flip(screen);
    // Searches by part of the title, which also has "(test)" at its end. The result stays 0 if
    // nothing is found.
    window = FindWindow(display->name, "support window");
    if (window == 0) setupError = "window not found by its name";
  }

  static void TearDownTestSuite() {
    // SDL goes first, while the server still runs: Xlib by default ends the whole process when it
    // loses its connection.
    SDL_Quit();
    display.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(setupError.empty()) << setupError;
    SDL_Event drop;
    // Throws away events left by the window's creation or an earlier test, so that a test does not
    // take an old one for its own.
    while (SDL_PollEvent(&drop) == 1) {
    }
  }

  // Polls until an event passes the test, for up to 5 s.
  static bool AwaitEvent(const std::function<bool(const SDL_Event &)> &wanted, SDL_Event &got) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // Events that do not match are taken off the queue and lost. Callers must therefore wait for
      // events in the order they arrive: a press before its release.
      while (SDL_PollEvent(&got) == 1)
        if (wanted(got)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  static bool AwaitKey(Uint8 type, SDLKey key) {
    SDL_Event e;
    // The type is compared first, because the key fields of the event union mean something just
    // for key events.
    return AwaitEvent([&](const SDL_Event &x) { return x.type == type && x.key.keysym.sym == key; }, e);
  }

  // Held by pointer so that TearDownTestSuite can stop the server at a chosen moment, not at
  // program exit.
  static std::unique_ptr<VirtualDisplay> display;
  static std::string setupError;
  static SDL_Surface *screen;
  static XWindowId window;
};

std::unique_ptr<VirtualDisplay> DrivenWindow::display;
std::string DrivenWindow::setupError;
SDL_Surface *DrivenWindow::screen = nullptr;
XWindowId DrivenWindow::window = 0;

TEST_F(DrivenWindow, IsFoundWithItsTitleAndPlace) {
  EXPECT_EQ(WindowTitle(display->name, window), Title);
  WindowGeometry geometry;
  ASSERT_TRUE(GetWindowGeometry(display->name, window, geometry));
  EXPECT_EQ(geometry.width, 320);
  EXPECT_EQ(geometry.height, 240);
  EXPECT_EQ(FindWindow(display->name, "no window has this name", 200), 0ul);
}

TEST_F(DrivenWindow, ScreenshotsShowWhatItDrew) {
  WindowGeometry at;
  ASSERT_TRUE(GetWindowGeometry(display->name, window, at));
  // This local image hides the fixture's SDL surface of the same name.
  Image screen, own;
  std::string error;
  ASSERT_TRUE(GrabScreen(display->name, screen, &error)) << error;
  ASSERT_TRUE(GrabWindow(display->name, window, own, &error)) << error;
  // The window's place on the display is added, since this picture is of the whole screen. In the
  // window's own picture below, x counts from its left edge, and 159 and 160 are the two sides of
  // the colour border.
  EXPECT_EQ(screen.Pixel(at.x + 10, at.y + 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(screen.Pixel(at.x + 300, at.y + 200), (Rgb{0, 0, 255}));
  ASSERT_EQ(own.width, 320);
  EXPECT_EQ(own.Pixel(159, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(own.Pixel(160, 0), (Rgb{0, 0, 255}));
}

TEST_F(DrivenWindow, KeysArriveAsSdlEvents) {
  ASSERT_TRUE(SendKey(display->name, window, "Return"));
  EXPECT_TRUE(AwaitKey(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_TRUE(AwaitKey(SDL_KEYUP, SDLK_RETURN));
  // Press and release are sent apart, and the press is awaited before the release goes out, which
  // shows that the key down arrives by itself.
  ASSERT_TRUE(SendKeyDown(display->name, window, "space"));
  EXPECT_TRUE(AwaitKey(SDL_KEYDOWN, SDLK_SPACE));
  ASSERT_TRUE(SendKeyUp(display->name, window, "space"));
  EXPECT_TRUE(AwaitKey(SDL_KEYUP, SDLK_SPACE));
}

TEST_F(DrivenWindow, MouseButtonsArriveWhereTheyWereClicked) {
  struct Case {
    const char *what;
    std::function<bool()> act;
    Uint8 type;
    int button, x, y;
  };
  const std::string d = display->name;
  // The order matters: the first row holds the middle button down and the second lets it go. A
  // click yields both a press and a release; the left row waits for the release and the right row
  // for the press.
  const Case cases[] = {
      {"middle press", [&] { return MouseDown(d, window, 30, 40, 2); }, SDL_MOUSEBUTTONDOWN, 2, 30, 40},
      {"middle release", [&] { return MouseUp(d, window, 30, 40, 2); }, SDL_MOUSEBUTTONUP, 2, 30, 40},
      {"left click", [&] { return ClickMouse(d, window, 200, 100); }, SDL_MOUSEBUTTONUP, 1, 200, 100},
      {"right click", [&] { return ClickMouse(d, window, 5, 230, 3); }, SDL_MOUSEBUTTONDOWN, 3, 5, 230},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(c.act()) << c.what;
    SDL_Event e;
    // Matches by type alone, so a wrong button or place fails in the comparisons below with its
    // value, not as a timeout.
    ASSERT_TRUE(AwaitEvent([&](const SDL_Event &x) { return x.type == c.type; }, e)) << c.what;
    EXPECT_EQ(e.button.button, c.button) << c.what;
    EXPECT_EQ(e.button.x, c.x) << c.what;
    EXPECT_EQ(e.button.y, c.y) << c.what;
  }
  ASSERT_TRUE(MoveMouse(d, window, 111, 99));
  SDL_Event e;
  // Asking for x = 111 skips motion events left from the clicks above, and the right button's
  // release is passed over by its type.
  ASSERT_TRUE(AwaitEvent([](const SDL_Event &x) { return x.type == SDL_MOUSEMOTION && x.motion.x == 111; }, e));
  EXPECT_EQ(e.motion.y, 99);
}

}  // namespace
