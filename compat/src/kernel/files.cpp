// Files, directories and find handles over POSIX.
//
// Supported: CreateFileA with GENERIC_READ/GENERIC_WRITE and the five
// dispositions (sharing and flags are accepted and ignored: the program is
// the only user of its files); ReadFile/WriteFile without OVERLAPPED;
// SetFilePointer with 64-bit distances.  Directories cannot be opened as
// files, as on the original system, and only a regular file (or a link to
// one) opens by name: a device, a FIFO or a socket is refused at once
// (ERROR_BAD_FILE_TYPE), never waited on nor read without end
// (compat/host_files.h); compat::OpenFileBounded also refuses a file
// larger than its kind can be.
//
// Every change to the disk goes through change(), where tests stop the file
// layer at a chosen step (compat/testing.h).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/stop.h"
#include "compat/testing.h"
#include "compat/winbase.h"
#include "kernel/changes.h"
#include "kernel/errors.h"
#include "kernel/handles.h"
#include "kernel/settings.h"

namespace {

// Injected stop: changes left before it (-1: none) and those made so far;
// the test's watch of each change.
struct Changes {
  std::atomic<bool> armed{false};
  std::atomic<void (*)(const char*)> watch{nullptr};
  std::mutex m;
  int left = -1;
  DWORD error = ERROR_WRITE_FAULT;  // the error of the refused changes
  std::vector<std::string> log;
};

// A program a test runs takes its stop from the environment:
// COMPAT_STOP_FILE_CHANGES=<n>, or <n>:full for a full disk.
Changes& changes() {
  static Changes c;
  static std::once_flag from_environment;
  std::call_once(from_environment, [] {
    const char* v = std::getenv("COMPAT_STOP_FILE_CHANGES");
    if (!v || !*v) return;
    std::string n = v;
    const size_t colon = n.find(':');
    const bool full = colon != std::string::npos && n.substr(colon) == ":full";
    if (full) n.resize(colon);
    uint64_t left = 0;
    if (!compat::kernel::whole_number(n, INT32_MAX, &left))
      compat::kernel::refuse_setting("COMPAT_STOP_FILE_CHANGES", v, "a whole number of changes, or N:full");
    c.left = static_cast<int>(left);
    if (full) c.error = ERROR_DISK_FULL;
    c.armed.store(true);
  });
  return c;
}

// Read (and refused when wrong) as the library loads.
__attribute__((constructor)) void stop_from_environment() { changes(); }

}  // namespace

bool compat::kernel::change(const char* what) {
  Changes& c = changes();
  if (auto watch = c.watch.load(std::memory_order_relaxed)) watch(what);
  if (!c.armed.load(std::memory_order_relaxed)) return true;
  std::lock_guard<std::mutex> lock(c.m);
  if (c.left < 0) return true;
  if (c.left == 0) {
    SetLastError(c.error);
    return false;
  }
  --c.left;
  c.log.emplace_back(what);
  return true;
}

int compat::kernel::refused_errno() {
  switch (GetLastError()) {
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED: return EACCES;
    default: return EIO;
  }
}

namespace {

using compat::kernel::change;

constexpr size_t kFileBuffer = 64 * 1024;

// The error of a failed write or flush: no room (a full disk or a spent
// quota), a disk mounted read-only, or a fault of the disk.
DWORD write_error(int e) { return compat::kernel::error_of_errno(e, ERROR_WRITE_FAULT); }

// COMPAT_HOLD_READ (tests): the name of a file whose reads wait for a stop
// signal and then fail, as a read of a disk that never answers would: a
// test holds a program inside a chosen read.
bool held_name(const std::string& host_path) {
  const char* v = std::getenv("COMPAT_HOLD_READ");
  if (!v || !*v) return false;
  const std::string name = host_path.substr(host_path.find_last_of('/') + 1);
  return strcasecmp(name.c_str(), v) == 0;
}

// A held read: until a stop signal comes; then it fails.
bool hold_read() {
  compat::catch_stop_signals();
  pollfd stop{compat::host::stop_descriptor(), POLLIN, 0};
  while (stop.fd >= 0 && ::poll(&stop, 1, -1) < 0 && errno == EINTR) {
  }
  SetLastError(ERROR_OPERATION_ABORTED);
  return false;
}

// One read(2), again when a signal cuts it.
ssize_t read_some(int fd, char* p, size_t count) {
  ssize_t n;
  do n = ::read(fd, p, count);
  while (n < 0 && errno == EINTR);
  return n;
}

DWORD read_error(int e) { return e == EBADF ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT; }

// Reads count bytes at the descriptor's offset, looping over partial reads
// until count or the end of the file; false (the error set) when a read fails.
bool read_fd(int fd, char* p, DWORD count, DWORD* done) {
  *done = 0;
  while (*done < count) {
    ssize_t n = read_some(fd, p + *done, count - *done);
    if (n < 0) {
      SetLastError(read_error(errno));
      return false;
    }
    if (n == 0) break;
    *done += static_cast<DWORD>(n);
  }
  return true;
}

// Writes count bytes at the descriptor's offset; false (the error set) when
// a write fails or the injected stop is reached (not for a memory file).
bool write_fd(int fd, bool memory, const char* p, DWORD count, DWORD* done) {
  *done = 0;
  if (!memory && !change("write")) return false;
  while (*done < count) {
    ssize_t n = ::write(fd, p + *done, count - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(write_error(errno));
      return false;
    }
    *done += static_cast<DWORD>(n);
  }
  return true;
}

class File final : public compat::kernel::Object {
 public:
  explicit File(int fd, bool memory = false, bool held = false) : fd(fd), memory(memory), held(held) {}
  ~File() override {
    settle();
    ::close(fd);
  }
  int fd;
  bool memory;  // CreateMemoryFile: its changes touch no disk
  bool held;    // COMPAT_HOLD_READ: its reads wait for a stop signal

