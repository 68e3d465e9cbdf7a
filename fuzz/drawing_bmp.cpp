// 8-bit BMP pictures: decoded from memory, and loaded from a file as the
// splash loads it, at the picture's own size (read straight into the
// surface when its rows are the surface's) and at another (decoded and
// stretched).
#include <cstdlib>
#include <string>

#include <compat/bytes.h>
#include <compat/testing.h>

#include "fuzz_commun.h"
#include "platform/bitmap.h"
#include "platform/images.h"

namespace {

void Splash(const std::string& path, int32_t width, int32_t height) {
  CBitmap b(0, path.c_str(), 0, width, height, FALSE);
  if (b.HasPixels()) {
    volatile uint8_t corner = *b.Pixel8(width - 1, 0);
    (void)corner;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  images::Picture8 p;
  if (images::DecodeBMP(data, size, &p) == images::Error::kNone && p.pixels.size() != size_t(p.width) * p.height)
    __builtin_trap();
  const std::string path = fuzz::Ecrire("image.bmp", data, size);
  if (path.empty()) return 0;
  // The picture's own size when the header gives a small one.
  int32_t width = 8, height = 8;
  if (size >= 26) {
    const int32_t w = static_cast<int32_t>(compat::load_le32(data + 18)), h = static_cast<int32_t>(compat::load_le32(data + 22));
    if (w > 0 && w <= 1024 && h > 0 && h <= 1024) width = w, height = h;
  }
  Splash(path, width, height);
  Splash(path, 5, 3);
  // The log keeps every box for tests: boxes left there would look like a
  // leak to libFuzzer, which then scans the whole heap after each run.
  compat::testing::clear_message_boxes();
  return 0;
}
