// LZ packing and packed files.
//
// Packed file: a 36-byte header then the stored bytes:
//   0  4  header size, 36
//   4 16  "LZWVORN", NUL-padded
//   20 4  256
//   24 4  method: 1 packed, 0 stored
//   28 4  original length
//   32 4  stored length
// The packed stream's format is described in pack.cpp.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define GL_PACK_HEADER_SIZE 36

// The header in memory; files hold it field by field.
struct PackedFileHeader {
  uint32_t header_size;  // 36
  char signature[16];    // "LZWVORN"
  uint32_t magic256;     // 256
  uint32_t method;       // 1 packed, 0 stored
  uint32_t original_length;
  uint32_t stored_length;
};

// Packs `length` bytes; dst holds at least length + 4 bytes.  Returns the
// packed length, or 0 when the data was stored (copied unchanged).
GL_EXPORT DWORD GL_PackLZW(PackedFileHeader* header, const void* src, void* dst, DWORD length);
// Unpacks a stream up to its end item; the destination must hold all of it.
GL_EXPORT DWORD GL_UnpackLZW(const void* stream, void* dst);
// Bounded form: -1 when the stream is broken, would overflow dst or runs
// past stream_length; else the unpacked length.
GL_EXPORT int32_t GL_UnpackLZWSafe(const void* stream, DWORD stream_length, void* dst, DWORD capacity);
GL_EXPORT int32_t GL_SavePackLZW(PackedFileHeader header, LPCSTR name, const void* data);
// Returns a malloc'd buffer of the original length (free with free), or null.
GL_EXPORT void* GL_LoadPackLZW(PackedFileHeader* header, LPCSTR name);
