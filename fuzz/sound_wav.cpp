// The WAV reader (GL_OpenWAV and GL_LoadWAV) on arbitrary file contents, in
// error mode 3 so that reported errors return.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorn/gl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    std::string p = "/tmp/fuzz_sound_wav_" + std::to_string(getpid()) + ".wav";
    GL_SetErrorMode(3);
    std::atexit([] { std::remove(("/tmp/fuzz_sound_wav_" + std::to_string(getpid()) + ".wav").c_str()); });
    return p;
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::vector<uint8_t> buffer(size + 1);
  GL_LoadWAV(path.c_str(), buffer.data());  // reads at most what the file holds
  if (HANDLE h = GL_OpenWAV(path.c_str())) GL_CloseWAV(h);
  return 0;
}
