// File layer: opens, reads, writes and seeks disk files and members of the
// open big-file archive under the same calls.  A handle is a system file
// handle or a member handle 0x100000 + slot (slots 1-255); 0 is never a
// valid handle, -1 (INVALID_HANDLE_VALUE) is a failed open in error mode 3.
// Every failure goes through GL_QuitWithError with the file's name.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Open modes of GL_FileOpen.
#define GL_FILE_READ 1       // archive member first, else the disk file
#define GL_FILE_CREATE 2     // create or truncate
#define GL_FILE_APPEND 3     // existing file, positioned at its end
#define GL_FILE_WRITEOVER 4  // existing file, positioned at its start
#define GL_FILE_READDISK 5   // disk file only

#define GL_MEMBER_HANDLE_BASE 0x100000u
#define GL_MEMBER_SLOTS 256

GL_EXPORT HANDLE GL_FileOpen(LPCSTR name, int32_t mode);
GL_EXPORT DWORD GL_FileRead(HANDLE h, void* buffer, DWORD bytes);
GL_EXPORT DWORD GL_FileWrite(HANDLE h, const void* buffer, DWORD bytes);
GL_EXPORT int32_t GL_FileClose(HANDLE h);
GL_EXPORT DWORD GL_FileGetLen(HANDLE h);
// Seeks work on members too: the position is the member's.
GL_EXPORT DWORD GL_FileMoveIn(HANDLE h, int32_t position);
GL_EXPORT DWORD GL_FileRelatifMoveIn(HANDLE h, int32_t distance);
GL_EXPORT int32_t GL_FileCopy(HANDLE dst, HANDLE src);
GL_EXPORT DWORD GL_FilePackAndCopy(HANDLE dst, HANDLE src);
GL_EXPORT int32_t GL_IsFileExist(LPCSTR name);
// The common open (kind 1: the file must exist) or save (kind 2: a file
// that does not exist is created after a question) dialog, owned by the
// host window: the chosen path, in a buffer the library keeps until the
// next call; null when cancelled, or for another kind.
GL_EXPORT char* GL_FileBrowse(LPCSTR title, LPCSTR default_ext, LPCSTR filter, int32_t kind);
GL_EXPORT void GL_CreateList();
GL_EXPORT int32_t SetBigFileDebug(int32_t flag);

// CreateFile-like calls that also serve archive members.
GL_EXPORT HANDLE GL_CreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                               DWORD disposition, DWORD flags, HANDLE templ);
// A packed member is unpacked once, at its first access, and served by
// position like any other: a read never delivers more than `bytes`.
GL_EXPORT BOOL GL_ReadFile(HANDLE h, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED ov);
GL_EXPORT BOOL GL_CloseHandle(HANDLE h);
GL_EXPORT DWORD GL_GetFileSize(HANDLE h, LPDWORD high);
GL_EXPORT DWORD GL_SetFilePointer(HANDLE h, LONG distance, PLONG high, DWORD method);
