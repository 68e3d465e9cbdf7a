// Named file mappings of the paging file, as a cross-process "this name is
// held" test.  Each name is a lock file under <config>/locks; open
// description locks (F_OFD_*) on it:
//   byte 0  exclusive, briefly, around a creation or an open (serialises them)
//   byte 1  shared, held by every open handle of the name
// A creator that can lock byte 1 exclusively is the first holder; otherwise
// the name already exists.  The locks go with the descriptor, so a process
// that ends releases its names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "compat/paths.h"
#include "compat/winbase.h"
#include "kernel/waitable.h"

namespace {

class Mapping : public compat::kernel::Object {
 public:
  explicit Mapping(int fd) : fd(fd) {}
  ~Mapping() override {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

std::string lock_path(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) safe += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? char(c) : '_';
  const std::string dir = compat::locks_dir();
  ::mkdir(dir.c_str(), 0755);
  return dir + "/" + safe + ".lock";
}

bool lock(int fd, short type, off_t byte, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0;
}

bool held_by_others(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 1;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

HANDLE wrap(int fd) {
  HANDLE h = compat::kernel::add_handle(std::make_shared<Mapping>(fd));
  if (!h) ::close(fd);
  return h;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD, DWORD, LPCSTR name) {
  if (file != INVALID_HANDLE_VALUE) compat::kernel::unsupported("CreateFileMappingA of a file");
  if (protect != PAGE_READONLY && protect != PAGE_READWRITE)
    compat::kernel::unsupported("CreateFileMappingA protection");
  if (!name) {
    SetLastError(ERROR_SUCCESS);
    return wrap(-1);
  }
  int fd = ::open(lock_path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 || !lock(fd, F_WRLCK, 0, true)) {
    if (fd >= 0) ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  bool first = lock(fd, F_WRLCK, 1, false);
  lock(fd, F_RDLCK, 1, false);  // a first holder turns its lock to shared
  lock(fd, F_UNLCK, 0, false);
  HANDLE h = wrap(fd);
  SetLastError(first ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return h;
}

HANDLE OpenFileMappingA(DWORD, BOOL, LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int fd = ::open(lock_path(name).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  lock(fd, F_WRLCK, 0, true);
  bool exists = held_by_others(fd);
  if (exists) lock(fd, F_RDLCK, 1, false);
  lock(fd, F_UNLCK, 0, false);
  if (!exists) {
    ::close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return wrap(fd);
}
