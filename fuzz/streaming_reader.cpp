// The installer build's player on arbitrary files: the reader thread's
// ring, the chunk walk with its APC chunks, the bound codec libraries and
// the 64-block sound ring (the null audio output, on the manual clock), in
// error mode 3 so that every refusal returns.  The header's frame count is
// held to 64 blocks so that a pass stays short.
#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <compat/testing.h>

#include "fuzz_commun.h"
#include "vorn/gl.h"
#include "vorn/gl_streaming.h"
#include "vorn/gl_video.h"

namespace {

void one_ms() { compat::testing::advance_clock_ns(1000000); }

std::string set_up() {
  setenv("COMPAT_HOST", "headless", 1);
  setenv("COMPAT_AUDIO", "null", 1);
  compat::testing::use_manual_clock(true);
  vorn::rvf::set_wait_step(one_ms);
  GL_SetErrorMode(3);
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  dir = dir.substr(0, dir.find_last_of('/'));
  vorn::stream::set_codec_folder(dir + "/../codecs");
  // The codec libraries are instrumented too: libFuzzer reads their
  // coverage counters after every input, so they must stay mapped when the
  // reader frees them (it loads and frees one per clip).
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir + "/../codecs", ec))
    if (e.path().extension() == ".so") dlopen(e.path().c_str(), RTLD_NOW | RTLD_NODELETE);
  GL_InitDirectSound();
  vorn::frame::app_active() = 1;
  return fuzz::FichierDeTravail("clip.rvf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = set_up();
  std::vector<uint8_t> file(data, data + size);
  if (file.size() >= 20 && (file[18] || file[19] || file[17] || file[16] > 64)) {
    file[16] = 64;
    file[17] = file[18] = file[19] = 0;
  }
  if (fuzz::Ecrire("clip.rvf", file.data(), file.size()).empty()) return 0;
  if (size % 2) GL_PlayRvfGDI(path.c_str(), 1, 15);
  else GL_PlayRvfDDRAW(path.c_str(), 1, 16, "Kalvenor", 0);
  return 0;
}
