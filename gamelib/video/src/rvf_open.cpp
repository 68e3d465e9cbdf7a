// The library's own container calls: opening with the library's decoders,
// and reading each frame block from the file into the block buffer.
//
// Safe on any file: block lengths are checked against the header's largest block and
// the 4-byte length word; a block cut short by the end of the file ends
// the video.
#include <cstring>

#include "vorn/rvf_player.h"

using vorn::rvf::Player;
using vorn::rvf::player;

GL_EXPORT void* GL_OpenRvf(void* header, const char* name, int32_t pixel_format) {
  Player& p = player();
  if (!vorn::rvf::open_file(name, pixel_format, header)) return nullptr;
  p.decode5 = &dcpt_ubb_frame;
  p.decode6 = &RVF6_Decompression;
  if (p.version == 6) pixel_format == 15 ? RVF6_Init_All_15() : RVF6_Init_All_16();
  return header ? header : p.header;
}

GL_EXPORT int32_t GL_load_one_block_ubb() {
  Player& p = player();
  p.block_length = 0;
  p.block_data = nullptr;
  if (!p.version || p.stopped || p.block.size() < p.largest) return -1;
  uint8_t word[4];
  if (GL_FileRead(p.file, word, 4) < 4) return -1;
  const uint32_t w = vorn::rvf::load32(word);
  if (w == 0) return -1;
  const uint32_t length = w & 0xFFFFFF;
  if (length < 8 || length > p.largest) {
    vorn::rvf::fail("Erreur Rvf", "Bloc incorrect");
    return -1;
  }
  std::memcpy(p.block.data(), word, 4);
  const DWORD got = GL_FileRead(p.file, p.block.data() + 4, length - 4);
  if (got < length - 4) return -1;  // cut short: the end of the video
  p.block_length = length;
  p.block_data = p.block.data();
  return static_cast<int32_t>(got);
}
