/*
 * Runs a program as a child process for tests and watches it. The constructor spawns it with an
 * edited environment, its stdout on a pipe, its stderr in a file, its stdin from /dev/null, and in
 * a process group of its own. wait_line, wait_file and wait_end poll it under time limits, reading
 * its output into out_, which wait_line consumes line by line. ended() reaps through waitpid and
 * sets reaped_, so the destructor, which kills the whole group, waits only if nothing has reaped
 * it yet.
 */
#include "child.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>

extern char** environ;

namespace kvtest {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the deadline, clamped at 0; callers read 0 as time being up.
int ms_left(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// For example, "exit 3" for a normal exit with 3, "signal 9" for a kill by SIGKILL, else the raw
// status.
std::string describe_status(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Each env entry "-NAME" removes that variable and "NAME=value" sets or replaces it; an entry with
// neither form is ignored. The map leaves each name once in the child's environment, sorted by
// name.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& cwd, const std::string& err_file, const std::vector<int>& ignored) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string line = *e;
    const size_t eq = line.find('=');
    if (eq != std::string::npos) vars[line.substr(0, eq)] = line.substr(eq + 1);
  }
  for (const std::string& change : env) {
    if (!change.empty() && change[0] == '-') {
      vars.erase(change.substr(1));
    } else if (const size_t eq = change.find('='); eq != std::string::npos) {
      vars[change.substr(0, eq)] = change.substr(eq + 1);
    }
  }
  std::vector<std::string> env_lines;
  for (const auto& [k, v] : vars) env_lines.push_back(k + "=" + v);
  std::vector<char*> envp, args;
  // These pointers point into env_lines and argv_copy, which must outlive posix_spawn.
  for (std::string& l : env_lines) envp.push_back(l.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (std::string& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);

  int fds[2];
  // If the pipe cannot be made, nothing is spawned. O_CLOEXEC keeps the read end out of the child,
  // and the dup2 onto fd 1 gives it a write end without the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with every signal at its default action except the ignored ones, with an
  // empty mask, and with setpgroup 0 as leader of a new group, so kill(-pid_) reaches it and its
  // descendants.
  sigset_t all, none;
  sigfillset(&all);
  for (int sig : ignored) sigdelset(&all, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  // The ignored signals are ignored in the child as they are here, for
  // the time of the spawn.
  std::vector<struct sigaction> old(ignored.size());
  for (size_t i = 0; i < ignored.size(); ++i) {
    struct sigaction sa {};
    sa.sa_handler = SIG_IGN;
    ::sigaction(ignored[i], &sa, &old[i]);
  }
  pid_t pid = -1;
  // A failed spawn leaves pid_ at -1, which ended() takes as ended.
  if (posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) pid = -1;
  for (size_t i = 0; i < ignored.size(); ++i) ::sigaction(ignored[i], &old[i], nullptr);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_fd_ = fds[0];
  pid_ = pid;
}

Child::~Child() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    if (!reaped_) ::waitpid(pid_, &status_, 0);
  }
  if (out_fd_ >= 0) ::close(out_fd_);
}

bool Child::ended() {
  if (reaped_) return true;
  if (pid_ <= 0) return true;
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

bool Child::wait_line(const std::string& text, int limit_ms) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(limit_ms);
  size_t from = 0;
  for (;;) {
    // Only complete lines are searched; a partial last line waits for its newline. from carries
    // over between reads, so a line is checked once.
    for (size_t nl; (nl = out_.find('\n', from)) != std::string::npos; from = nl + 1)
      if (out_.substr(from, nl - from).find(text) != std::string::npos) {
        out_.erase(0, nl + 1);  // a later wait looks past this line
        return true;
      }
    if (out_fd_ < 0) return false;
    pollfd p{out_fd_, POLLIN, 0};
    const int left = ms_left(until);
    if (left == 0) return false;
    // A poll timeout or interruption loops back, and ms_left then ends the wait.
    if (::poll(&p, 1, left) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out_fd_, buf, sizeof buf);
    if (n <= 0) {  // its end of the pipe closed: it ended
      ::close(out_fd_);
      out_fd_ = -1;
      continue;
    }
    out_.append(buf, static_cast<size_t>(n));
  }
}

bool Child::wait_file(const std::string& path, int limit_ms) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(limit_ms);
  struct stat st;
  while (::stat(path.c_str(), &st) != 0) {
    if (ended() || ms_left(until) == 0) return false;
    // The program shows nothing else to wait on: a look every 20 ms.
    ::poll(nullptr, 0, 20);
  }
  return true;
}

std::optional<int> Child::wait_end(int limit_ms) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(limit_ms);
  while (!ended()) {
    if (ms_left(until) == 0) return std::nullopt;
    // Its output is read on, so that it never waits on a full pipe.
    pollfd p{out_fd_, POLLIN, 0};
    if (out_fd_ >= 0 && ::poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = ::read(out_fd_, buf, sizeof buf);
      if (n > 0) {
        out_.append(buf, static_cast<size_t>(n));
      } else {
        ::close(out_fd_);
        out_fd_ = -1;
      }
    } else if (out_fd_ < 0) {
      ::poll(nullptr, 0, 20);
    }
  }
  // The raw waitpid status, which describe_status can render.
  return status_;
}

// Only the child itself gets the signal, not its group.
void Child::signal(int sig) const {
  if (pid_ > 0) ::kill(pid_, sig);
}

// The names of the child's threads, space-separated, from /proc; empty when the folder cannot be
// opened.
std::string Child::threads() const {
  std::string names;
  const std::string dir = "/proc/" + std::to_string(pid_) + "/task";
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream comm(dir + "/" + e->d_name + "/comm");
      std::string name;
      std::getline(comm, name);
      names += (names.empty() ? "" : " ") + name;
    }
    ::closedir(d);
  }
  return names;
}

// True while any process of the child's group still exists: kill with signal 0 only checks.
bool Child::group_left() const { return pid_ > 0 && ::kill(-pid_, 0) == 0; }

}  // namespace kvtest
