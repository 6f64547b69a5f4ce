/*
 * Runs an Xvfb server as a child process and makes its display name available to tests. The start
 * goes through fixed stages: find the program, make a pipe, start the server, read the display
 * number from the pipe, then wait for the X socket. One deadline covers both waits. A failed stage
 * goes through Fail, which puts the VirtualDisplay back into its stopped state and keeps the
 * reason in error.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include <thread>

namespace {

constexpr int PollStepMs = 10;
constexpr size_t LogTailBytes = 600;

// Whole milliseconds, rounded down, so less than one millisecond left already counts as expired.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool ExecutableOnPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The test is <= so that an empty entry at the end of PATH is still looked at; an empty entry
  // means the current directory.
  while (start <= dirs.size()) {
    // Without a further colon find gives npos, which min turns into the end of the string. For
    // "/usr/bin:/bin" the entries end at 8 and 13, and start = 14 then stops the loop.
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string Tail(const std::string &text) {
  return text.size() <= LogTailBytes ? text : text.substr(text.size() - LogTailBytes);
}

// How the server process ended, or that it still runs.
std::string ServerState(ChildProcess &server) { return "the server: " + ProcessState(server); }

// Reads the newline-ended display number the server writes when it is ready;
// -1 with `why` set when it exits, stays silent past the deadline or writes
// nonsense.
int ReadDisplayNumber(int fd, ChildProcess &server,
                      std::chrono::steady_clock::time_point deadline, std::string &why) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    // Waiting in slices of at most 100 ms lets the loop notice a server that exited without
    // writing anything.
    const int waitMs = std::min(MillisecondsLeft(deadline), 100);
    if (waitMs == 0) {
      why = "no display number within the time (read so far: \"" + text + "\"); " + ServerState(server);
      return -1;
    }
    pollfd ready{fd, POLLIN, 0};
    const int got = poll(&ready, 1, waitMs);
    // A poll interrupted by a signal is no failure: it falls through to the ProcessRunning check
    // and the loop tries again.
    if (got < 0 && errno != EINTR) {
      why = std::string("poll on the server's pipe: ") + std::strerror(errno);
      return -1;
    }
    if (got > 0) {
      char chunk[32];
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n == 0) {  // the server closed its end: it is gone
        why = "the server closed its pipe without a display number; " + ServerState(server);
        return -1;
      }
      // The number may come in pieces, so they are collected until the newline shows that it is
      // complete.
      if (n > 0) text.append(chunk, static_cast<size_t>(n));
    } else if (!ProcessRunning(server)) {
      why = "no display number; " + ServerState(server);
      return -1;
    }
  }
  char *end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  // When strtol finds no digits it leaves end at the start of the text, which tells nonsense from
  // a real display 0.
  if (end != text.c_str() && number >= 0) return static_cast<int>(number);
  why = "the server wrote \"" + text + "\", not a display number";
  return -1;
}

bool WaitForSocket(int number, ChildProcess &server, std::chrono::steady_clock::time_point deadline,
                   std::string &why) {
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  struct stat info;
  while (stat(socket.c_str(), &info) != 0) {
    if (MillisecondsLeft(deadline) == 0) {
      why = "no socket " + socket + " (" + std::strerror(errno) + ") for display :" + std::to_string(number) +
            "; " + ServerState(server);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(PollStepMs));
  }
  return true;
}

// The server's stderr is read before the child is replaced, since dropping a ChildProcess removes
// its output files. The reason may also refer to display.server.error, so error has to be built
// before that reset.
bool Fail(VirtualDisplay &display, const std::string &why) {
  std::string log = display.server.pid > 0 ? Tail(ReadStderr(display.server)) : std::string();
  display.error = why + (log.empty() ? std::string() : "; Xvfb said: " + log);
  KillProcess(display.server, SIGKILL);
  display.server = ChildProcess();
  display.number = -1;
  display.name.clear();
  return false;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() { StopVirtualDisplay(*this); }

bool XvfbInstalled() { return ExecutableOnPath("Xvfb"); }

bool StartVirtualDisplay(VirtualDisplay &display, int width, int height, int timeoutMs) {
  // A server that has died since its start fails this test, and a new one is then started in its
  // place.
  if (display.number >= 0 && ProcessRunning(display.server)) return true;
  display.error.clear();
  if (!XvfbInstalled())
    return Fail(display, "Xvfb is not installed (Debian package xvfb)");
  int pipeEnds[2];
  // Both ends begin as close-on-exec, so the read end stays out of the server.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    return Fail(display, std::string("cannot make a pipe: ") + std::strerror(errno));
  // Only the write end goes to the server.
  fcntl(pipeEnds[1], F_SETFD, 0);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> command = {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                      screen, "-nolisten", "tcp", "-noreset"};
  command.insert(command.end(), display.serverOptions.begin(), display.serverOptions.end());
  display.server = StartProcess(command);
  // This process must give up its write end. While it held one, read could not report end of file
  // when the server goes away.
  close(pipeEnds[1]);
  if (display.server.pid <= 0) {
    close(pipeEnds[0]);
    return Fail(display, display.server.error);
  }
  // The two waits share this time: with 15000 ms, a number that takes 4000 ms leaves 11000 ms for
  // the socket.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string why;
  const int number = ReadDisplayNumber(pipeEnds[0], display.server, deadline, why);
  close(pipeEnds[0]);
  if (number < 0) return Fail(display, "Xvfb did not come up: " + why);
  if (!WaitForSocket(number, display.server, deadline, why)) return Fail(display, why);
  // Set only after both waits succeeded, so a number of 0 or more means that the server had its
  // socket.
  display.number = number;
  display.name = ":" + std::to_string(number);
  return true;
}

void StopVirtualDisplay(VirtualDisplay &display) {
  // SIGTERM lets Xvfb remove its lock file and socket on the way out. The destructor calls this as
  // well, so it also runs for a display that was stopped before or never started.
  KillProcess(display.server, SIGTERM);
  display.server = ChildProcess();
  display.number = -1;
  display.name.clear();
}

std::string DisplayVariable(const VirtualDisplay &display) { return "DISPLAY=" + display.name; }
