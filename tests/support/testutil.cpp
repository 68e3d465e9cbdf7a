/*
 * Temporary folders go into a process-wide list with the pid of the process that made them, so an
 * exit handler removes only the folders this process made and still left. Registered globals are
 * copied once, on the first restore, and written back on every later one. Shared folders in the
 * build tree are guarded by a lock file beside them and made again when a stamp of the programs'
 * sizes and times no longer matches. The remaining helpers read this thread's I/O counts, drop two
 * capabilities for a scope, and run a program with its output gathered from a pipe.
 */
#include "testutil.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace kvtest {

namespace {

// The folders alive in this process, with the process that made them: a
// test process that ends by exit() (a death test's child re-run by
// GoogleTest, a program's error exit run in the test) still removes its
// own, and a forked child never removes its parent's.
struct LiveDir {
  pid_t owner;
  std::string path;
};

std::mutex& live_lock() {
  // Never freed, so the lock and the list stay valid however exit handlers and static destructors
  // interleave.
  static auto* m = new std::mutex;
  return *m;
}

std::vector<LiveDir>& live_dirs() {
  static auto* v = new std::vector<LiveDir>;  // outlives the exit handlers
  return *v;
}

void remove_left_dirs() {
  std::lock_guard g(live_lock());
  for (const LiveDir& d : live_dirs()) {
    std::error_code ec;
    // A forked child that exits shares the list but not the folders: only entries made under this
    // pid are deleted.
    if (d.owner == getpid()) fs::remove_all(d.path, ec);
  }
  live_dirs().clear();
}

}  // namespace

namespace {
// A registered global and its bytes as the first test found them.
struct SharedGlobal {
  void* address;
  size_t size;
  std::vector<unsigned char> start;
};
std::vector<SharedGlobal>& shared_globals() {
  static std::vector<SharedGlobal> list;
  return list;
}
}  // namespace

void restore_before_each_test(void* address, size_t size) { shared_globals().push_back({address, size, {}}); }

void restore_shared_globals() {
  for (SharedGlobal& g : shared_globals()) {
    auto* bytes = static_cast<unsigned char*>(g.address);
    // The first call, made before the first test, records the bytes; every later call writes them
    // back.
    if (g.start.empty())
      g.start.assign(bytes, bytes + g.size);
    else
      std::copy(g.start.begin(), g.start.end(), bytes);
  }
}

