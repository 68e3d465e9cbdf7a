// Files read and rewritten whole by their host name (compat/host_files.h).
#include "compat/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "compat/cp1252.h"
#include "kernel/changes.h"

namespace compat {

namespace {

// Writes `bytes` to a new file `path`, put on the disk with kNow; false
// (errno set) when a step fails, the file then removed.
bool write_new_file(const std::string& path, const std::string& bytes, mode_t mode, Flush flush) {
  if (!kernel::change("create")) {
    errno = kernel::refused_errno();
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, mode) == 0;  // the mode the old file had, whatever the umask
  for (size_t done = 0; ok && done < bytes.size();) {
    if (!kernel::change("write")) {
      errno = kernel::refused_errno();
      ok = false;
      break;
    }
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && flush == Flush::kNow && !kernel::change("flush")) {
    errno = kernel::refused_errno();
    ok = false;
  }
  if (ok && flush == Flush::kNow && ::fsync(fd) != 0) ok = false;
  const int saved = errno;
  if (::close(fd) != 0 && ok) ok = false;
  else errno = saved;
  if (!ok) {
    const int e = errno;
    ::unlink(path.c_str());
    errno = e;
  }
  return ok;
}

// Opens `host_path` to read when it is a file of at most `max` bytes: its
// descriptor and size, or -1 with *error.  Looked at before it is opened
// (a device is never opened) and again once open; opened without waiting
// (a FIFO would wait for a writer).
int open_checked(const std::string& host_path, uint64_t max, int* error, uint64_t* size) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) {
    *error = errno == EPERM ? EACCES : errno;
    return -1;
  }
  if ((*error = file_kind_error(st.st_mode, static_cast<uint64_t>(st.st_size), max))) return -1;
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = errno == ENXIO ? ENODEV : errno == EPERM ? EACCES : errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0) *error = errno;
  else *error = file_kind_error(st.st_mode, static_cast<uint64_t>(st.st_size), max);
  if (*error) {
    ::close(fd);
    return -1;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

// The folder (with its separator; "" for the working folder) and the
// name of a host path.
std::pair<std::string, std::string> folder_and_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The longest name a folder holds, in bytes.
constexpr size_t kLongestName = 255;

// The name of the temporary of the file `name` that process `pid` writes:
// "<name>.<pid>.tmp", the name shortened before its extension, a whole
// letter at a time, when that would pass the longest name.
std::string temporary_file_name(const std::string& name, pid_t pid) {
  const std::string suffix = "." + std::to_string(pid) + ".tmp";
  const size_t dot = name.rfind('.');
  const size_t at = dot == std::string::npos || dot == 0 ? name.size() : dot;
  std::string stem = name.substr(0, at);
  const std::string extension = name.substr(at);
  while (!stem.empty() && stem.size() + extension.size() + suffix.size() > kLongestName) {
    size_t end = stem.size() - 1;  // a letter's UTF-8 continuation bytes go with it
    while (end > 0 && (static_cast<unsigned char>(stem[end]) & 0xC0) == 0x80) --end;
    stem.resize(end);
  }
  return stem + extension + suffix;
}

// Whether `text` ends with `end`, without regard to the case of ASCII
// letters (`end` is ASCII, ".tmp" or ".sav": the fold of a host name's
// other bytes never meets it).
bool ends_with_any_case(std::string_view text, std::string_view end) {
  return end.size() <= text.size() && cp1252_iequal(text.substr(text.size() - end.size()), end);
}

// A name of a temporary read: the process that wrote it, 0 for one of the
// earlier form "<file>.tmp", which does not tell (temporary_file_name
// makes the other), and the name of its file as it stands there (shortened
// in the temporary of a long one).  ".tmp" in any case.
struct Temporary {
  pid_t pid = 0;
  std::string file;
};
std::optional<Temporary> temporary_of(const std::string& name) {
  static const std::string kTmp = ".tmp";
  if (name.size() <= kTmp.size() || !ends_with_any_case(name, kTmp)) return std::nullopt;
  Temporary t;
  t.file = name.substr(0, name.size() - kTmp.size());
  const size_t dot = t.file.rfind('.');
  const size_t digits = dot == std::string::npos ? 0 : t.file.size() - dot - 1;
  if (dot == std::string::npos || dot == 0 || digits == 0 || digits > 9 ||
      t.file.find_first_not_of("0123456789", dot + 1) != std::string::npos)
    return t;
  t.pid = static_cast<pid_t>(std::stol(t.file.substr(dot + 1)));
  if (t.pid == 0) return t;
  t.file.resize(dot);
  return t;
}

// Whether a process of this number runs (one of another user's too).
bool runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Whether the temporary is known stale now: its process, another than
// this one, no longer runs.
bool stale(const Temporary& t) { return t.pid > 0 && t.pid != ::getpid() && !runs(t.pid); }

// Calls f(name, temporary) for each temporary in `folder` (with its
// separator; "" for the working folder).
template <class F>
void each_temporary(const std::string& folder, F f) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d))
    if (const auto t = temporary_of(e->d_name)) f(std::string(e->d_name), *t);
  ::closedir(d);
}

