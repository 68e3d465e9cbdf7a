// The big-file archive reader on arbitrary archives: the directory check,
// then every member the directory names opened, read in pieces, sought
// and read again (packed members unpacked), in error mode 3.
#include <compat/bytes.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vorn/gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    GL_SetErrorMode(3);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();  // the archive prints its directory
    return "/tmp/fuzz_bigfile_" + std::to_string(getpid()) + ".big";
  }();
  if (size > (1u << 20)) return 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  HANDLE a = GL_OpenBigFile(path.c_str());
  if (a != INVALID_HANDLE_VALUE && a != nullptr) {
    // Names as the directory gives them (read loosely; a wrong name only misses).
    std::vector<std::string> names;
    size_t at = 32;
    for (int i = 0; i < 64 && at + 32 <= size; ++i) {
      uint32_t len = compat::load_le32(data + at);
      if (len == 0 || len > size - at - 32) break;
      names.emplace_back(reinterpret_cast<const char*>(data + at + 32),
                         strnlen(reinterpret_cast<const char*>(data + at + 32), len));
      at += 32 + len;
    }
    std::vector<uint8_t> buf(4096);
    for (auto& n : names) {
      HANDLE h = GL_FileOpen(n.c_str(), GL_FILE_READ);
      if (reinterpret_cast<uintptr_t>(h) < GL_MEMBER_HANDLE_BASE) continue;
      DWORD len = GL_FileGetLen(h);
      while (GL_FileRead(h, buf.data(), 1 + (len % 4000)) > 0) {
      }
      GL_SetFilePointer(h, static_cast<LONG>(len / 2), nullptr, FILE_BEGIN);
      GL_FileRead(h, buf.data(), static_cast<DWORD>(buf.size()));
      GL_SetFilePointer(h, -7, nullptr, FILE_CURRENT);
      GL_SetFilePointer(h, 3, nullptr, FILE_END);
      GL_FileRead(h, buf.data(), static_cast<DWORD>(buf.size()));
      GL_FileClose(h);
    }
    GL_CloseBigFile();
  }
  return 0;
}
