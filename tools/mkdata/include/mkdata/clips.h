// The sample disc's video clips (RVF files made with tools/rvfenc).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rvfenc/rvfenc.h"

namespace mkdata {

// The clip names of the game's clip table; each is rvf/<name>fr.rvf on the
// disc (the game's "Crvf\<name>fr.rvf").
std::vector<std::string> clip_names();
// The RVF file of one of those clips (empty for another name).
std::vector<uint8_t> clip_file(const std::string& name);
// The size of a clip's title (the block font's scale): one for all the
// titles of its series (the letters before its number), the largest at
// which each of them fits the frame.
int clip_title_scale(const std::string& name);
// The demo videos: Demos/Kalvenor.rvf (RVF6) and Demos/Planete.rvf (UBB2).
std::vector<uint8_t> demo_rvf6();
std::vector<uint8_t> demo_ubb2();
// The pictures each demo is made from, frame by frame: 512 x 408 RGB for
// Kalvenor.rvf, 320 x 240 palette indexes for Planete.rvf.
std::vector<rvfenc::Picture> demo_rvf6_pictures();
std::vector<std::vector<uint8_t>> demo_ubb2_pictures();

}  // namespace mkdata