// What one look at a folder found there of temporaries whose process had
// ended: their names, by folder.
struct StaleTemporaries {
  std::mutex mutex;
  std::map<std::string, std::vector<std::string>> by_folder;
};
StaleTemporaries& stale_temporaries() {
  static auto* s = new StaleTemporaries;  // the last writes at exit may still ask
  return *s;
}

// The disks that hold files replaced with Flush::kLater and not yet
// flushed: the folders of those files on each.
struct LaterFlushes {
  std::mutex mutex;
  std::map<dev_t, std::set<std::string>> folders;
};
LaterFlushes& later_flushes() {
  static auto* l = new LaterFlushes;
  return *l;
}

}  // namespace

std::string temporary_name(const std::string& host_path) {
  const auto [folder, name] = folder_and_name(host_path);
  return folder + temporary_file_name(name, ::getpid());
}

void clear_stale_temporaries(const std::string& host_path) {
  // Named apart, not bound: the lambda below takes them (clang refuses a
  // structured binding there).
  const auto parts = folder_and_name(host_path);
  const std::string& folder = parts.first;
  const std::string& name = parts.second;
  StaleTemporaries& s = stale_temporaries();
  std::lock_guard lock(s.mutex);
  auto it = s.by_folder.find(folder);
  if (it == s.by_folder.end()) {
    std::vector<std::string> found;
    each_temporary(folder, [&found](const std::string& n, const Temporary& t) {
      if (stale(t)) found.push_back(n);
    });
    it = s.by_folder.emplace(folder, std::move(found)).first;
  }
  std::erase_if(it->second, [&](const std::string& n) {
    const Temporary t = *temporary_of(n);
    if (n != temporary_file_name(name, t.pid)) return false;
    // Looked at again: a process that took the number since may be
    // writing a temporary of that name now.
    if (stale(t)) ::unlink((folder + n).c_str());
    return true;
  });
}

void clear_stale_temporaries_in(const std::string& host_folder, const std::string& kind) {
  std::string folder = host_folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  each_temporary(folder, [&](const std::string& n, const Temporary& t) {
    if (t.file.size() > kind.size() && ends_with_any_case(t.file, kind) && (t.pid == 0 || stale(t)))
      ::unlink((folder + n).c_str());
  });
}

int file_kind_error(unsigned mode, uint64_t size, uint64_t max) {
  if (S_ISDIR(mode)) return EISDIR;
  if (!S_ISREG(mode)) return ENODEV;
  if (size > max) return EFBIG;
  return 0;
}

int host_file_error(const std::string& host_path, uint64_t max) {
  int error = 0;
  uint64_t size = 0;
  const int fd = open_checked(host_path, max, &error, &size);
  if (fd >= 0) ::close(fd);
  return error;
}

