// The LZ unpacker on arbitrary streams into outputs of every size, the
// packed-file loader on arbitrary files (error mode 3), and the packer on
// arbitrary bytes, whose stream must unpack to them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorn/gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    GL_SetErrorMode(3);
    return "/tmp/fuzz_pack_" + std::to_string(getpid()) + ".pak";
  }();
  if (size < 2 || size > (1u << 20)) return 0;
  size_t cap = (data[0] | (data[1] << 8)) * 4u;
  std::vector<uint8_t> stream(data + 2, data + size);  // exact size: overreads are caught
  std::vector<uint8_t> out(cap);
  int32_t n =
      GL_UnpackLZWSafe(stream.data(), static_cast<DWORD>(stream.size()), out.data(), static_cast<DWORD>(cap));
  if (n > static_cast<int32_t>(cap)) __builtin_trap();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  PackedFileHeader h;
  if (void* p = GL_LoadPackLZW(&h, path.c_str())) std::free(p);
  std::vector<uint8_t> packed(size + 4), back(size);
  if (DWORD m = GL_PackLZW(&h, data, packed.data(), static_cast<DWORD>(size))) {
    if (GL_UnpackLZWSafe(packed.data(), m, back.data(), static_cast<DWORD>(size)) != static_cast<int32_t>(size) ||
        !std::equal(back.begin(), back.end(), data))
      __builtin_trap();
  }
  return 0;
}
