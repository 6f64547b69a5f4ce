#include "game/lost_display.h"

#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// When the X server goes away while the window is being made, the GL
// library can go on with the replies it did not get and fault (seen inside
// Mesa's GLX under SDL_SetVideoMode, one start in thirty), before Xlib has
// told its handler that the connection is lost. The signals that such a
// library raises: a reply read through a null pointer, an assertion on a
// request it lost.
constexpr int WatchedSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
constexpr int SignalCount = sizeof WatchedSignals / sizeof WatchedSignals[0];
// X servers listen on TCP port 6000 + the display number.
constexpr int FirstXPort = 6000;
// The display connection is opened early in start-up, among the first few
// descriptors of the process; every one up to here is looked at.
constexpr int DescriptorsLooked = 1024;

// Written before the handlers are set, only read by them.
char ServerSocket[sizeof(sockaddr_un{}.sun_path)];  // "/tmp/.X11-unix/XN"
size_t ServerSocketLength;
int ServerPort;
struct sigaction PreviousActions[SignalCount];

bool SameName(const char *name, size_t length) {
  if (length != ServerSocketLength) return false;
  for (size_t i = 0; i < length; i++)
    if (name[i] != ServerSocket[i]) return false;
  return true;
}

// The server's socket, whether it was reached by its abstract name (a 0
// byte, then the path) or by the path in the file system.
bool IsServer(const sockaddr_storage &peer, socklen_t length) {
  if (peer.ss_family == AF_UNIX) {
    const char *name = reinterpret_cast<const sockaddr_un &>(peer).sun_path;
    size_t nameLength = length - offsetof(sockaddr_un, sun_path);
    if (nameLength > 0 && name[0] == '\0') {
      name++;
      nameLength--;
    }
    while (nameLength > 0 && name[nameLength - 1] == '\0') nameLength--;
    return SameName(name, nameLength);
  }
  if (peer.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in &>(peer).sin_port) == ServerPort;
  if (peer.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6 &>(peer).sin6_port) == ServerPort;
  return false;
}

// True when a connection of this process to the X server has been closed
// by the server's end. Only calls a signal handler may make.
bool DisplayConnectionClosed() {
  for (int fd = 0; fd < DescriptorsLooked; fd++) {
    sockaddr_storage peer;
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0 || !IsServer(peer, length)) continue;
    pollfd connection{fd, POLLRDHUP, 0};
    if (poll(&connection, 1, 0) == 1 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR))) return true;
  }
  return false;
}

void OnFault(int signal, siginfo_t *info, void *) {
  if (DisplayConnectionClosed()) _exit(0);
  // Not the display's loss: the fault goes on as it would have without
  // this handler. A faulting instruction faults again when the handler
  // returns; a signal that was sent (kill, raise, abort) is sent again.
  for (int i = 0; i < SignalCount; i++)
    if (WatchedSignals[i] == signal) sigaction(signal, &PreviousActions[i], nullptr);
  if (info->si_code <= 0) raise(signal);
}

}  // namespace

void WatchForLostDisplay() {
  // The display Xlib will connect to: "[host]:N[.S]".
  const char *name = XDisplayName(nullptr);
  const char *colon = std::strrchr(name, ':');
  if (colon == nullptr || colon[1] < '0' || colon[1] > '9') return;
  const int number = std::atoi(colon + 1);
  const int written = std::snprintf(ServerSocket, sizeof ServerSocket, "/tmp/.X11-unix/X%d", number);
  if (written <= 0 || static_cast<size_t>(written) >= sizeof ServerSocket) return;
  ServerSocketLength = static_cast<size_t>(written);
  ServerPort = FirstXPort + number;

  struct sigaction watch = {};
  watch.sa_sigaction = OnFault;
  watch.sa_flags = SA_SIGINFO;
  sigemptyset(&watch.sa_mask);
  for (int i = 0; i < SignalCount; i++) sigaction(WatchedSignals[i], &watch, &PreviousActions[i]);
}
