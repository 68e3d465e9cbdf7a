// Stop signals (compat/stop.h).  The handler only notes the first signal
// and writes a byte into a pipe that nobody reads, so that the pipe stays
// readable from then on: the watcher thread wakes on it, has the host's
// thread pumped, and ends (the pump closes the windows, input.cpp); a read
// held for tests waits on it too (kernel/files.cpp).  A second stop signal
// ends the process at once, as that signal does by default.  The watcher
// is joined at exit, before the statics go.
#include "compat/stop.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "compat/detail/host.h"

namespace compat::host {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_signal = 0;  // the first stop signal
std::atomic<bool> g_asked{false};
int g_stopped[2] = {-1, -1};  // written once, by the first stop signal
int g_quit[2] = {-1, -1};     // the watcher's end, at exit
std::thread* g_watcher = nullptr;
bool g_caught = false;

std::mutex& mutex() {
  static auto* m = new std::mutex;  // taken at any time, exit included
  return *m;
}

// One byte into a pipe (a full or closed pipe changes nothing).
void poke(int fd) {
  const char byte = 1;
  if (fd >= 0 && ::write(fd, &byte, 1) < 0) return;
}

// Ends the process by `sig`, as that signal does by default (in the
// handler: once it returns).
void die_by(int sig) {
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_stop(int sig) {
  if (g_signal != 0) {
    die_by(sig);
    return;
  }
  g_signal = sig;
  g_asked.store(true);
  const int saved = errno;
  poke(g_stopped[1]);
  errno = saved;
}

void watch() {
  pthread_setname_np(pthread_self(), "stop-watch");  // as /proc and debuggers show it
  pollfd fds[2] = {{g_stopped[0], POLLIN, 0}, {g_quit[0], POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (fds[0].revents) {
      // Once: the pipe stays readable, and the pump closes what comes later.
      wake_pump();
      return;
    }
  }
}

void end_watcher() {
  std::lock_guard g(mutex());
  if (!g_watcher) return;
  poke(g_quit[1]);
  g_watcher->join();
  delete g_watcher;
  g_watcher = nullptr;
}

// A child made by fork() has none of its parent's threads: its own pipes
// and watcher come at its own catch_stop_signals (the handlers stay).
void in_child() {
  for (int* p : {g_stopped, g_quit})
    for (int i = 0; i < 2; ++i) {
      if (p[i] >= 0) ::close(p[i]);
      p[i] = -1;
    }
  g_watcher = nullptr;
  g_caught = false;
  g_signal = 0;
  g_asked.store(false);
}

}  // namespace

bool stop_asked() { return g_asked.load(std::memory_order_relaxed); }

int stop_descriptor() { return g_stopped[0]; }

}  // namespace compat::host

namespace compat {

void catch_stop_signals() {
  using namespace compat::host;
  std::lock_guard g(mutex());
  if (g_caught) return;
  g_caught = true;
  if (::pipe2(g_stopped, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(g_quit, O_CLOEXEC) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = on_stop;
  sigemptyset(&sa.sa_mask);
  for (int sig : kStopSignals) sigaddset(&sa.sa_mask, sig);  // one handler at a time
  sa.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
  static const bool forks = ::pthread_atfork(nullptr, nullptr, in_child) == 0;
  (void)forks;
  // The watcher takes no stop signal itself.
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : kStopSignals) sigaddset(&block, sig);
  ::pthread_sigmask(SIG_BLOCK, &block, &old);
  g_watcher = new std::thread(watch);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  std::atexit(end_watcher);
}

int stop_signal() { return compat::host::g_signal; }

void end_by_stop_signal() {
  if (const int sig = compat::host::g_signal) compat::host::die_by(sig);
}

}  // namespace compat
