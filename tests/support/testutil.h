// Small helpers for tests: temporary folders and whole-file reads/writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace kvtest {

// True in a sanitizer build, where the programs run several times slower
// (the tests that count system calls or go through large inputs take heed).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizers = true;
#else
inline constexpr bool kSanitizers = false;
#endif
#else
inline constexpr bool kSanitizers = false;
#endif

// A fresh folder under $TMPDIR, removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "kvtest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

// A global the tests of an executable share (a selection, a flag, a
// table the game fills): before each test, the shared main puts it back
// as it was when the first test started, so that no test sees what an
// earlier one left in the same process.  Call at static initialisation.
void restore_before_each_test(void* address, size_t size);
template <class T>
bool restore_before_each_test(T& global) {
  static_assert(std::is_trivially_copyable_v<T>, "only plain values can be put back byte for byte");
  restore_before_each_test(&global, sizeof global);
  return true;
}
// Puts back every registered global (the first call records them).
void restore_shared_globals();

void write_file(const std::string& path, const std::string& bytes);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);
std::string read_text(const std::string& path);
bool file_exists(const std::string& path);

// What the calling thread has read and written so far, from the kernel's
// count (/proc/thread-self/io): bytes and system calls.  Under the
// sanitizers their runtime adds small reads and writes of its own (a pipe
// through which it probes memory): exact counts hold in the other builds.
struct ThreadIo {
  long bytes_read = 0, bytes_written = 0, reads = 0, writes = 0;
  long own_bytes = 0;  // read by this reading itself (the next one counts them)
};
ThreadIo thread_io();
// What the thread read and wrote since `earlier` (a thread_io()), less what
// reading the counts costs.
ThreadIo thread_io_since(const ThreadIo& earlier);

// A program run to its end: its exit code (-1 when a signal ended it) and
// what it wrote on its standard output and error, together.
struct ProgramRun {
  int code = -1;
  std::string output;
};
// Runs argv[0] (a path) with those arguments, whatever bytes they hold (a
// line end, a blank at an end), in this process's environment plus `env`
// ("NAME=value" each).
ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// While it lives, the calling thread meets the file permissions an
// ordinary user meets: a test run as root (whom no permission stops) drops
// root's overrides (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from the
// thread's effective capabilities, and takes them back at the end.  Other
// threads and the programs a test starts keep theirs.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser();
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  uint32_t effective_[2] = {};
  bool dropped_ = false;
};

// Gives disc and install (new folders) the sample disc and install folder
// that tools/mkdata writes, as `mkdata --disc disc --install install`
// would; with mkdata_flags (--map-drive L, --register) mkdata then records
// them as it does.  The files are copies of one set written once per build
// tree, and again whenever mkdata or a program it copies is rebuilt.
// False, with the reason on stderr, when mkdata fails.
bool sample_disc(const std::string& disc, const std::string& install, const std::string& mkdata_flags = "");

// A folder of the build tree's tests folder that `make` fills once per
// build tree, and again whenever one of `programs` (built programs, named
// from the build folder: "tools/kvrun/kvrun") is rebuilt; then `use` reads
// it (and copies what it needs: the folder is shared).  Test processes
// that run at the same time take it one at a time.  False, with the
// reason on stderr, when a program is missing or `make` or `use` fails.
bool with_shared_folder(const std::string& name, const std::vector<std::string>& programs,
                        const std::function<bool(const std::string& folder)>& make,
                        const std::function<bool(const std::string& folder)>& use);

}  // namespace kvtest
