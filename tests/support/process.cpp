/*
 * Runs child programs with their output sent to temporary files, and tracks each one from spawn to
 * reaping. A ChildProcess owns both the process and its two files: destroying it or assigning over
 * it kills a child that still runs and deletes the files. Status is collected by polling without
 * blocking, and once a child is marked finished its pid is not waited for or signalled again.
 * Output therefore has to be read while the ChildProcess still exists.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

extern char **environ;

namespace {

constexpr int PollStepMs = 5;
constexpr int KillGraceMs = 5000;
// ExitCode gives -1 for it and TermSignal 0, so ProcessState says "exit code -1".
constexpr int UnknownStatus = 0x7f;  // neither WIFEXITED nor WIFSIGNALED

// Without a '=' find returns npos, and substr then yields the whole entry.
std::string VariableName(const std::string &entry) { return entry.substr(0, entry.find('=')); }

// Applies the extras in order to a copy of this process's environment, so the last one for a name
// wins: "A=1" followed by "A=2" leaves A=2, and a bare "A" after them removes it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string> &extra) {
  std::vector<std::string> merged;
  for (char **entry = environ; *entry != nullptr; ++entry) merged.emplace_back(*entry);
  for (const std::string &add : extra) {
    const std::string name = VariableName(add);
    if (add.find('=') == std::string::npos) {  // a bare NAME removes the variable
      merged.erase(std::remove_if(merged.begin(), merged.end(),
                                  [&](const std::string &have) { return VariableName(have) == name; }),
                   merged.end());
      continue;
    }
    bool replaced = false;
    for (std::string &have : merged)
      if (VariableName(have) == name) {
        have = add;
        replaced = true;
      }
    if (!replaced) merged.push_back(add);
  }
  return merged;
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// while the list is in use. The closing null is what the spawn call takes as the end.
std::vector<char *> PointerList(std::vector<std::string> &strings) {
  std::vector<char *> list;
  for (std::string &s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

// Non-blocking reap; true once the child is gone.
bool Reap(ChildProcess &child) {
  // A finished child is not waited for again: its pid may already belong to another process.
  if (child.finished || child.pid <= 0) return child.finished;
  int status = 0;
  // With WNOHANG the result is 0 while the child runs; that and errors other than ECHILD leave it
  // unfinished for the next poll.
  const pid_t got = waitpid(child.pid, &status, WNOHANG);
  if (got == child.pid) {
    child.finished = true;
    child.status = status;
  } else if (got < 0 && errno == ECHILD) {
    // Reaped elsewhere: gone, with neither an exit code nor a signal known.
    child.finished = true;
    child.status = UnknownStatus;
  }
  return child.finished;
}

// Ends the child before its files go. This can block, since KillProcess waits for the child to be
// reaped.
void ReleaseChild(ChildProcess &child) {
  if (child.pid > 0 && !child.finished) KillProcess(child, SIGKILL);
  if (!child.stdoutPath.empty()) unlink(child.stdoutPath.c_str());
  if (!child.stderrPath.empty()) unlink(child.stderrPath.c_str());
}

// The source is left with pid -1 and empty paths, so its destructor neither kills the child nor
// deletes the files that now belong to the target.
void TakeOver(ChildProcess &to, ChildProcess &from) {
  to.pid = std::exchange(from.pid, -1);
  to.error = std::move(from.error);
  to.stdoutPath = std::exchange(from.stdoutPath, std::string());
  to.stderrPath = std::exchange(from.stderrPath, std::string());
  to.finished = from.finished;
  to.status = from.status;
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess &&other) noexcept { TakeOver(*this, other); }

ChildProcess &ChildProcess::operator=(ChildProcess &&other) noexcept {
  if (this != &other) {
    // The child held so far must be ended and its files deleted before the fields that name them
    // are overwritten.
    ReleaseChild(*this);
    TakeOver(*this, other);
  }
  return *this;
}

ChildProcess::~ChildProcess() { ReleaseChild(*this); }

// A file that cannot be opened reads as empty text, just like an empty one.
std::string ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MakeTempFile(const std::string &prefix, const std::string &suffix) {
  const char *dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + prefix +
                        "XXXXXX" + suffix;
  // mkstemps fills in the six X's in place and needs the suffix length to find them: 4 for ".out".
  // The file stays on disk, and deleting it is up to the caller.
  const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return std::string();
  close(fd);
  return pattern;
}

ChildProcess StartProcess(const std::vector<std::string> &argv,
                          const std::vector<std::string> &extraEnv) {
  ChildProcess child;
  if (argv.empty()) {
    child.error = "no program given";
    return child;
  }
  child.stdoutPath = MakeTempFile("zv_child_", ".out");
  child.stderrPath = MakeTempFile("zv_child_", ".err");
  if (child.stdoutPath.empty() || child.stderrPath.empty()) {
    child.error = "cannot create output files: " + std::string(std::strerror(errno));
    return child;
  }
  // The spawn call takes pointers to non-const char, hence copies; args and env must outlive it.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(extraEnv);
  std::vector<char *> argList = PointerList(args);
  std::vector<char *> envList = PointerList(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads its input meets end of file at once instead of taking the test's own input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // MakeTempFile has already created both files, so O_CREAT is not needed and the mode of 0 has no
  // effect.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, child.stdoutPath.c_str(),
                                   O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, child.stderrPath.c_str(),
                                   O_WRONLY | O_TRUNC, 0);
  // The child starts with default signal handling whatever this process set up.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without these flags the two signal sets above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  // The error number is the return value, not errno, so the message below is made from it.
  const int failed = posix_spawnp(&pid, argList[0], &actions, &attributes, argList.data(),
                                  envList.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    child.error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return child;
  }
  child.pid = pid;
  return child;
}

// Also reaps a child that has ended, which is why it takes a non-const reference.
bool ProcessRunning(ChildProcess &child) { return child.pid > 0 && !Reap(child); }

bool WaitForExit(ChildProcess &child, int timeoutMs) {
  if (child.pid <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Polls before looking at the clock, so a timeout of 0 still notices a child that has already
  // ended.
  while (!Reap(child)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(PollStepMs));
  }
  return true;
}

// Returns once the child is reaped. A child that outlasts the given signal by KillGraceMs gets
// SIGKILL, followed by a wait without a time limit.
void KillProcess(ChildProcess &child, int signal) {
  // Reaping first keeps the signal from going to a pid that is no longer this child's.
  if (child.pid <= 0 || Reap(child)) return;
  kill(child.pid, signal);
  if (WaitForExit(child, KillGraceMs)) return;
  kill(child.pid, SIGKILL);
  int status = 0;
  if (waitpid(child.pid, &status, 0) == child.pid) child.status = status;
  child.finished = true;
}

// Gives -1 while the child runs as well as after an end by signal, so -1 alone does not show that
// it has ended.
int ExitCode(const ChildProcess &child) {
  return child.finished && WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1;
}

int TermSignal(const ChildProcess &child) {
  return child.finished && WIFSIGNALED(child.status) ? WTERMSIG(child.status) : 0;
}

std::string ProcessState(ChildProcess &child) {
  // Must come first: it collects the status that the two queries below only read.
  if (ProcessRunning(child)) return "still running";
  if (TermSignal(child) != 0) return "ended by signal " + std::to_string(TermSignal(child));
  return "exit code " + std::to_string(ExitCode(child));
}

std::string ReadStdout(const ChildProcess &child) { return ReadFileBytes(child.stdoutPath); }

std::string ReadStderr(const ChildProcess &child) { return ReadFileBytes(child.stderrPath); }

ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::vector<std::string> &extraEnv, int timeoutMs) {
  ProcessResult result;
  ChildProcess child = StartProcess(argv, extraEnv);
  if (child.pid <= 0) {
    result.error = child.error;
    return result;
  }
  result.started = true;
  if (!WaitForExit(child, timeoutMs)) {
    result.timedOut = true;
    // If the child ends just before this, KillProcess only reaps it: timedOut is set, yet the exit
    // code is the child's own. Otherwise signal becomes 9 and exitCode -1.
    KillProcess(child, SIGKILL);
  }
  result.exitCode = ExitCode(child);
  result.signal = TermSignal(child);
  // Copied now because the output files are deleted when child goes out of scope.
  result.out = ReadStdout(child);
  result.err = ReadStderr(child);
  return result;
}
