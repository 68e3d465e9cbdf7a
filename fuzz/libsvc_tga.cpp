// The TGA reader on arbitrary files, into a buffer of a size taken from the
// input (error mode 3).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vorn/gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    GL_SetErrorMode(3);
    return "/tmp/fuzz_tga_" + std::to_string(getpid()) + ".tga";
  }();
  if (size < 2 || size > (1u << 20)) return 0;
  size_t room = (data[0] | (data[1] << 8)) * 8u;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 2, 1, size - 2, f);
  std::fclose(f);
  int32_t x, y, w, h, d;
  std::vector<uint8_t> pal(768);
  int32_t info = GL_LoadTgaInfo(path.c_str(), &x, &y, &w, &h, &d, pal.data());
  std::vector<uint8_t> buf(room ? room : 1);
  GL_LoadTga(path.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
  if (info) {
    // Without a size, the size just reported is the limit.
    size_t told = static_cast<size_t>(w) * h * (d == 15 ? 2 : d / 8);
    if (told <= (16u << 20)) {
      std::vector<uint8_t> exact(told ? told : 1);
      GL_LoadTga(path.c_str(), exact.data());
    }
  }
  return 0;
}
