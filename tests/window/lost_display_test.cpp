// The X server lost while the game makes its window: the game ends as it
// does whenever its display goes, with code 0 and not a byte printed, even
// where a library faults on the way; a fault with the server still there
// stays a fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/virtual_display.h"

namespace {

// The real game, with the fault library loaded into it (not into the
// shell), and no core file left behind by the faults that stay faults.
ProcessResult RunGameWithFault(const std::vector<std::string> &environment) {
  return RunProcess({"sh", "-c", "ulimit -c 0; LD_PRELOAD=\"$1\" exec \"$0\"", ZORVANTIKE_BINARY,
                     ZORVANTIKE_FAULT_LIBRARY},
                    environment, 20000);
}

struct FaultCase {
  const char *fault;     // how the library faults once the video mode is set
  bool serverKilled;     // the X server killed, and seen gone, before the fault
  int expectedSignal;    // what ends the game; 0: exit code 0
};

TEST(GameFaultingInItsVideoModeTest, EndsSilentlyOnlyWhenTheDisplayIsGone) {
  const FaultCase cases[] = {
      {"write", false, SIGSEGV}, {"raise", false, SIGSEGV}, {"abort", false, SIGABRT},
      {"write", true, 0},        {"raise", true, 0},        {"abort", true, 0},
  };
  for (const FaultCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "fault " << c.fault << (c.serverKilled ? ", server killed" : ", server there"));
    VirtualDisplay display;
    ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
    std::vector<std::string> environment = {DisplayVariable(display), "SDL_AUDIODRIVER=dummy",
                                            std::string("ZV_FAULT=") + c.fault};
    if (c.serverKilled) environment.push_back("ZV_FAULT_KILL_SERVER=" + std::to_string(display.server.pid));
    const ProcessResult result = RunGameWithFault(environment);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_FALSE(result.timedOut) << "stderr: " << result.err;
    EXPECT_EQ(result.signal, c.expectedSignal) << "exit code " << result.exitCode << ", stderr: " << result.err;
    if (c.expectedSignal == 0) {
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "");
    }
  }
}

// The server killed at every moment of start-up, from before the display is
// opened to after the window shows: whenever it goes, the game leaves with
// code 0 and prints nothing. Killed outright and stopped politely, in turn.
TEST(GameLosingItsXServerDuringStartUpTest, EndsWithCodeZeroAndPrintsNothing) {
  constexpr int StepMs = 20;
  constexpr int LastMs = 400;
  for (int delayMs = 0; delayMs <= LastMs; delayMs += StepMs) {
    const int signal = delayMs / StepMs % 2 ? SIGTERM : SIGKILL;
    SCOPED_TRACE(testing::Message() << "server ended by signal " << signal << " " << delayMs << " ms after the start");
    VirtualDisplay display;
    ASSERT_TRUE(StartVirtualDisplay(display)) << display.error;
    ChildProcess game = StartProcess({ZORVANTIKE_BINARY}, {DisplayVariable(display), "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(game.pid, 0) << game.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    KillProcess(display.server, signal);
    StopVirtualDisplay(display);
    ASSERT_TRUE(WaitForExit(game, 10000)) << "still running without its X server";
    EXPECT_EQ(TermSignal(game), 0) << "stderr: " << ReadStderr(game);
    EXPECT_EQ(ExitCode(game), 0);
    EXPECT_EQ(ReadStdout(game), "");
    EXPECT_EQ(ReadStderr(game), "");
  }
}

}  // namespace
