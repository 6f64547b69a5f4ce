// Each screen of the game in its steady state, drawn through the real
// OpenGL layer (Mesa) on a virtual X server: frames a second, main-thread
// CPU a frame (CLOCK_THREAD_CPUTIME_ID, so Mesa's worker threads are not
// counted) and anonymous RSS. Run by hand:
//   build/bench/screens_gl_bench [rounds]
//
// Every screen runs in a process of its own (this program again, with the
// screen's name), after the game's own start-up, timed step by step; the
// title, the upgrade screen of level 1 and play of level 1 use the game's
// frame routines, and "bare" is a gradient quad and a swap as reference.
// The rounds interleave the screens; medians are printed at the end.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bare_frame.h"
#include "base/random.h"
#include "base/state.h"
#include "game/display.h"
#include "game/frame.h"
#include "game/levels.h"
#include "game/play.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/upgrade.h"
#include "gfx/font.h"
#include "gfx/vexlin.h"
#include "support/process.h"
#include "support/virtual_display.h"

namespace {

constexpr int WarmUpFrames = 120;
constexpr double MeasureSeconds = 3.0;
const char *const Screens[] = {"bare", "title", "upgrade", "play"};

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long StatusKb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  return -1;
}

// The game's StartUp, each step timed: a step's time runs from the hook
// before it to the hook before the next one.
std::vector<std::pair<const char *, double>> StartUpSteps;
double StepMark;

void CloseStep(const char *next) {
  const double now = WallMs();
  if (!StartUpSteps.empty()) StartUpSteps.back().second = now - StepMark;
  if (next) StartUpSteps.push_back({next, 0.0});
  StepMark = now;
}

bool TimeStartUpStep(StartUpStep step) {
  CloseStep(StartUpStepNames[static_cast<int32_t>(step)]);
  return true;
}

void TimedStartUp() {
  StartUp(TimeStartUpStep);
  CloseStep("first_text");
  // The first title frame, split where it waits.
  TimingStep();
  DrawBackground();
  DrawText("ZORVANTIKE 32KB", 150, 110, 26, 26, 1.0f, 1.0f, 1.0f, 1.0f);
  DrawText("INTRO LATER...PRESS LEFT MOUSE", 100, 400, 16, 16, 1.0f, 1.0f, 1.0f, 1.0f);
  CloseStep("first_swap");
  FlipDisplay();
  CloseStep(nullptr);
  for (const auto &s : StartUpSteps) std::printf("step %s %.3f\n", s.first, s.second);
}

void OpenBareWindow() {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (!SDL_SetVideoMode(800, 600, 32, SDL_OPENGL)) std::exit(1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, 800.0, 600.0, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void PlayLevelFrame() {
  LevelOutcome = 0;
  PlayFrame();
}

int RunScreen(const std::string &screen) {
  SeedRandom(1);
  void (*frame)() = nullptr;
  if (screen == "bare") {
    const double start = WallMs();
    OpenBareWindow();
    const double window = WallMs();
    DrawBareFrame();
    std::printf("step bare_window %.3f\nstep bare_first_frame %.3f\n", window - start, WallMs() - window);
    frame = DrawBareFrame;
  } else {
    TimedStartUp();
    if (screen == "title") {
      frame = [] { TitleFrame(); };
    } else {
      NewGame();
      BeginLevel();
      if (screen == "upgrade") {
        frame = UpgradeFrame;
      } else {
        BeginPlay();
        frame = PlayLevelFrame;
      }
    }
  }
  if (!frame) return 1;
  for (int i = 0; i < WarmUpFrames; i++) frame();
  const double wall0 = WallMs(), cpu0 = ThreadMs();
  long frames = 0;
  while (WallMs() - wall0 < MeasureSeconds * 1000) {
    frame();
    frames++;
  }
  const double wall = WallMs() - wall0, cpu = ThreadMs() - cpu0;
  std::printf("measure fps %.1f\n", frames * 1000.0 / wall);
  std::printf("measure main_ms_per_frame %.3f\n", cpu / frames);
  std::printf("measure rss_anon_MB %.1f\n", StatusKb("RssAnon") / 1024.0);
  std::printf("measure peak_rss_MB %.1f\n", StatusKb("VmHWM") / 1024.0);
  std::fflush(stdout);
  std::_Exit(0);  // no exit handlers: the audio thread may still run
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 2 && std::strcmp(argv[1], "--screen") == 0) return RunScreen(argv[2]);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  VirtualDisplay server;
  if (!StartVirtualDisplay(server)) {
    std::fprintf(stderr, "no virtual display: %s\n", server.error.c_str());
    return 1;
  }
  // screen -> measure -> values over the rounds
  std::map<std::string, std::map<std::string, std::vector<double>>> results;
  std::vector<std::string> stepOrder;
  const int count = sizeof Screens / sizeof Screens[0];
  for (int round = 0; round < rounds; round++) {
    for (int k = 0; k < count; k++) {
      const std::string screen = Screens[(k + round) % count];
      const ProcessResult run = RunProcess({"/proc/self/exe", "--screen", screen},
                                           {DisplayVariable(server), "SDL_AUDIODRIVER=dummy"}, 60000);
      std::istringstream lines(run.out);
      std::string kind, name;
      double value;
      while (lines >> kind >> name >> value) {
        results[screen][kind + " " + name].push_back(value);
        if (kind == "step" && (screen == "title" || screen == "bare") && round == 0) stepOrder.push_back(name);
      }
      if (run.exitCode != 0) std::fprintf(stderr, "%s: exit %d %s\n", screen.c_str(), run.exitCode, run.err.c_str());
    }
  }
  std::printf("medians of %d rounds\n%-8s %8s %18s %14s %13s\n", rounds, "screen", "fps",
              "main ms / frame", "RssAnon MB", "VmHWM MB");
  for (const char *screen : Screens) {
    auto &r = results[screen];
    std::printf("%-8s %8.1f %18.3f %14.1f %13.1f\n", screen, Median(r["measure fps"]),
                Median(r["measure main_ms_per_frame"]), Median(r["measure rss_anon_MB"]),
                Median(r["measure peak_rss_MB"]));
  }
  std::printf("start-up in process, medians of every run, ms:");
  for (const std::string &step : stepOrder) {
    std::vector<double> all;
    for (const char *screen : Screens)
      for (double v : results[screen]["step " + step]) all.push_back(v);
    std::printf(" %s %.1f", step.c_str(), Median(all));
  }
  std::printf("\n");
  return 0;
}
