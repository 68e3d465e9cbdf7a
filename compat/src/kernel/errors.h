// The system's errno values as the Win32 errors the layer reports.
#pragma once

#include "compat/wintypes.h"

namespace compat::kernel {

// The Win32 error for errno `e`: ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_DISK_FULL (a full disk or a spent quota), ERROR_WRITE_PROTECT,
// ERROR_BAD_FILE_TYPE (not a regular file), ERROR_FILE_TOO_LARGE,
// ERROR_CANT_RESOLVE_FILENAME (links that loop)... and
// `otherwise` for an error without one of its own (a fault of the disk).
DWORD error_of_errno(int e, DWORD otherwise);

}  // namespace compat::kernel
