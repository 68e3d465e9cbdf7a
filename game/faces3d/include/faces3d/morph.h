// Morphing of the loaded head: fifteen magnets, each a vertex of the head
// with a neighbourhood of influenced vertices, sent toward a fraction of
// their lowest or highest excursion over a number of steps.  The face
// animation moves mouths, lids and brows with them.
//
// The magnets of a man's head come from "homme2.2ml", a woman's from
// "femme0.2ml" (text, CP1252, CR LF), read in the faces' data folder.
// Problems are shown in a message box captioned "RB Error !!"; the head
// then keeps still (InitMorph does nothing) and the program goes on.
//
// Safe use: InitDataMorph at the start of each phrase (after a
// CloseDataMorph from the second one on); a new head (a face build) makes
// every morph call do nothing until the next InitDataMorph.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace faces3d {

constexpr int kMagnets = 15;
constexpr int kMaxMagnetInfluence = 40;

struct MorphCoord {
  float x, y, z;
};
// A list entry whose x is this ends the list of starting positions.
constexpr float kMorphEndMark = 32000.0f;

struct MagnetInfluence {
  int16_t vertex;
  float weight;  // influence digit x 0.2
};
struct Magnet {
  int16_t point;                      // the magnet's own vertex
  int16_t frame[4];                   // A, B, C, D: origin and the vertices of the x, y and z units
  MorphCoord rest, minimum, maximum;  // frame units in the file, absolute once placed
  uint8_t count;
  MagnetInfluence influenced[kMaxMagnetInfluence];
  int16_t steps, done;
  MorphCoord increment;
};
extern Magnet morph[kMagnets];

// A magnet as its file block writes it: the influence digits 0..9.
struct MagnetText {
  int16_t point;
  int16_t frame[4];
  MorphCoord rest, minimum, maximum;
  std::vector<std::pair<int16_t, int8_t>> influenced;
};
// The text of a magnet file (lines ending in LF; the caller makes them CR LF).
std::string FormatMagnetFile(const MagnetText (&magnets)[kMagnets]);
// Reads a magnet file's text (CR LF read as LF) into `morph`: false when a
// marker or a line is missing or malformed.
bool ParseMagnetFile(const char* text, size_t size);
// A new head replaces the vertices the magnets move: nothing moves until
// the next InitDataMorph.
void MorphForgetHead();

}  // namespace faces3d

// 1 read, 0 the file is missing or broken.
int32_t ReadFichMorph(const char* name);
// Takes the head, reads the magnets of the sex (0 a man) and places them;
// returns the starting positions: entry 0 unused, entries 1..n the head's
// vertices, then entries whose x is kMorphEndMark.  Never null.
faces3d::MorphCoord* InitDataMorph(uint8_t sex);
// Starts moving magnet m toward fx, fy, fz of its excursion (positive:
// toward the highest, negative: toward the lowest, 0: back to rest) in steps
// steps (at least 1).
void InitMorph(uint8_t m, float fx, float fy, float fz, int16_t steps);
// One step of every moving magnet.
void Morphing();
// Sets one vertex of the head; the magnets' own positions are not changed.
void DirectMorph(int32_t vertex, int16_t x, int16_t y, int16_t z);
// Frees the starting positions and the magnets' positions.
void CloseDataMorph();
