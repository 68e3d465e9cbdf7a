// System services: single-instance test, starting programs and documents,
// Program Manager groups, registry keys under HKEY_CURRENT_USER\Software,
// iconifying the host window, testing whether a program runs, worker
// threads, the millisecond clock.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Named 32-byte mapping kept until GL_CloseFileMapping: 1 when another
// holder of the name exists already.  A failure ends the process.
GL_EXPORT int32_t GL_TestAppAlreadyRunning(LPCSTR name);
GL_EXPORT BOOL GL_CloseFileMapping();
GL_EXPORT int32_t GL_IsExeRunning(LPCSTR name);

GL_EXPORT BOOL GL_ShellExec(LPCSTR verb, LPCSTR file, LPCSTR parameters);
GL_EXPORT int32_t GL_CallExe(LPCSTR program, LPCSTR arguments);

// Program Manager: 1, or 0 when the conversation could not be set up.
GL_EXPORT int32_t GL_CreateGroup(LPCSTR group);
GL_EXPORT int32_t GL_ShowGroup(LPCSTR group);
GL_EXPORT int32_t GL_AddProgramItems(LPCSTR group, LPCSTR command_line, LPCSTR item);

// Keys are "Software\" + path under HKEY_CURRENT_USER; only default string
// values.  1 on success, 0 otherwise; GL_CreateKey and GL_SetKeyStrValue
// then leave the registry's error as the thread's last error.
#define GL_KEY_VALUE_MAX 256  // bytes GL_GetKeyStrValue may write, NUL included
GL_EXPORT int32_t GL_CreateKey(LPCSTR path);
GL_EXPORT int32_t GL_TestIfExistKey(LPCSTR path);
// A text of GL_KEY_VALUE_MAX bytes or more (which GL_GetKeyStrValue could
// not read back) gives 0 and leaves the value as it was.
GL_EXPORT int32_t GL_SetKeyStrValue(LPCSTR path, LPCSTR text);
// Fills at most GL_KEY_VALUE_MAX bytes.  Without a text it gives 0 and "",
// and GetLastError says why: ERROR_MORE_DATA for a value too long to be
// read (written by hand, or by an older build), ERROR_FILE_NOT_FOUND for
// none (no such key, or no text in it), or the registry's own error.
GL_EXPORT int32_t GL_GetKeyStrValue(LPCSTR path, char* buffer);
// Deletes the key with its subkeys.
GL_EXPORT int32_t GL_DeleteKey(LPCSTR path);

GL_EXPORT int GL_IconifyWindow();

// Binds the process snapshot calls; 1 when all were found.
GL_EXPORT int32_t GL_InitTestIfExeRunning();
// Thread count of the first process running that program (file name
// compared without regard to case, ".EXE" ignored), 0 when none.
GL_EXPORT int32_t GL_TestIfExeRunning(LPCSTR program);

// Starts routine(parameter) on a new thread at below-normal priority.
GL_EXPORT HANDLE GL_ExecRoutine(LPTHREAD_START_ROUTINE routine, LPVOID parameter);

// Milliseconds of the performance counter, low 32 bits: compare times by
// their signed 32-bit difference.
GL_EXPORT int32_t GL_GetTime();
// Busy-waits until GL_GetTime has advanced by at least ms.
GL_EXPORT void GL_WaitTime(int32_t ms);
