// Helpers of the face tests: the sample faces written by mkdata's own code
// into a folder, and a face surface laid out as the game's drawing surface
// holds it (rows bottom-up when shown).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faces3d/datafiles.h"

namespace facetest {

// Writes the head models, ethnic tables and magnets of both sexes, the
// face textures and scene files of the ethnic groups given, and (with hair)
// the hair textures into dir, and makes dir the faces' data folder.
void WriteFaces(const std::string& dir, const std::vector<int>& ethnic = {0}, bool hair = true);

// The face texture's name of a group and sex ("slave_h.bmp").
std::string FaceName(int ethnic, int sex);

struct Surface {
  int w, h;
  std::vector<uint16_t> px;  // the engine's top line first
  uint8_t colours[1024] = {};
  Surface(int w, int h);  // binds the face interface to it
  // The pixel shown at (x, y) from the top-left corner.
  uint16_t Shown(int x, int y) const { return px[size_t(h - 1 - y) * size_t(w) + size_t(x)]; }
  // The share of the view that is not background.
  double Coverage() const;
  // The rows and columns that show something (not background), inclusive.
  void Extent(int* top, int* bottom, int* left, int* right) const;
  // Writes what is shown as a PNG.
  void Png(const std::string& path) const;
};

}  // namespace facetest
