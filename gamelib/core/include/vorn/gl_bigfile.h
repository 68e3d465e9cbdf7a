// Big-file archive "BigFile 1.00": one archive at a time is open; while it
// is, read-mode opens of the file layer look names up among its members.
//
// File layout (little-endian):
//   0  16  "BigFile 1.00", NUL-padded
//   16  4  number of members
//   20  4  data length (sum of the stored lengths)
//   24  4  header length: 32 + sum over members of (32 + name length with NUL)
//   28  4  dummy, 0
//   32     directory entries, then the data at header length
// Entry (32 bytes + name): name length with NUL, pointer slot (written 0),
// length, length again, stored length, flags (0x1000 COMPRESS: the stored
// bytes are a bare LZ stream), data offset from the header length, next
// (written 1, and 0 in the last entry), then the upper-case name and NUL.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define GL_BIGFILE_COMPRESS 0x1000

GL_EXPORT HANDLE GL_OpenBigFile(LPCSTR name);
GL_EXPORT void GL_CloseBigFile();
// The name is looked up on an upper-case copy; the caller's string is kept.
GL_EXPORT DWORD GL_OpenFileBigFile(LPCSTR name);
GL_EXPORT DWORD GL_CloseFileBigFile(DWORD handle);
GL_EXPORT int32_t GL_ReadFileBigFile(DWORD handle, void* buffer, DWORD bytes);
GL_EXPORT DWORD GL_GetFileSizeBigFile(DWORD handle);
GL_EXPORT int32_t GL_ReplaceFileBigFile(LPCSTR archive, LPCSTR member, DWORD flags);
GL_EXPORT int32_t GL_CreateBigFile(LPCSTR archive, LPCSTR list);
GL_EXPORT DWORD GL_GetFlags(LPCSTR word);