TempDir::TempDir(const std::string& tag) {
  std::string tmpl = (fs::temp_directory_path() / (tag + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  std::lock_guard g(live_lock());
  // The exit handler is registered once per process, when the first folder is made.
  static const bool registered = std::atexit(remove_left_dirs) == 0;
  (void)registered;
  live_dirs().push_back({getpid(), path_});
}

TempDir::~TempDir() {
  {
    std::lock_guard g(live_lock());
    auto& v = live_dirs();
    // The folder is unlisted before it is removed, so the exit handler never deletes this path
    // again.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const LiveDir& d) { return d.path == path_; }), v.end());
  }
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& bytes) {
  // Parent folders are created first; the file is truncated and written whole.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool file_exists(const std::string& path) { return fs::exists(path); }

namespace {

std::string binary_dir() {
  const char* b = std::getenv("KV_BINARY_DIR");
  // With KV_BINARY_DIR unset or empty, the build folder is taken as two levels above the running
  // test: /b/tests/t gives /b.
  return b && *b ? b : fs::canonical("/proc/self/exe").parent_path().parent_path().string();
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Holds an exclusive lock on a file while alive: test processes that run
// at the same time write the shared set one at a time.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    int rc = -1;
    // Retries only when a signal interrupts the wait; a failed open leaves rc at -1, so held() is
    // false.
    while (fd_ >= 0 && (rc = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    held_ = rc == 0;
  }
  ~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace

bool sample_disc(const std::string& disc, const std::string& install, const std::string& mkdata_flags) {
  const std::string mkdata = binary_dir() + "/tools/mkdata/mkdata";
  const std::string shared = binary_dir() + "/tests/sample-disc";
  std::error_code ec;
  fs::create_directories(shared, ec);
  FileLock lock(shared + ".lock");
  if (!lock.held()) {
    std::fprintf(stderr, "sample_disc: cannot lock %s.lock\n", shared.c_str());
    return false;
  }
  // mkdata writes the shared set again only when its build changed.
  const std::string write = quoted(mkdata) + " --quiet --disc " + quoted(shared + "/disc") + " --install " +
                            quoted(shared + "/install") + " > /dev/null";
  // On failure the whole shared set is removed, so the next caller writes it afresh.
  if (std::system(write.c_str()) != 0) {
    std::fprintf(stderr, "sample_disc: %s failed\n", write.c_str());
    fs::remove_all(shared, ec);
    return false;
  }
  for (const auto& [from, to] :
       {std::pair{shared + "/disc", disc}, std::pair{shared + "/install", install}}) {
    // Copies each folder recursively and stops at the first copy that fails, reporting it.
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) {
      std::fprintf(stderr, "sample_disc: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(),
                   ec.message().c_str());
      return false;
    }
  }
  if (mkdata_flags.empty()) return true;
  // The folders are there: only the records are left to write.
  const std::string cmd = quoted(mkdata) + " --quiet --only 00-layout --disc " + quoted(disc) +
                          " --install " + quoted(install) + " " + mkdata_flags + " > /dev/null";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "sample_disc: %s failed\n", cmd.c_str());
    return false;
  }
  return true;
}

namespace {

// Which build of a program wrote a shared folder: its size and time.
std::string identity(const std::string& program) {
  struct stat st;
  // An empty result marks a program that cannot be stat'ed, which with_shared_folder reports as
  // not built.
  if (stat(program.c_str(), &st) != 0) return "";
  // Size 4096, time 12 s and 500000000 ns give "4096 12.500000000" and a newline; a rebuild
  // changes the size or the nanosecond time.
  return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "\n";
}

}  // namespace

bool with_shared_folder(const std::string& name, const std::vector<std::string>& programs,
                        const std::function<bool(const std::string& folder)>& make,
                        const std::function<bool(const std::string& folder)>& use) {
  const std::string shared = binary_dir() + "/tests/" + name;
  std::error_code ec;
  fs::create_directories(shared, ec);
  FileLock lock(shared + ".lock");
  if (!lock.held()) {
    std::fprintf(stderr, "with_shared_folder: cannot lock %s.lock\n", shared.c_str());
    return false;
  }
  std::string id;
  // The stamps of all programs are joined in order, so a change in any one of them changes id.
  for (const std::string& p : programs) {
    const std::string one = identity(binary_dir() + "/" + p);
    if (one.empty()) {
      std::fprintf(stderr, "with_shared_folder: %s is not built\n", p.c_str());
      return false;
    }
    id += one;
  }
  const std::string stamp = shared + "/.made-by";
  // A missing stamp reads as empty and differs from any non-empty id, so a fresh folder is made.
  if (read_text(stamp) != id) {
    fs::remove_all(shared, ec);
    fs::create_directories(shared, ec);
    if (!make(shared)) {
      fs::remove_all(shared, ec);
      return false;
    }
    // The stamp is written only after make succeeds, so a failed or interrupted make is redone by
    // the next caller.
    write_file(stamp, id);
  }
  // use runs while the lock is still held, so no other process remakes the folder under it.
  return use(shared);
}

namespace {

ThreadIo read_counts() {
  ThreadIo io;
  char text[512];
  const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return io;
  // One byte is kept for the terminating zero.
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return io;
  text[n] = 0;
  // The kernel counts the bytes of this read in the next reading, and thread_io_since takes them
  // off.
  io.own_bytes = n;
  // Fields that the text does not match keep their zero.
  std::sscanf(text, "rchar: %ld wchar: %ld syscr: %ld syscw: %ld", &io.bytes_read, &io.bytes_written, &io.reads,
              &io.writes);
  return io;
}

}  // namespace

ThreadIo thread_io() { return read_counts(); }

// A reading adds one read and the length of the text it read, which grows
// with the counts' digits: the length of the earlier one is taken off.
ThreadIo thread_io_since(const ThreadIo& earlier) {
  // Suppose the earlier reading read 110 bytes of counts, and the thread then read 4000 bytes in 2
  // calls: now shows 4110 more bytes and 3 more reads, and the result is 4000 and 2.
  const ThreadIo now = read_counts();
  return ThreadIo{now.bytes_read - earlier.bytes_read - earlier.own_bytes, now.bytes_written - earlier.bytes_written,
                  now.reads - earlier.reads - 1, now.writes - earlier.writes};
}

namespace {
// The calling thread's capabilities (raw calls: they act on this thread only).
bool capabilities(bool set, __user_cap_data_struct (&d)[2]) {
  // Version 3 fills two data words, for capabilities 0-31 and 32-63; pid 0 names the calling
  // thread.
  __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &h, d) == 0;
}
}  // namespace

AsOrdinaryUser::AsOrdinaryUser() {
  __user_cap_data_struct d[2] = {};
  if (!capabilities(false, d)) return;
  effective_[0] = d[0].effective;
  effective_[1] = d[1].effective;
  // Both capabilities are numbered below 32, so only the first word changes; the permitted set is
  // kept, so they can be raised again.
  d[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  dropped_ = capabilities(true, d);
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (!dropped_) return;
  __user_cap_data_struct d[2] = {};
  // The permitted and inheritable sets are read afresh, and only the saved effective words are put
  // back.
  if (!capabilities(false, d)) return;
  d[0].effective = effective_[0];
  d[1].effective = effective_[1];
  capabilities(true, d);
}

ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  ProgramRun r;
  // An empty argv gives code -1 and no output, without starting anything.
  if (argv.empty()) return r;
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  int out[2];
  // Both ends close on exec; dup2 gives the child's descriptors 1 and 2 without that flag, so only
  // those stay open in the program.
  if (::pipe2(out, O_CLOEXEC) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char b[4096];
  // Reads until end of file, which comes once every holder of the write end, the program's
  // descendants included, has closed it.
  for (ssize_t n; (n = ::read(out[0], b, sizeof b)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    r.output.append(b, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  // A failed fork or an end by signal leaves code at -1; a failed execve shows as code 127.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

}  // namespace kvtest
