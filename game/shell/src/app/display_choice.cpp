// Which display modes the game accepts and which one it asks for.
#include "shell/display.h"

MODEVIDEO ModeVideo[kMaxModes];
int32_t NbMode = 0;

namespace {
// Width * 100 / height, integer: 133 for 4:3 (1024 x 768, 800 x 600, and
// also 1280 x 960, which the size limit refuses).
bool quatre_tiers(int32_t w, int32_t h) { return h > 0 && int64_t{w} * 100 / h == 133; }
}  // namespace

bool ModeASwitcher(int32_t bits, int32_t width, int32_t height) {
  return bits != 16 || width >= 1280 || height >= 1024 || !quatre_tiers(width, height);
}

bool ModeAccepte(int32_t width, int32_t height, int32_t bits) {
  return quatre_tiers(width, height) && width >= 640 && width <= 1279 && height >= 480 && height <= 1023 &&
         bits >= 15 && bits <= 16;
}

bool ChoisirMode(const MODEVIDEO* modes, int32_t count, int32_t width, int32_t height, MODEVIDEO* chosen) {
  if (width >= 1280 || height >= 1024 || !quatre_tiers(width, height)) {
    width = 800;
    height = 600;
  }
  for (;;) {
    for (int32_t i = 0; i < count; ++i) {
      if (modes[i].width == width && modes[i].height == height) {
        *chosen = modes[i];
        return true;
      }
    }
    if (width > 800) {
      width = 800, height = 600;
    } else if (width > 640) {
      width = 640, height = 480;
    } else {
      return false;
    }
  }
}
