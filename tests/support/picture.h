// Screenshots read back by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, top-down
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Reads a 24- or 32-bit uncompressed BMP.
bool read_bmp(const std::string& path, Picture* out);

}  // namespace kvtest
