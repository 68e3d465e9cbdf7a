// Internal links between the library's file, archive and packing services.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vorn/gl.h"

namespace vorn {

// Standard output for the library's console texts (CP1252 -> UTF-8).
void console_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// An upper-case copy of a CP1252 name.
std::string upper_copy(const char* name);

// Member handles: 0x100000 + slot, slot 1..255.
inline bool is_member_handle(uintptr_t h) {
  return h >= GL_MEMBER_HANDLE_BASE && h < GL_MEMBER_HANDLE_BASE + GL_MEMBER_SLOTS;
}
inline uintptr_t handle_value(HANDLE h) { return reinterpret_cast<uintptr_t>(h); }

// Members of the open archive, by handle (bigfile.cpp).
bool bigfile_is_open();
// Member seek by the rules of SetFilePointer; -1 when h is no open member.
int64_t bigfile_seek(DWORD h, int64_t distance, DWORD method);

// LZ stream (pack.cpp).  pack_stream returns 0 when the stream would not
// fit in length + 4 bytes; dst holds at least length + 4 bytes.
size_t lz_pack(const uint8_t* src, size_t length, uint8_t* dst);
// -1 on a broken stream or when it does not fit; else the unpacked length.
int64_t lz_unpack(const uint8_t* in, size_t in_len, uint8_t* out, size_t out_cap);

// Packs `data` for a COMPRESS member or a packed copy: the packed stream,
// or the data unchanged when packing gains nothing (packed = false).
std::vector<uint8_t> pack_or_store(const std::vector<uint8_t>& data, bool* packed);
// GL_FilePackAndCopy, telling whether the bytes written are packed (files.cpp).
DWORD pack_and_copy(HANDLE dst, HANDLE src, bool* packed);

// The packer with caller-given search tables (pack.cpp).
struct LzTables;
size_t lz_pack_tables(const uint8_t* src, size_t length, uint8_t* dst, LzTables* tables);

}  // namespace vorn
