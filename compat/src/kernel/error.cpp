/*
 * Keeps a last Win32 error for each thread and turns errno values into Win32 errors for the
 * layer's calls to report.
 */
#include <cerrno>

#include "compat/winbase.h"
#include "kernel/errors.h"

namespace {
// Thread-local, so a call on one thread never overwrites the error another thread is about to
// read.
thread_local DWORD t_last_error = 0;
}

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD code) { t_last_error = code; }

// Any errno without a case here, 0 included, yields the caller's `otherwise`.
DWORD compat::kernel::error_of_errno(int e, DWORD otherwise) {
  switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBADF: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENODEV:
    case ENXIO: return ERROR_BAD_FILE_TYPE;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;  // links that loop: no right is refused
    default: return otherwise;
  }
}