HostFile read_host_file(const std::string& host_path, size_t max) {
  HostFile out;
  uint64_t size = 0;
  const int fd = open_checked(host_path, max, &out.error, &size);
  if (fd < 0) return out;
  out.bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  while (got < out.bytes.size()) {
    const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) out.error = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.bytes.resize(got);
  if (out.error) out.bytes.clear();
  ::close(fd);
  return out;
}

const char* host_file_error_text(int error, HostFileAct act) {
  const bool write = act == HostFileAct::Write;
  switch (error) {
    case 0: return write ? "it can be written" : "it can be read";
    case ENOENT: return write ? "a folder on its path does not exist" : "it does not exist";
    case EACCES:
    case EPERM: return write ? "writing it, or into its folder, is not allowed"
                             : "reading it, or passing its folder, is not allowed";
    case EISDIR: return "it is a folder";
    case ENODEV: return "it is not a regular file (a device, a FIFO or a socket)";
    case EFBIG: return write ? "it would be larger than the system lets a file be"
                             : "it is far larger than such a file can be";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case ENOTDIR: return "a folder on its path is a file";
    case ELOOP: return "its links loop";
    case ENAMETOOLONG: return "its name is too long";
    default: return write ? "the disk failed to write it" : "the disk failed to read it";
  }
}

bool replace_host_file(const std::string& host_path, const std::string& bytes, Flush flush) {
  std::string path = host_path;
  struct stat st {};
  mode_t mode = 0644;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // A link (the user's own file kept elsewhere) stays a link: its file
    // is the one replaced.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
      return false;
    }
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return false;
  }
  clear_stale_temporaries(path);
  const std::string tmp = temporary_name(path);
  ::unlink(tmp.c_str());  // left by an earlier process of this number
  if (!write_new_file(tmp, bytes, mode, flush)) return false;
  bool renamed = kernel::change("rename");
  if (!renamed) errno = kernel::refused_errno();
  else renamed = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!renamed) {
    const int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return false;
  }
  const std::string folder = folder_and_name(path).first;
  if (flush == Flush::kLater) {
    // Flushed with the others of its disk by flush_replaced_files.
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) == 0) {
      LaterFlushes& l = later_flushes();
      std::lock_guard lock(l.mutex);
      l.folders[st.st_dev].insert(folder.empty() ? "." : folder);
    }
    return true;
  }
  // The rename itself reaches the disk with its folder.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool ok = dir >= 0 && kernel::change("flush folder");
  if (!ok && dir >= 0) errno = kernel::refused_errno();
  ok = ok && ::fsync(dir) == 0;
  const int e = errno;
  if (dir >= 0) ::close(dir);
  errno = e;
  return ok;
}

bool flush_replaced_files() {
  std::map<dev_t, std::set<std::string>> folders;
  {
    LaterFlushes& l = later_flushes();
    std::lock_guard lock(l.mutex);
    folders.swap(l.folders);
  }
  bool ok = true;
  int error = 0;
  for (const auto& [device, names] : folders) {
    if (!kernel::change("flush")) {
      ok = false;
      error = kernel::refused_errno();
      continue;
    }
    // One flush of the whole disk: the files and their renames.  A folder
    // of it that is gone since took its files with it: another serves.
    for (const std::string& folder : names) {
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;
      if (fd < 0 || ::syncfs(fd) != 0) {
        ok = false;
        error = errno;
      }
      if (fd >= 0) ::close(fd);
      break;
    }
  }
  if (!ok) errno = error;
  return ok;
}

const char* unfit_folder(const std::string& host_folder, size_t max_bytes) {
  if (host_folder.empty()) return "it is empty";
  for (unsigned char c : host_folder)
    if (c < 0x20 || c == 0x7F) return "it holds a line break or another control character";
  if (host_folder.front() == ' ' || host_folder.back() == ' ') return "it begins or ends with a blank";
  if (host_folder.find('\\') != std::string::npos) return "it holds a backslash";
  if (max_bytes && host_to_cp1252(host_folder).size() > max_bytes) return "its name is too long to be read back whole";
  return nullptr;
}

}  // namespace compat
