// The LHA reader on arbitrary archives: listing, then extracting the first
// member to a file and into memory (error mode 3: errors stop the archiver).
#include <compat/paths.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorn/gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    GL_SetErrorMode(3);
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    std::string d = "/tmp/fuzz_lha_" + std::to_string(getpid());
    std::string cmd = "mkdir -p " + d + "/test";
    if (std::system(cmd.c_str()) != 0) std::abort();
    compat::set_drive('F', d);
    return d;
  }();
  if (size > (1u << 20)) return 0;
  std::string archive = dir + "/test/toto.arj";
  FILE* f = std::fopen(archive.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  vorn::lha::list(archive.c_str());
  std::string out = dir + "/out.bin";
  GL_ZipFile("X", out.c_str(), archive.c_str());
  std::vector<uint8_t> mem(4096);
  GL_ArjFile("membre", 1, mem.data(), static_cast<DWORD>(mem.size()));
  return 0;
}
