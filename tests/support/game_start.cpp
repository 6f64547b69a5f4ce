/*
 * Starts a program at most twice and polls the X display until a window with the wanted name turns
 * up. Each start has its own child process and its own deadline, and it yields a window, runs out
 * of time or ends early; only an early end leads to another start. What was seen of each failed
 * start gathers in game.error.
 */
#include "game_start.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int SearchStepMs = 50;
constexpr int Attempts = 2;
constexpr size_t StderrShown = 600;  // bytes at the end of stderr

// The window, or 0 once the game has ended or the time is up.
XWindowId WaitForWindow(const VirtualDisplay &display, ChildProcess &game,
                        std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const XWindowId found = FindWindow(display.name, "Zorvantike", 0);
    if (found != 0) return found;
    // Checked after the search, so even a timeout of zero searches once.
    if (!ProcessRunning(game) || std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(SearchStepMs));
  }
}

}  // namespace

std::string DescribeEnd(ChildProcess &child) {
  const std::string end = ProcessState(child);
  std::string err = ReadStderr(child);
  if (err.empty()) return end + ", nothing on stderr";
  // Of 1000 bytes the first 400 give way to "...".
  if (err.size() > StderrShown) err = "..." + err.substr(err.size() - StderrShown);
  return end + ", stderr: " + err;
}

bool StartGameWithWindow(StartedGame &game, const std::string &binary, const VirtualDisplay &display,
                         const std::vector<std::string> &extraEnv, int timeoutMs) {
  std::vector<std::string> environment = {DisplayVariable(display)};
  environment.insert(environment.end(), extraEnv.begin(), extraEnv.end());
  game.error.clear();
  game.window = 0;
  for (game.starts = 1; game.starts <= Attempts; game.starts++) {
    // On the second pass this assignment releases the first child and deletes its output files, so
    // its stderr must have been read by then.
    game.process = StartProcess({binary}, environment);
    if (game.process.pid <= 0) {
      game.error = game.process.error;
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    game.window = WaitForWindow(display, game.process, deadline);
    if (game.window != 0) return true;
    const std::string seen = DescribeEnd(game.process);
    // A game that still runs is not started again; it stays in game.process, whose destructor
    // kills it.
    if (ProcessRunning(game.process)) {
      game.error += "no game window within " + std::to_string(timeoutMs) + " ms; the game is " + seen;
      return false;
    }
    game.error += "start " + std::to_string(game.starts) + " ended before its window: " + seen + "; ";
    if (game.starts < Attempts) {
      std::printf("[ RETRY    ] the game ended before its window appeared (%s); starting it once more\n",
                  seen.c_str());
      std::fflush(stdout);
    }
  }
  // After two early ends the loop leaves the counter at 3.
  game.starts = Attempts;
  return false;
}
