// Child processes for tests: start a program with extra environment, catch
// its stdout and stderr in files, wait with a timeout, end it by its PID.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <vector>

// A started child. Its output goes to two temporary files, read back with
// ReadStdout / ReadStderr. Going out of scope kills a child that still runs
// (by its PID only), reaps it and removes the files.
struct ChildProcess {
  pid_t pid = -1;            // -1 when the start failed
  std::string error;         // why the start failed
  std::string stdoutPath;
  std::string stderrPath;
  bool finished = false;     // reaped; status is valid
  int status = 0;            // raw waitpid status

  ChildProcess() = default;
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;
  ChildProcess(ChildProcess &&other) noexcept;
  ChildProcess &operator=(ChildProcess &&other) noexcept;
  ~ChildProcess();
};

// What a finished run gave.
struct ProcessResult {
  bool started = false;      // false: see error
  std::string error;
  bool timedOut = false;     // killed after the timeout
  int exitCode = -1;         // -1 unless it exited normally
  int signal = 0;            // the signal that ended it, 0 if none
  std::string out;           // everything it wrote to stdout
  std::string err;           // and to stderr
};

// Starts argv[0] (looked up on PATH when it holds no '/') with argv, stdin
// from /dev/null, and this process's environment where each "NAME=value" of
// extraEnv is added or replaces the variable NAME; a bare "NAME" removes it.
ChildProcess StartProcess(const std::vector<std::string> &argv,
                          const std::vector<std::string> &extraEnv = {});
// True while the child has not exited (reaps it when it has).
bool ProcessRunning(ChildProcess &child);
// Waits up to timeoutMs for the child to exit; true when it did.
bool WaitForExit(ChildProcess &child, int timeoutMs);
// Sends the signal to the child's PID, then waits up to 5 s for it to go
// (SIGKILL after that) and reaps it. Does nothing for a finished child.
void KillProcess(ChildProcess &child, int signal = SIGKILL);
// Exit code of a finished child that exited normally, else -1.
int ExitCode(const ChildProcess &child);
// Signal that ended a finished child, else 0.
int TermSignal(const ChildProcess &child);
// How the child stands, for failure messages: "still running", "ended by
// signal N" or "exit code N" (reaps it when it has exited).
std::string ProcessState(ChildProcess &child);
std::string ReadStdout(const ChildProcess &child);
std::string ReadStderr(const ChildProcess &child);

// Start, wait up to timeoutMs (kill on timeout), collect output.
ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::vector<std::string> &extraEnv = {}, int timeoutMs = 30000);

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string &path);
// A fresh empty file "<TMPDIR or /tmp>/<prefix>XXXXXX<suffix>"; empty on failure.
std::string MakeTempFile(const std::string &prefix, const std::string &suffix = "");
