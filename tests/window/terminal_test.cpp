// The real game started from a terminal with no X display. Left to choose,
// the game takes SDL's X driver and leaves at once: not a byte on the
// terminal, whatever its type. A text-mode driver named in SDL_VIDEODRIVER
// (classic SDL 1.2 has one; it switches the terminal to raw input, the
// alternate screen, a hidden cursor and mouse reports) may write there, but
// the game gives the terminal back as it found it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// What the child wrote to the terminal, how it ended, and the terminal's
// line settings before it started and after it ended.
struct TerminalRun {
  std::string error;
  std::string bytes;
  int status = -1;
  bool timedOut = false;
  termios before{}, after{};
};

// The game on the slave side of a new pseudo-terminal, as its controlling
// terminal and its stdin, stdout and stderr; the test keeps both sides open,
// so the settings the game left can still be read after it has gone.
// Each "NAME=value" of `environment` is set in the child, a bare "NAME" unset.
TerminalRun RunInTerminal(const std::vector<std::string> &environment, int timeoutMs) {
  TerminalRun run;
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    run.error = std::string("openpty: ") + std::strerror(errno);
    return run;
  }
  tcgetattr(slave, &run.before);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; fd++) dup2(slave, fd);
    close(master);
    if (slave > 2) close(slave);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const std::string &variable : environment) {
      const size_t equals = variable.find('=');
      if (equals == std::string::npos) {
        unsetenv(variable.c_str());
      } else {
        setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
      }
    }
    execl(ZORVANTIKE_BINARY, ZORVANTIKE_BINARY, static_cast<char *>(nullptr));
    _exit(127);
  }
  if (pid < 0) {
    run.error = std::string("fork: ") + std::strerror(errno);
    close(master);
    close(slave);
    return run;
  }
  // Keep reading: a full terminal buffer would stop the game mid-write.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool exited = false;
  while (!exited) {
    pollfd readable{master, POLLIN, 0};
    if (poll(&readable, 1, 20) > 0 && (readable.revents & POLLIN)) {
      char chunk[4096];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) run.bytes.append(chunk, static_cast<size_t>(got));
    }
    exited = waitpid(pid, &run.status, WNOHANG) == pid;
    if (!exited && std::chrono::steady_clock::now() > deadline) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      exited = true;
    }
  }
  // What was written just before the end.
  for (;;) {
    pollfd readable{master, POLLIN, 0};
    if (poll(&readable, 1, 50) <= 0 || !(readable.revents & POLLIN)) break;
    char chunk[4096];
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got <= 0) break;
    run.bytes.append(chunk, static_cast<size_t>(got));
  }
  tcgetattr(slave, &run.after);
  close(master);
  close(slave);
  return run;
}

// The DEC private modes the bytes leave set, by number: every
// "ESC [ ? n ; m ... h" sets its modes, "... l" resets them, the last one
// counts. Modes never mentioned are absent.
std::map<int, bool> FinalPrivateModes(const std::string &bytes) {
  std::map<int, bool> modes;
  for (size_t i = 0; i + 2 < bytes.size(); i++) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[' || bytes[i + 2] != '?') continue;
    size_t end = i + 3;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) end++;
    if (end >= bytes.size() || (bytes[end] != 'h' && bytes[end] != 'l')) continue;
    const bool set = bytes[end] == 'h';
    const std::string list = bytes.substr(i + 3, end - i - 3);
    size_t start = 0;
    while (start <= list.size()) {
      size_t semicolon = list.find(';', start);
      if (semicolon == std::string::npos) semicolon = list.size();
      if (semicolon > start) modes[std::atoi(list.substr(start, semicolon - start).c_str())] = set;
      start = semicolon + 1;
    }
    i = end;
  }
  return modes;
}

bool ModeLeftSet(const std::map<int, bool> &modes, int mode) {
  const auto found = modes.find(mode);
  return found != modes.end() && found->second;
}

void ExpectTheTerminalAsItWas(const TerminalRun &run) {
  // Line settings: echo, canonical input, signals, output processing.
  EXPECT_EQ(run.after.c_lflag, run.before.c_lflag);
  EXPECT_EQ(run.after.c_iflag, run.before.c_iflag);
  EXPECT_EQ(run.after.c_oflag, run.before.c_oflag);
  EXPECT_EQ(run.after.c_cflag, run.before.c_cflag);
  EXPECT_EQ(std::memcmp(run.after.c_cc, run.before.c_cc, sizeof run.before.c_cc), 0);

  // Screen modes: back on the normal screen, the cursor shown (a hidden
  // one is mode 25 reset), no mouse reporting of any kind.
  const std::map<int, bool> modes = FinalPrivateModes(run.bytes);
  for (int alternateScreen : {47, 1047, 1049}) EXPECT_FALSE(ModeLeftSet(modes, alternateScreen)) << alternateScreen;
  const auto cursor = modes.find(25);
  EXPECT_TRUE(cursor == modes.end() || cursor->second) << "cursor left hidden";
  for (int mouse = 1000; mouse <= 1006; mouse++) EXPECT_FALSE(ModeLeftSet(modes, mouse)) << mouse;
}

// A terminal type that is known, missing, empty, too poor for a screen or
// unknown to terminfo: a text-mode library would fail on most of them.
TEST(GameInATerminalTest, WritesNothingThereWhateverItsType) {
  for (const char *terminal : {"TERM=xterm", "TERM", "TERM=", "TERM=dumb", "TERM=xterm-nonexistent"}) {
    SCOPED_TRACE(terminal);
    const TerminalRun run = RunInTerminal({terminal, "SDL_VIDEODRIVER"}, 10000);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_FALSE(run.timedOut);
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.bytes, "");
    ExpectTheTerminalAsItWas(run);
  }
}

TEST(GameInATerminalTest, ATextModeDriverLeavesTheTerminalAsItFoundIt) {
  const TerminalRun run = RunInTerminal({"TERM=xterm", "SDL_VIDEODRIVER=caca"}, 10000);
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  ExpectTheTerminalAsItWas(run);
}

// The reading of the modes itself, on sequences as terminal libraries write them.
TEST(GameInATerminalTest, FinalModesFollowTheLastSequenceOfEach) {
  const std::string bytes =
      "\x1b[?1049h\x1b[22;0;0t\x1b[?25l\x1b[?1000;1006h"  // set up
      "text\x1b[1;1H\x1b[?1000l"                          // mouse clicks off again
      "\x1b[?12l\x1b[?25h\x1b[?1049l";                    // back to normal
  const std::map<int, bool> modes = FinalPrivateModes(bytes);
  EXPECT_FALSE(ModeLeftSet(modes, 1049));
  EXPECT_FALSE(ModeLeftSet(modes, 1000));
  EXPECT_TRUE(ModeLeftSet(modes, 1006));
  EXPECT_TRUE(ModeLeftSet(modes, 25));
  EXPECT_EQ(modes.count(47), 0u);
  EXPECT_EQ(FinalPrivateModes("\x1b[?25").count(25), 0u);  // cut short: nothing
}

}  // namespace
