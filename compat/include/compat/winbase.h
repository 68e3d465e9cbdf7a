// Kernel services of the platform layer: errors, files and directories,
// global memory, time, debug output.
//
// Paths are Windows-1252 strings with '\' or '/' separators.  A drive letter
// ("D:\...") maps to a host folder (see compat/paths.h); a path beginning
// with '/' is a host path; anything else is relative to the working
// directory.  Every existing component is resolved without regard to case.
#pragma once

#include "compat/wintypes.h"

// ---- errors -----------------------------------------------------------------
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_FILE_TYPE 222L
#define ERROR_FILE_TOO_LARGE 223L
#define ERROR_DIRECTORY 267L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_OPERATION_ABORTED 995L
#define ERROR_CANT_RESOLVE_FILENAME 1921L

DWORD GetLastError();
void SetLastError(DWORD code);

// ---- handles ----------------------------------------------------------------
BOOL CloseHandle(HANDLE h);

// ---- files ------------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_WRITE_THROUGH 0x8u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// Only a regular file (or a link to one) opens: a folder gives
// ERROR_ACCESS_DENIED, a device, a FIFO or a socket ERROR_BAD_FILE_TYPE, at
// once (nothing waits for a FIFO's other end, nothing reads a device).
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                   DWORD disposition, DWORD flags, HANDLE templ);
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED ov);
BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED ov);
DWORD GetFileSize(HANDLE h, LPDWORD high);
DWORD SetFilePointer(HANDLE h, LONG distance, PLONG high, DWORD method);
BOOL SetEndOfFile(HANDLE h);
BOOL FlushFileBuffers(HANDLE h);
DWORD GetFileAttributesA(LPCSTR name);
BOOL DeleteFileA(LPCSTR name);
BOOL MoveFileA(LPCSTR from, LPCSTR to);
// MOVEFILE_REPLACE_EXISTING: one rename over an existing file (never over a
// folder: ERROR_ACCESS_DENIED; nor over a device or a FIFO:
// ERROR_BAD_FILE_TYPE); MOVEFILE_WRITE_THROUGH: the folder of the new name
// is flushed before it returns.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists);
BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES sa);
BOOL RemoveDirectoryA(LPCSTR name);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR name);
namespace compat {
// Opens an existing file to read, as CreateFileA (GENERIC_READ,
// OPEN_EXISTING) does, when it holds at most `max` bytes, the most its kind
// can hold: a larger one is refused (ERROR_FILE_TOO_LARGE) before anything
// is read.  The open of every file the programs read by name.
HANDLE OpenFileBounded(LPCSTR name, uint64_t max);
// A read/write file kept in memory only: no name on any disk, gone with its
// handle or with the process; buffered (below).  INVALID_HANDLE_VALUE on
// failure.
HANDLE CreateMemoryFile();
// Reads and writes of a file just opened go through a buffer of 64 KB, so that small ones cost no system call: reads are served from bytes
// read ahead; writes reach the file when the buffer fills, at a read, a
// seek, GetFileSize, SetEndOfFile, FlushFileBuffers or the close.  A failed
// write is reported by the read, write, seek, flush or CloseHandle that
// makes it; FlushFileBuffers and CloseHandle also report one that
// GetFileSize made.  FALSE when the handle is not a file.
BOOL SetFileBuffered(HANDLE h);
}  // namespace compat

// ---- drives (kernel/drives.cpp) ----------------------------------------------
// A drive exists when its letter is mapped (compat/paths.h) to an existing
// folder.  It is a CD-ROM when compat::is_cdrom_drive says so (a folder the
// user cannot write, or a letter named by COMPAT_CDROM or by a line
// "CDROM = D" of drives.ini), else a fixed drive.  Free space is the
// folder's file system's, for the user.  Roots are "D:\" or "D:".
#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u
UINT GetDriveTypeA(LPCSTR root);
BOOL GetDiskFreeSpaceExA(LPCSTR root, PULARGE_INTEGER free_to_caller, PULARGE_INTEGER total,
                         PULARGE_INTEGER total_free);
