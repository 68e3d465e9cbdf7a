// Processes: CreateProcessA, WinExec, exit codes, waits, reaping.
#include "kernel/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/winbase.h"
#include "kernel/vclock.h"
#include "kernel/waitable.h"

namespace compat::kernel {
namespace {

// One child.  Reaped by the first wait that sees it end, or, when the last
// handle goes first, by a thread of its own.
struct Child {
  explicit Child(pid_t p) : pid(p) {}
  // A child already reaped, or one that waitpid with WNOHANG now reaps or reports an error for,
  // needs nothing; one still running gets a detached thread blocked in waitpid so that it leaves
  // no zombie.
  ~Child() {
    if (reaped || ::waitpid(pid, nullptr, WNOHANG) != 0) return;  // ended (or not ours)
    pid_t p = pid;
    try {
      std::thread([p] { ::waitpid(p, nullptr, 0); }).detach();
    } catch (...) {
      // No thread to be had (the process is ending): the child is left to init.
    }
  }
  // With block set this waits for the child to end. The exit code is the TerminateProcess code
  // when that killed it, else the exit status, else 128 plus the signal: a child ended by SIGSEGV
  // (11) gives 139.
  bool poll(bool block) {
    std::lock_guard l(mu);
    if (reaped) return true;
    int status = 0;
    pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    if (r == pid) {
      reaped = true;
      if (terminated)
        exit_code = terminate_code;
      else if (WIFEXITED(status))
        exit_code = static_cast<DWORD>(WEXITSTATUS(status));
      else
        exit_code = 128u + static_cast<DWORD>(WTERMSIG(status));
      return true;
    }
    // exit_code stays STILL_ACTIVE in this case, as no status was seen.
    if (r < 0 && errno == ECHILD) {
      reaped = true;  // reaped elsewhere
      return true;
    }
    return false;
  }
  pid_t pid;
  std::mutex mu;
  bool reaped = false;
  bool terminated = false;
  DWORD terminate_code = 0;
  DWORD exit_code = STILL_ACTIVE;
};

class Process : public Waitable {
 public:
  explicit Process(std::shared_ptr<Child> c) : child(std::move(c)) {}
  bool wait(DWORD ms) override {
    // On the virtual clock the deadline is in its nanoseconds: a 50 ms wait ends at clock_ns() +
    // 50,000,000, and the child is polled after each step of at most 10,000,000.
    if (vclock::here()) {
      // The child's end is looked for every 10 ms of the run's time.
      const uint64_t end = ms == INFINITE ? vclock::kNever : clock_ns() + uint64_t{ms} * 1000000;
      for (;;) {
        if (child->poll(false)) return true;
        const uint64_t now = clock_ns();
        if (now >= end) return false;
        const uint64_t step = std::min(end, now + 10'000'000);
        while (!vclock::wait(step)) {
        }
      }
    }
    // Without the virtual clock an infinite wait blocks in waitpid, while a timed one polls every
    // 2 ms of real time and may end up to about that much after the child does.
    if (ms == INFINITE) return child->poll(true);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (child->poll(false)) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::shared_ptr<Child> child;
};

bool regular_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a program runs on this layer, so that it joins the virtual
// clock's run: kLayer when it names the library among those it needs,
// kMaybe for a script (which may start one).
enum class Layer { kNo, kMaybe, kLayer };

// Maps the whole file and looks for "#!" at its start, else for the library's name anywhere in its
// bytes; a file of two bytes or fewer, or one that cannot be opened or mapped, counts as kNo.
Layer layer_of(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Layer::kNo;
  struct stat st;
  Layer found = Layer::kNo;
  if (::fstat(fd, &st) == 0 && st.st_size > 2) {
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      static const char kName[] = "libcompat.so";
      if (std::memcmp(p, "#!", 2) == 0)
        found = Layer::kMaybe;
      else if (::memmem(p, static_cast<size_t>(st.st_size), kName, sizeof kName - 1))
        found = Layer::kLayer;
      ::munmap(p, static_cast<size_t>(st.st_size));
    }
  }
  ::close(fd);
  return found;
}

}  // namespace

// A quote toggles quoting and is dropped; a space or tab outside quotes ends a word. any lets a
// quoted empty word count: 'a "" b' gives a, an empty argument and b, while runs of spaces give
// nothing. Backslashes are kept as they are.
std::vector<std::string> split_command_line(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

bool ends_with_exe(const std::string& s) {
  return s.size() > 4 && cp1252_iequal(std::string_view(s).substr(s.size() - 4), ".exe");
}

// True only for a regular, executable file that starts with the ELF magic or with "#!".
bool is_program(const std::string& host_path) {
  if (!regular_file(host_path) || ::access(host_path.c_str(), X_OK) != 0) return false;
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  ssize_t n = ::read(fd, magic, 4);
  ::close(fd);
  return (n == 4 && std::memcmp(magic,
                                "\x7f"
                                "ELF",
                                4) == 0) ||
         (n >= 2 && magic[0] == '#' && magic[1] == '!');
}

// Tries the name, then the name without ".exe" ("TOOL.EXE" also tries "TOOL"), through
// resolve_path; a name with a backslash, slash or colon stops there, any other is then looked for
// in each PATH folder, where the file must also pass is_program.
std::optional<std::string> find_program(const std::string& name) {
  if (name.empty()) return std::nullopt;
  std::vector<std::string> names = {name};
  if (ends_with_exe(name)) names.push_back(name.substr(0, name.size() - 4));
  bool has_dir = name.find_first_of("\\/:") != std::string::npos;
  for (auto& n : names) {
    auto r = resolve_path(n.c_str());
    if (r && r->exists && regular_file(r->path)) return r->path;
  }
  if (has_dir) return std::nullopt;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  // Looping while at <= size also visits the empty entry after a trailing colon, which is skipped
  // like any empty entry.
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string d = dirs.substr(at, end - at);
    at = end + 1;
    if (d.empty()) continue;
    for (auto& n : names) {
      auto r = resolve_path((host_to_cp1252(d) + "/" + n).c_str());
      if (r && r->exists && is_program(r->path)) return r->path;
    }
  }
  return std::nullopt;
}

HANDLE spawn_process(const std::string& host_path, const std::vector<std::string>& args,
                     const std::string& directory, DWORD* pid_out, bool joins_run) {
  // Mend: the program goes by its own file's path, not by the name the
  // command line gave it ("DEMOS\UBBPLAYER.EXE"), which would be its name
  // in its messages and in the process list.
  std::vector<std::string> utf = {host_path};
  for (auto& a : args) utf.push_back(cp1252_to_utf8(a));
  std::vector<char*> argv;
  for (auto& a : utf) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A program of this layer started on the virtual clock joins the run:
  // its turn is taken now and its environment says where.
  const Layer layer = joins_run && vclock::here() ? layer_of(host_path) : Layer::kNo;
  // The turn is reserved before the fork so that the child's environment can name it; each failure
  // below releases it.
  const vclock::Id turn = layer == Layer::kNo ? vclock::Id{} : vclock::reserve_child(layer == Layer::kLayer);
  std::string joins = turn.valid() ? vclock::child_variable(turn) : std::string();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  if (turn.valid()) envp.push_back(joins.data());
  envp.push_back(nullptr);
  int fds[2];
  // The pipe carries the child's errno from a failed chdir or execve; O_CLOEXEC closes the write
  // end on a successful execve, so the parent's read then sees end of file.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    vclock::release(turn);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    vclock::release(turn);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (pid == 0) {
    ::close(fds[0]);
    int err = 0;
    // A failed chdir skips execve; either error is sent to the parent and the child ends with 127.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) err = errno;
    if (!err) {
      ::execve(host_path.c_str(), argv.data(), envp.data());
      err = errno;
    }
    ssize_t ignored = ::write(fds[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  vclock::child_started(turn, pid);
  ::close(fds[1]);
  int err = 0;
  // A whole int read means the exec failed: the child, which exits right after writing, is reaped
  // at once, and ENOENT, ENOEXEC or any other errno give the three errors below.
  ssize_t n = ::read(fds[0], &err, sizeof err);
  ::close(fds[0]);
  auto child = std::make_shared<Child>(pid);
  if (n == static_cast<ssize_t>(sizeof err)) {
    vclock::release(turn);
    child->poll(true);
    SetLastError(err == ENOENT    ? ERROR_FILE_NOT_FOUND
                 : err == ENOEXEC ? ERROR_BAD_EXE_FORMAT  // runnable, but no program
                                  : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HANDLE h = add_handle(std::make_shared<Process>(child));
  if (pid_out) *pid_out = static_cast<DWORD>(pid);
  return h;
}

}  // namespace compat::kernel

using compat::kernel::Process;

BOOL CreateProcessA(LPCSTR application, LPSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD flags, LPVOID environment, LPCSTR directory, LPSTARTUPINFOA,
                    LPPROCESS_INFORMATION info) {
  // Only these two creation flags are accepted; any other bit is refused as unsupported.
  if (flags & ~(CREATE_DEFAULT_ERROR_MODE | CREATE_SEPARATE_WOW_VDM))
    compat::kernel::unsupported("CreateProcessA creation flags");
  if (environment) compat::kernel::unsupported("CreateProcessA environment block");
  std::vector<std::string> args = compat::kernel::split_command_line(command_line ? command_line : "");
  std::string program = application ? application : (args.empty() ? "" : args[0]);
  // The first word of the command line names the program (the application
  // given, or the program itself): the arguments follow it.
  if (!args.empty()) args.erase(args.begin());
  // The program is looked up whether it came from application or from the command line's first
  // word.
  auto host = compat::kernel::find_program(program);
  if (!host) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string dir;
  if (directory) {
    auto r = compat::resolve_path(directory);
    if (!r || !r->exists) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    dir = r->path;
  }
  DWORD pid = 0;
  HANDLE h = compat::kernel::spawn_process(*host, args, dir, &pid);
  if (!h) return FALSE;
  // Both Process objects share one Child, so whichever handle's wait reaps it sets the exit code
  // the other reads.
  if (info) {
    info->hProcess = h;
    // The "primary thread" handle waits on the same child.
    info->hThread =
        compat::kernel::add_handle(std::make_shared<Process>(compat::kernel::get_handle<Process>(h)->child));
    info->dwProcessId = pid;
    // No thread id is kept apart from the process, so the process id is given for both.
    info->dwThreadId = pid;
  } else {
    CloseHandle(h);
  }
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD code) {
  auto p = compat::kernel::get_handle<Process>(process);
  if (!p || !code) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A non-blocking poll first lets a child that ended since the last wait report its code; one
  // still running reads STILL_ACTIVE.
  p->child->poll(false);
  std::lock_guard l(p->child->mu);
  *code = p->child->exit_code;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT code) {
  auto p = compat::kernel::get_handle<Process>(process);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    // The check, the mark and the kill happen under the child's lock so that a poll cannot reap it
    // in between; the code is taken when a later poll reaps it, and a child already reaped keeps
    // its own.
    std::lock_guard l(p->child->mu);
    if (p->child->reaped) return TRUE;
    p->child->terminated = true;
    p->child->terminate_code = code;
    ::kill(p->child->pid, SIGKILL);
  }
  return TRUE;
}

UINT WinExec(LPCSTR command_line, UINT) {
  std::string line = command_line ? command_line : "";
  PROCESS_INFORMATION pi{};
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Any failure other than a missing program gives 5; success gives 33, as WinExec reports success
  // with a value above 31.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 2 : 5;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 33;
}
