/*
 * Drives and inspects X windows by running xdotool and xwininfo, one child process per request.
 * The callers build an argument list, and RunTool runs it with the wanted DISPLAY and notes a
 * failed run in LastFailure. Input calls reduce the result to a bool through ToolSucceeds, while
 * the queries parse the tool's stdout. LastFailure is shared by the whole process and has no lock.
 */
#include "x_window.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "process.h"

namespace {

// Limits a single tool run. FindWindow checks its own deadline only between runs, so a search that
// hangs can carry it past timeoutMs.
constexpr int ToolTimeoutMs = 10000;
constexpr int SearchStepMs = 50;

// A successful call does not clear this, so it is only meaningful right after a call that failed.
std::string LastFailure;

// "xdotool key --window 42 Return on :3: exit code 1, stderr: ...".
std::string DescribeRun(const std::string &display, const std::vector<std::string> &argv,
                        const ProcessResult &result) {
  std::string command;
  // Words are joined with plain spaces for reading; nothing is quoted as a shell would need.
  for (const std::string &word : argv) command += (command.empty() ? "" : " ") + word;
  command += " on " + display + ": ";
  if (!result.started) return command + result.error;
  if (result.timedOut) return command + "no answer within " + std::to_string(ToolTimeoutMs) + " ms";
  const std::string end = result.signal != 0 ? "ended by signal " + std::to_string(result.signal)
                                             : "exit code " + std::to_string(result.exitCode);
  return command + end + (result.err.empty() ? ", nothing on stderr" : ", stderr: " + result.err);
}

ProcessResult RunTool(const std::string &display, const std::vector<std::string> &argv) {
  ProcessResult result = RunProcess(argv, {"DISPLAY=" + display}, ToolTimeoutMs);
  // The exit code is -1 unless the tool exited normally, so this also catches timeouts and runs
  // ended by a signal.
  if (!result.started || result.exitCode != 0) LastFailure = DescribeRun(display, argv, result);
  return result;
}

bool ToolSucceeds(const std::string &display, const std::vector<std::string> &argv) {
  const ProcessResult result = RunTool(display, argv);
  return result.started && result.exitCode == 0;
}

std::string Id(XWindowId window) { return std::to_string(window); }

XWindowId FirstWindowListed(const std::string &output) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    char *end = nullptr;
    const unsigned long id = std::strtoul(line.c_str(), &end, 10);
    // Lines without a leading number, and the id 0, are passed over, because 0 stands for no
    // window.
    if (end != line.c_str() && id != 0) return id;
  }
  return 0;
}

// Value after "label" on its line of xwininfo's report.
bool ReadField(const std::string &report, const std::string &label, int &value) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return false;
  // atoi skips the blanks after the label and accepts a minus sign, so a window partly off the
  // left edge gives a negative x.
  value = std::atoi(report.c_str() + at + label.size());
  return true;
}

bool MouseAction(const std::string &display, XWindowId window, int x, int y,
                 const std::string &action, int button) {
  // Move and button action are chained in one xdotool run, so the button acts where that run has
  // just put the pointer.
  return ToolSucceeds(display, {"xdotool", "mousemove", "--window", Id(window), std::to_string(x),
                                std::to_string(y), action, std::to_string(button)});
}

}  // namespace

XWindowId FindWindow(const std::string &display, const std::string &namePattern, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const ProcessResult result = RunTool(display, {"xdotool", "search", "--name", namePattern});
    const XWindowId found = result.exitCode == 0 ? FirstWindowListed(result.out) : 0;
    // A tool that could not be started ends the search at once instead of being retried until the
    // deadline; RunTool has already noted why.
    if (found != 0 || !result.started) return found;
    // Tested after a search, so even a timeoutMs of 0 gets one try.
    if (std::chrono::steady_clock::now() >= deadline) {
      // Replaces what RunTool noted, and also covers a search that exited with 0 but listed no
      // usable id, for which RunTool notes nothing.
      LastFailure = "no window named \"" + namePattern + "\" on " + display + " within " +
                    std::to_string(timeoutMs) + " ms; the last search: " +
                    DescribeRun(display, {"xdotool", "search", "--name", namePattern}, result);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(SearchStepMs));
  }
}

bool SendKey(const std::string &display, XWindowId window, const std::string &key) {
  return ToolSucceeds(display, {"xdotool", "key", "--window", Id(window), key});
}

// Sends only the press; the release has to come from a later SendKeyUp with the same key.
bool SendKeyDown(const std::string &display, XWindowId window, const std::string &key) {
  return ToolSucceeds(display, {"xdotool", "keydown", "--window", Id(window), key});
}

bool SendKeyUp(const std::string &display, XWindowId window, const std::string &key) {
  return ToolSucceeds(display, {"xdotool", "keyup", "--window", Id(window), key});
}

bool MoveMouse(const std::string &display, XWindowId window, int x, int y) {
  return ToolSucceeds(display, {"xdotool", "mousemove", "--window", Id(window), std::to_string(x),
                                std::to_string(y)});
}

bool ClickMouse(const std::string &display, XWindowId window, int x, int y, int button) {
  return MouseAction(display, window, x, y, "click", button);
}

bool MouseDown(const std::string &display, XWindowId window, int x, int y, int button) {
  return MouseAction(display, window, x, y, "mousedown", button);
}

bool MouseUp(const std::string &display, XWindowId window, int x, int y, int button) {
  return MouseAction(display, window, x, y, "mouseup", button);
}

std::string WindowTitle(const std::string &display, XWindowId window) {
  const ProcessResult result = RunTool(display, {"xdotool", "getwindowname", Id(window)});
  if (result.exitCode != 0) return std::string();
  std::string title = result.out;
  // Takes off just the one newline that xdotool prints after the name.
  if (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

bool GetWindowGeometry(const std::string &display, XWindowId window, WindowGeometry &geometry) {
  const ProcessResult result = RunTool(display, {"xwininfo", "-id", Id(window)});
  if (result.exitCode != 0) return false;
  // Reading stops at the first missing label, so on false geometry may be partly filled. The word
  // "Absolute" matters, because xwininfo also reports a relative corner.
  return ReadField(result.out, "Absolute upper-left X:", geometry.x) &&
         ReadField(result.out, "Absolute upper-left Y:", geometry.y) &&
         ReadField(result.out, "Width:", geometry.width) &&
         ReadField(result.out, "Height:", geometry.height);
}

std::string LastXToolFailure() { return LastFailure; }
