// The WAV reader (GL_OpenWAV and GL_LoadWAV) on arbitrary file contents, in
// error mode 3 so that reported errors return.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_commun.h"
#include "vorn/gl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  GL_SetErrorMode(3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Ecrire("son.wav", data, size);
  if (path.empty()) return 0;
  std::vector<uint8_t> buffer(size + 1);
  GL_LoadWAV(path.c_str(), buffer.data());  // reads at most what the file holds
  if (HANDLE h = GL_OpenWAV(path.c_str())) GL_CloseWAV(h);
  return 0;
}