// Recorded and returned only: the layer shows no critical-error box.
#define SEM_FAILCRITICALERRORS 0x0001u
UINT SetErrorMode(UINT mode);
// From LANG: French (0x040C) for "fr...", else English (0x0409).
WORD GetUserDefaultLangID();

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// Wildcards '*' and '?' in the last component, matched without regard to
// case; "." and ".." are listed as on the original system.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE h, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE h);

// ---- global and local memory ------------------------------------------------
// Plain heap blocks; the handle is the block's address, so locking returns it.
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL h);  // null on success, the handle on failure
LPVOID GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
HGLOBAL GlobalHandle(LPCVOID p);  // null when p is not a global block
size_t GlobalSize(HGLOBAL h);
HLOCAL LocalAlloc(UINT flags, size_t bytes);
HLOCAL LocalFree(HLOCAL h);

// ---- time ---------------------------------------------------------------------
// One monotonic clock serves every call; tests can drive it by hand
// (compat/testing.h).  The performance counter runs at 10 MHz.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD GetTickCount();
void Sleep(DWORD ms);

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* st);

// ---- debug output -------------------------------------------------------------
// Goes to standard error when COMPAT_DEBUG_OUTPUT is set, else nowhere.
void OutputDebugStringA(LPCSTR text);

// ---- threads, processes, waits (kernel/thread.cpp, kernel/process.cpp) -------
// Threads are host threads; a thread's priority is recorded (and read back)
// but the host scheduler is not changed.  Processes are host processes:
// CreateProcessA starts the program directly (a Windows-style path is
// resolved, ".exe" dropped when the name has no such file, bare names
// searched in PATH); children are reaped once their last handle is closed.
// Supported: creation flags 0, no environment block, STARTF_USESHOWWINDOW.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID param);

HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, size_t stack, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD thread_id);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Unnamed events (auto-reset unless manual_reset).
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES sa, BOOL manual_reset, BOOL initial_state, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Threads and processes are signalled when they end; events when set (an
// auto-reset event is reset by the wait it ends).
DWORD WaitForSingleObject(HANDLE h, DWORD ms);

#define STARTF_USESHOWWINDOW 0x00000001u

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Creation flags that mean nothing here and are accepted as such.
#define CREATE_SEPARATE_WOW_VDM 0x00000800u
#define CREATE_DEFAULT_ERROR_MODE 0x04000000u
BOOL CreateProcessA(LPCSTR application, LPSTR command_line, LPSECURITY_ATTRIBUTES process_sa,
                    LPSECURITY_ATTRIBUTES thread_sa, BOOL inherit, DWORD flags, LPVOID environment,
                    LPCSTR directory, LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD code);
BOOL TerminateProcess(HANDLE process, UINT code);
// Result above 31 on success, else an error number (2 file not found).
UINT WinExec(LPCSTR command_line, UINT show);

// ---- named file mappings (kernel/mapping.cpp) ----------------------------------
// Only named mappings of the paging file, used to tell whether another
// process holds the same name: the name is a lock file under the user's
// configuration folder, held (flock) while a handle is open and released
// when the process ends.  No views (MapViewOfFile) are supported.
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES sa, DWORD protect, DWORD size_high,
                          DWORD size_low, LPCSTR name);
HANDLE OpenFileMappingA(DWORD access, BOOL inherit, LPCSTR name);

// ---- modules (kernel/module.cpp) ----------------------------------------------
// GetModuleHandleA(null) is the program; "KERNEL32.DLL" (any case, with or
// without the extension) is this layer's own kernel, whose GetProcAddress
// knows the functions a program binds at run time (the process snapshot
// calls of tlhelp32.h).  Other libraries load with dlopen.
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
using FARPROC = void (*)();  // cast to the real type (the generic function pointer)
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
