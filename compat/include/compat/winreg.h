// Registry: HKEY_CURRENT_USER only, kept in the text file registry.txt of
// the user's configuration folder ($XDG_CONFIG_HOME/kalvenor).  Each call
// reads the file and each change rewrites it whole (a temporary file
// renamed over it, under a lock file), so a crash never leaves half a file
// and several processes see each other's changes.  It is read and written
// as compat/host_files.h reads and writes (a regular file of at most 1 MB;
// its links and mode kept): a file that cannot be read fails every call
// with its reason (ERROR_ACCESS_DENIED, ERROR_BAD_FILE_TYPE,
// ERROR_FILE_TOO_LARGE) and is never written over; a write the system
// refuses says why (ERROR_DISK_FULL, ERROR_WRITE_PROTECT...).
// compat::registry_file() (compat/paths.h) names the file and its fault.
// Key names match without regard to case.  Values: REG_SZ, REG_DWORD,
// REG_BINARY.
//
// File format (UTF-8):
//   [Software\Vorn\Kalvenor\GameDirectory]
//   @=sz:D:\Jeux\Kalvenor        (the default value; named values "name=")
// '%', '=' in names, and control characters are written %XX.
#pragma once

#include "compat/wintypes.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define ERROR_MORE_DATA 234L
#define ERROR_BADKEY 1010L

using REGSAM = DWORD;

LONG RegCreateKeyExA(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR class_name, DWORD options, REGSAM sam,
                     LPSECURITY_ATTRIBUTES sa, PHKEY result, LPDWORD disposition);
LONG RegOpenKeyExA(HKEY key, LPCSTR subkey, DWORD options, REGSAM sam, PHKEY result);
LONG RegCloseKey(HKEY key);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);
// Fails (ERROR_ACCESS_DENIED) while the key has subkeys, as on the original.
LONG RegDeleteKeyA(HKEY key, LPCSTR subkey);
// The key, its values and every subkey.
LONG RegDeleteTreeA(HKEY key, LPCSTR subkey);
