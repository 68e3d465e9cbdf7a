// LHA archiver (-lh5-: LZSS with an 8 KB window and static Huffman codes;
// CRC-16).  Errors go through GL_QuitWithError with caption "ARJ Error";
// warnings are printed to the console.
#pragma once

#include <compat/win32.h>

#ifndef GL_EXPORT
#define GL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// "A": adds the file `name` as the only member of the new archive
// "FILE.TMP" in the working folder (`archive` is not used).  "X": extracts
// the first member of `archive` into the file `name`.  The command is
// matched without regard to case.  Returns 0.
GL_EXPORT int32_t GL_ZipFile(LPCSTR command, LPCSTR name, LPCSTR archive);
// Extracts the first member of "f:\test\toto.arj": with `to_memory` set
// into `buffer`, which holds `size` bytes (a larger member is an error;
// size 0 refuses memory output), else into the file `name`.  Returns 0.
GL_EXPORT int32_t GL_ArjFile(LPCSTR name, int32_t to_memory, void* buffer, DWORD size = 0);

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Reading an archive's directory (tools and tests).
namespace vorn::lha {
struct MemberInfo {
  std::string name;    // CP1252, as stored
  std::string method;  // "-lh5-"
  uint32_t packed = 0;
  uint32_t original = 0;
  uint16_t crc = 0;
  int level = 0;
};
// The members of an archive; stops at the end byte or the first bad header.
std::vector<MemberInfo> list(LPCSTR archive);

// The coder itself.
uint16_t crc16(uint16_t crc, const uint8_t* p, size_t n);
// Compresses with -lh5-; false (stopping early) once the output would pass
// `limit` bytes.
bool encode(const uint8_t* src, size_t n, std::vector<uint8_t>* out, size_t limit);
// Decodes `original` bytes of -lh4- (dicbit 12) or -lh5- (dicbit 13) from
// in[0..n), handing out pieces of at most 8,192 bytes; false on a broken
// stream (a bad table, or one that runs past its end) or when put refuses.
bool decode(const uint8_t* in, size_t n, uint32_t original, int dicbit,
            const std::function<bool(const uint8_t*, size_t)>& put);
}  // namespace vorn::lha
