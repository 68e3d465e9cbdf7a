// Drives of the drive map: their kind and free space; error mode and
// language of the user.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>

#include "compat/paths.h"
#include "compat/winbase.h"

namespace {

// The letter of "D:\" or "D:", or 0.
char root_letter(LPCSTR root) {
  if (!root || !root[0] || root[1] != ':' || (root[2] && !(root[2] == '\\' && !root[3]))) return 0;
  char c = root[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return c >= 'A' && c <= 'Z' ? c : 0;
}

UINT g_error_mode = 0;

}  // namespace

UINT GetDriveTypeA(LPCSTR root) {
  char letter = root_letter(root);
  if (!letter) return DRIVE_NO_ROOT_DIR;
  auto folder = compat::drive_folder(letter);
  // Mend: a drive mapped to a file has no root (it was taken for a fixed
  // drive, to install into).
  struct stat st;
  if (!folder || ::stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DRIVE_NO_ROOT_DIR;
  return compat::is_cdrom_drive(letter) ? DRIVE_CDROM : DRIVE_FIXED;
}

BOOL GetDiskFreeSpaceExA(LPCSTR root, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                         PULARGE_INTEGER total_free) {
  std::string path = ".";
  if (root && *root) {
    char letter = root_letter(root);
    auto folder = letter ? compat::drive_folder(letter) : std::nullopt;
    if (!folder) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    path = *folder;
  }
  struct statvfs st;
  if (::statvfs(path.c_str(), &st) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
  if (free_to_caller) free_to_caller->QuadPart = static_cast<uint64_t>(st.f_bavail) * unit;
  if (total) total->QuadPart = static_cast<uint64_t>(st.f_blocks) * unit;
  if (total_free) total_free->QuadPart = static_cast<uint64_t>(st.f_bfree) * unit;
  return TRUE;
}

UINT SetErrorMode(UINT mode) {
  UINT old = g_error_mode;
  g_error_mode = mode;
  return old;
}

WORD GetUserDefaultLangID() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::strncmp(v, "fr", 2) == 0 ? 0x040C : 0x0409;
  }
  return 0x0409;
}