  // A buffered file (compat::SetFileBuffered, memory files): `buffer`
  // holds either bytes read ahead ([pos, len) not given out yet; the
  // descriptor is len - pos bytes ahead of the reader) or writes not made
  // yet ([0, len)).  Guarded by `m`.
  std::mutex m;
  std::vector<char> buffer;
  enum class Mode { kIdle, kReading, kWriting } mode = Mode::kIdle;
  size_t pos = 0, len = 0;

  bool lost = false;  // pending writes failed where no call could report it

  bool buffered() const { return !buffer.empty(); }
  // The pending writes made before the handle goes: a write that fails
  // there is reported by CloseHandle, as is one lost earlier.
  bool closing() override {
    if (!buffered()) return true;
    std::lock_guard<std::mutex> lock(m);
    if (!flush()) return false;
    if (lost) SetLastError(ERROR_WRITE_FAULT);
    return !lost;
  }
  // Makes the pending writes; false (the error set) when one fails: the
  // bytes are dropped, and FlushFileBuffers fails from then on.
  bool flush() {
    if (mode != Mode::kWriting) return true;
    DWORD done = 0;
    const bool ok = len == 0 || write_fd(fd, memory, buffer.data(), static_cast<DWORD>(len), &done);
    mode = Mode::kIdle;
    len = pos = 0;
    lost = lost || !ok;
    return ok;
  }
  // Puts the descriptor where the caller stands: pending writes made, the
  // bytes read ahead given back.
  bool settle() {
    if (mode == Mode::kReading) {
      if (len > pos) ::lseek(fd, -static_cast<off_t>(len - pos), SEEK_CUR);
      mode = Mode::kIdle;
      len = pos = 0;
      return true;
    }
    return flush();
  }
};

// Holds a buffered file's lock for one call (nothing for the others).
struct FileLock {
  explicit FileLock(File& f) : f(f), held(f.buffered()) {
    if (held) f.m.lock();
  }
  ~FileLock() {
    if (held) f.m.unlock();
  }
  File& f;
  const bool held;
};

struct FindEntry {
  std::string name;  // CP1252
  struct stat st;
};

class Find : public compat::kernel::Object {
 public:
  std::vector<FindEntry> entries;
  size_t next = 0;
};

DWORD errno_to_error(int e, bool parent_exists = true) {
  if (e == ENOENT && !parent_exists) return ERROR_PATH_NOT_FOUND;
  return compat::kernel::error_of_errno(e, ERROR_ACCESS_DENIED);
}

bool parent_exists(const std::string& host) {
  auto slash = host.find_last_of('/');
  if (slash == std::string::npos) return true;
  std::string parent = slash == 0 ? "/" : host.substr(0, slash);
  struct stat st;
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> host_of(LPCSTR name) {
  auto r = compat::resolve_path(name);
  if (!r) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return r->path;
}

std::shared_ptr<File> file_of(HANDLE h) {
  auto f = compat::kernel::get_handle<File>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

FILETIME to_filetime(const struct timespec& ts) {
  // 100 ns units since 1601-01-01.
  uint64_t t = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
               static_cast<uint64_t>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

DWORD attributes_of(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  DWORD a = FILE_ATTRIBUTE_ARCHIVE;
  if ((st.st_mode & S_IWUSR) == 0) a |= FILE_ATTRIBUTE_READONLY;
  return a;
}

void fill_find_data(const FindEntry& e, WIN32_FIND_DATAA* d) {
  std::memset(d, 0, sizeof(*d));
  d->dwFileAttributes = attributes_of(e.st);
  d->ftCreationTime = to_filetime(e.st.st_mtim);
  d->ftLastAccessTime = to_filetime(e.st.st_atim);
  d->ftLastWriteTime = to_filetime(e.st.st_mtim);
  uint64_t size = S_ISDIR(e.st.st_mode) ? 0 : static_cast<uint64_t>(e.st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size);
  std::snprintf(d->cFileName, sizeof(d->cFileName), "%s", e.name.c_str());
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE) {
  auto host = host_of(name);
  if (!host) return INVALID_HANDLE_VALUE;
  int flags = O_CLOEXEC;
  bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
  flags |= (rd && wr) ? O_RDWR : wr ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  // Only a regular file opens: a folder is refused as on the original
  // system, a device, a FIFO or a socket before it is opened.
  struct stat st;
  auto refused = [&st] {
    if (!compat::file_kind_error(st.st_mode, 0, UINT64_MAX)) return false;
    SetLastError(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_BAD_FILE_TYPE);
    return true;
  };
  const bool existed = ::stat(host->c_str(), &st) == 0;
  if (existed && refused()) return INVALID_HANDLE_VALUE;
  if ((wr || (flags & (O_CREAT | O_TRUNC))) && !change("create")) return INVALID_HANDLE_VALUE;
  int fd = ::open(host->c_str(), flags | O_NONBLOCK, 0644);
  if (fd < 0) {
    SetLastError(errno == ENXIO ? ERROR_BAD_FILE_TYPE : errno_to_error(errno, parent_exists(*host)));
    return INVALID_HANDLE_VALUE;
  }
  // What took the name meanwhile is looked at again.
  if (::fstat(fd, &st) != 0 || refused()) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  HANDLE h = compat::kernel::add_handle(std::make_shared<File>(fd, false, rd && held_name(*host)));
  if (!h) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError((existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS))
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return h;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
  if (read) *read = 0;
  auto f = file_of(h);
  if (!f) return FALSE;
  if (f->held && count) return hold_read();
  FileLock lock(*f);
  auto* p = static_cast<char*>(buffer);
  DWORD total = 0;
  bool ok = true;
  if (!f->buffered()) {
    ok = read_fd(f->fd, p, count, &total);
  } else if (!f->flush()) {
    ok = false;
  } else {
    while (total < count) {
      if (f->mode == File::Mode::kReading && f->pos < f->len) {
        const size_t n = std::min<size_t>(f->len - f->pos, count - total);
        std::memcpy(p + total, f->buffer.data() + f->pos, n);
        f->pos += n;
        total += static_cast<DWORD>(n);
        continue;
      }
      f->mode = File::Mode::kIdle;
      f->pos = f->len = 0;
      if (count - total >= f->buffer.size()) {  // a large read goes straight to the caller
        DWORD n = 0;
        ok = read_fd(f->fd, p + total, count - total, &n);
        total += n;
        break;
      }
      const ssize_t n = read_some(f->fd, f->buffer.data(), f->buffer.size());
      if (n < 0) {
        SetLastError(read_error(errno));
        ok = false;
        break;
      }
      if (n == 0) break;
      f->mode = File::Mode::kReading;
      f->len = static_cast<size_t>(n);
    }
  }
  if (read) *read = total;
  return ok;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
  if (written) *written = 0;
  auto f = file_of(h);
  if (!f) return FALSE;
  FileLock lock(*f);
  const auto* p = static_cast<const char*>(buffer);
  DWORD total = 0;
  bool ok = true;
  if (!f->buffered()) {
    ok = write_fd(f->fd, f->memory, p, count, &total);
  } else {
    if (f->mode == File::Mode::kReading) f->settle();
    // The buffer is filled before it is written: a game's file of n bytes
    // takes n / 64 KB writes whatever the sizes of its pieces.  A piece of a
    // buffer or more with nothing pending goes to the descriptor at once.
    while (ok && total < count) {
      const size_t reste = count - total;
      if (f->len == 0 && reste >= f->buffer.size()) {
        DWORD fait = 0;
        ok = write_fd(f->fd, f->memory, p + total, static_cast<DWORD>(reste), &fait);
        total += fait;
        break;
      }
      const size_t n = std::min(reste, f->buffer.size() - f->len);
      std::memcpy(f->buffer.data() + f->len, p + total, n);
      f->len += n;
      f->mode = File::Mode::kWriting;
      total += static_cast<DWORD>(n);
      if (f->len == f->buffer.size() && !f->flush()) {
        ok = false;
        total = 0;
      }
    }
  }
  if (written) *written = total;
  return ok;
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  auto f = file_of(h);
  if (f) {
    FileLock lock(*f);
    f->flush();  // the size counts what was written
  }
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) {
    if (f) SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<uint64_t>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE h, LONG distance, PLONG high, DWORD method) {
  auto f = file_of(h);
  if (!f) return INVALID_SET_FILE_POINTER;
  int64_t dist = high ? ((static_cast<int64_t>(*high) << 32) | static_cast<uint32_t>(distance))
                      : static_cast<int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  FileLock lock(*f);
  if (!f->settle()) return INVALID_SET_FILE_POINTER;
  off_t cur = ::lseek(f->fd, 0, SEEK_CUR);
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cur : ::lseek(f->fd, 0, SEEK_END);
  ::lseek(f->fd, cur, SEEK_SET);
  if (base + dist < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = ::lseek(f->fd, base + dist, SEEK_SET);
  if (pos < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (high) *high = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos);
}

BOOL SetEndOfFile(HANDLE h) {
  auto f = file_of(h);
  if (!f) return FALSE;
  FileLock lock(*f);
  if (!f->settle() || (!f->memory && !change("truncate"))) return FALSE;
  off_t cur = ::lseek(f->fd, 0, SEEK_CUR);
  if (cur < 0 || ::ftruncate(f->fd, cur) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE h) {
  auto f = file_of(h);
  if (!f) return FALSE;
  FileLock lock(*f);
  if (!f->flush()) return FALSE;
  if (f->lost) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (!f->memory && !change("flush")) return FALSE;
  // A pipe or a terminal has nothing to flush.
  if (::fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastError(write_error(errno));
    return FALSE;
  }
  return TRUE;
}

HANDLE compat::OpenFileBounded(LPCSTR name, uint64_t max) {
  HANDLE h = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  if ((static_cast<uint64_t>(high) << 32 | low) > max) {
    CloseHandle(h);
    SetLastError(ERROR_FILE_TOO_LARGE);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

HANDLE compat::CreateMemoryFile() {
  int fd = ::memfd_create("kalvenor", MFD_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == EMFILE || errno == ENFILE ? ERROR_TOO_MANY_OPEN_FILES : ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<File>(fd, true);
  f->buffer.resize(kFileBuffer);
  HANDLE h = compat::kernel::add_handle(f);
  if (!h) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

BOOL compat::SetFileBuffered(HANDLE h) {
  auto f = file_of(h);
  if (!f) return FALSE;
  std::lock_guard<std::mutex> lock(f->m);
  if (f->buffer.empty()) f->buffer.resize(kFileBuffer);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
  auto r = compat::resolve_path(name);
  struct stat st;
  if (!r) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (::stat(r->path.c_str(), &st) != 0) {
    // A folder on the way that may not be passed is no missing file.
    const int e = errno;
    SetLastError(errno_to_error(e, parent_exists(r->path)));
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributes_of(st);
}

BOOL DeleteFileA(LPCSTR name) {
  auto host = host_of(name);
  if (!host) return FALSE;
  struct stat st;
  if (::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!change("delete")) return FALSE;
  if (::unlink(host->c_str()) != 0) {
    SetLastError(errno_to_error(errno, parent_exists(*host)));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) { return MoveFileExA(from, to, 0); }

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  auto a = host_of(from);
  auto b = host_of(to);
  if (!a || !b) return FALSE;
  // Only a file is replaced: never a folder, a device or a FIFO.
  struct stat st;
  if (::stat(b->c_str(), &st) == 0) {
    const DWORD e = S_ISDIR(st.st_mode)                      ? ERROR_ACCESS_DENIED
                    : !S_ISREG(st.st_mode)                   ? ERROR_BAD_FILE_TYPE
                    : !(flags & MOVEFILE_REPLACE_EXISTING) ? ERROR_ALREADY_EXISTS
                                                             : ERROR_SUCCESS;
    if (e != ERROR_SUCCESS) {
      SetLastError(e);
      return FALSE;
    }
  }
  if (!change("rename")) return FALSE;
  if (::rename(a->c_str(), b->c_str()) != 0) {
    SetLastError(errno_to_error(errno, parent_exists(*a)));
    return FALSE;
  }
  if (flags & MOVEFILE_WRITE_THROUGH) {
    // The rename itself reaches the disk with its folder.
    auto slash = b->find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : b->substr(0, slash);
    if (!change("flush folder")) return FALSE;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) {
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
  HANDLE in = CreateFileA(from, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return FALSE;
  HANDLE out = CreateFileA(to, GENERIC_WRITE, 0, nullptr, fail_if_exists ? CREATE_NEW : CREATE_ALWAYS,
                           0, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    CloseHandle(in);
    SetLastError(e == ERROR_FILE_EXISTS ? ERROR_FILE_EXISTS : e);
    return FALSE;
  }
  char buf[65536];
  BOOL ok = TRUE;
  for (;;) {
    DWORD n = 0, w = 0;
    if (!ReadFile(in, buf, sizeof buf, &n, nullptr)) { ok = FALSE; break; }
    if (n == 0) break;
    if (!WriteFile(out, buf, n, &w, nullptr) || w != n) { ok = FALSE; break; }
  }
  DWORD e = GetLastError();
  CloseHandle(in);
  CloseHandle(out);
  if (!ok) SetLastError(e);
  return ok;
}

BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  auto host = host_of(name);
  if (!host) return FALSE;
  auto r = compat::resolve_path(name);
  if (r && r->exists) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (!change("mkdir")) return FALSE;
  if (::mkdir(host->c_str(), 0755) != 0) {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : errno_to_error(errno, false));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name) {
  auto host = host_of(name);
  if (!host || !change("rmdir")) return FALSE;
  if (::rmdir(host->c_str()) != 0) {
    SetLastError(errno_to_error(errno, parent_exists(*host)));
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return 0;
  std::string s = compat::host_to_cp1252(cwd);
  if (s.size() + 1 > size) return static_cast<DWORD>(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<DWORD>(s.size());
}

BOOL SetCurrentDirectoryA(LPCSTR name) {
  auto host = host_of(name);
  if (!host) return FALSE;
  if (::chdir(host->c_str()) != 0) {
    SetLastError(errno_to_error(errno, parent_exists(*host)));
    return FALSE;
  }
  return TRUE;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  std::string pat(pattern ? pattern : "");
  for (char& c : pat)
    if (c == '/') c = '\\';
  auto slash = pat.find_last_of('\\');
  std::string dir = slash == std::string::npos ? std::string() : pat.substr(0, slash + 1);
  std::string mask = slash == std::string::npos ? pat : pat.substr(slash + 1);
  if (dir.empty() && pat.size() >= 2 && pat[1] == ':') {  // "D:*.sav"
    dir = pat.substr(0, 2) + "\\";
    mask = pat.substr(2);
  }
  std::string host_dir = ".";
  if (!dir.empty()) {
    auto r = compat::resolve_path(dir.c_str());
    if (!r || !r->exists) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    host_dir = r->path;
  }
  DIR* d = ::opendir(host_dir.c_str());
  if (!d) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<Find>();
  std::vector<FindEntry> dots, rest;
  while (dirent* e = ::readdir(d)) {
    std::string host_name = e->d_name;
    std::string name = compat::host_to_cp1252(host_name);
    if (!compat::wildcard_match(mask.c_str(), name.c_str())) continue;
    FindEntry fe;
    fe.name = name;
    std::string full = host_dir + (host_dir.back() == '/' ? "" : "/") + host_name;
    if (::stat(full.c_str(), &fe.st) != 0) continue;
    (name == "." || name == ".." ? dots : rest).push_back(std::move(fe));
  }
  ::closedir(d);
  std::sort(dots.begin(), dots.end(), [](auto& a, auto& b) { return a.name.size() < b.name.size(); });
  find->entries = std::move(dots);
  for (auto& e : rest) find->entries.push_back(std::move(e));
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  fill_find_data(find->entries[0], data);
  find->next = 1;
  HANDLE h = compat::kernel::add_handle(find);
  if (!h) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA data) {
  auto f = compat::kernel::get_handle<Find>(h);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (f->next >= f->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill_find_data(f->entries[f->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE h) {
  if (!compat::kernel::get_handle<Find>(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(h);
}

namespace compat::testing {

void stop_file_changes_after(int n, uint32_t error) {
  Changes& c = changes();
  std::lock_guard<std::mutex> lock(c.m);
  c.left = n < 0 ? -1 : n;
  c.error = error;
  c.log.clear();
  c.armed.store(n >= 0);
}

void on_file_change(void (*watch)(const char* what)) { changes().watch.store(watch); }

std::vector<std::string> file_changes() {
  Changes& c = changes();
  std::lock_guard<std::mutex> lock(c.m);
  return c.log;
}

}  // namespace compat::testing
