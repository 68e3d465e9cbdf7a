/*
 * Writes the sample face data made by mkdata's generators into a folder and points the face code
 * at it, and wraps a 16-bit pixel buffer bound to the face interface so tests can measure and save
 * what is drawn. Coverage and Extent skip the last shown row and column.
 */
#include "face_util.h"

#include <compat/detail/host.h>

#include <algorithm>

#include "faces3d/visage.h"
#include "mkdata/faces.h"
#include "testutil.h"

namespace facetest {

std::string FaceName(int ethnic, int sex) {
  // Sex 0 takes the suffix h.bmp, any other value f.bmp.
  return std::string(mkdata::faces::kEthnicPrefix[ethnic]) + (sex ? "f.bmp" : "h.bmp");
}

void WriteFaces(const std::string& dir, const std::vector<int>& ethnic, bool hair) {
  using namespace mkdata::faces;
  for (int sex : {0, 1}) {
    kvtest::write_file(dir + "/" + faces3d::HeadModelName(sex), faces3d::EncodeHeadModel(HeadModelOf(sex)));
    kvtest::write_file(dir + "/" + faces3d::EthnicTableName(sex),
                       faces3d::EncodeEthnicTable(EthnicTableOf(sex)));
    faces3d::MagnetText magnets[faces3d::kMagnets];
    MagnetsOf(sex, magnets);
    std::string text;
    // Line ends become CR LF, as in the config and scene files written below.
    for (char c : faces3d::FormatMagnetFile(magnets))
      text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    kvtest::write_file(dir + (sex ? "/femme0.2ml" : "/homme2.2ml"), text);
    for (int e : ethnic) {
      const std::string name = FaceName(e, sex);
      // Drops the four-character .bmp extension so the texture, config and scene files share one
      // base name.
      const std::string base = dir + "/" + name.substr(0, name.size() - 4);
      kvtest::write_file(base + ".bmp", images::EncodeBMP(FaceTexture(e, sex)));
      kvtest::write_file(base + ".cfg", "zclipback 2048\r\nzbrouillard 2048\r\n");
      kvtest::write_file(base + ".scn", ">visage+\r\n0 0 0\r\n0 0\r\n");
    }
  }
  // The hair textures are written once for both sexes, and not at all without hair.
  for (int h = 0; hair && h < 4; ++h)
    kvtest::write_file(dir + "/" + kHairMap[h], images::EncodeBMP(HairTexture(h)));
  // Done last, once every file is in place.
  faces3d::SetDataFolder(dir.c_str());
}

// The buffer holds one row more than w by h.
Surface::Surface(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) + size_t(w_), 0) {
  Cvisage_init(w, h, px.data(), colours, 1);
}

double Surface::Coverage() const {
  size_t covered = 0;
  for (int y = 0; y < h - 1; ++y)
    for (int x = 0; x < w - 1; ++x) covered += Shown(x, y) != 0;
  // The area measured is (w - 1) by (h - 1), so a 10 by 10 surface counts out of 81 pixels.
  return double(covered) / double((w - 1) * (h - 1));
}

void Surface::Extent(int* top, int* bottom, int* left, int* right) const {
  *top = h, *bottom = -1, *left = w, *right = -1;
  for (int y = 0; y < h - 1; ++y)
    for (int x = 0; x < w - 1; ++x)
      if (Shown(x, y) != 0) {
        *top = std::min(*top, y), *bottom = std::max(*bottom, y);
        *left = std::min(*left, x), *right = std::max(*right, x);
      }
}

void Surface::Png(const std::string& path) const {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint16_t c = Shown(x, y);
      // Each 5-bit channel, red from bit 10 first, is scaled to 8 bits: 31 gives 255 and 16 gives
      // 131.
      for (int s : {10, 5, 0}) rgb.push_back(uint8_t(((c >> s) & 31) * 255 / 31));
    }
  kvtest::write_file(path, compat::host::encode_png(rgb, w, h));
}

}  // namespace facetest
