// The RVF container: the header, the frame blocks and their chunks.
//
// Mended: block lengths are checked against the header's largest block and
// the 4-byte length word, chunk lengths against the block (at least the
// 8-byte head), palette ranges against the chunk and the 256 entries, and a
// delta table only comes from a chunk that holds it whole; a block cut
// short by the end of the file ends the video.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "rvf_internal.h"

namespace vorn::rvf {
namespace {

constexpr uint32_t kLargestBlockLimit = 64u << 20;
constexpr int kDimensionLimit = 2048;

std::string g_name;

uint32_t load32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int16_t load16s(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

void set_bitmap_info(Player& p) {
  std::memset(p.bitmap_info, 0, sizeof p.bitmap_info);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(p.bitmap_info);
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biPlanes = 1;
  if (p.version == 5) {
    p.buffer_width = load16s(p.header + 8);
    p.buffer_height = load16s(p.header + 10) + UBB2_SPARE_ROWS_ABOVE + UBB2_SPARE_ROWS_BELOW;
    p.bytes_per_pixel = 1;
    h->biBitCount = 8;
    h->biCompression = BI_RGB;
    h->biClrUsed = 256;
    h->biClrImportant = 256;
  } else {
    // The decoder's pictures are 512 x 408 whatever the header says.
    p.buffer_width = RVF6_WIDTH;
    p.buffer_height = RVF6_HEIGHT;
    p.bytes_per_pixel = 2;
    h->biBitCount = 16;
    h->biCompression = BI_BITFIELDS;
    h->biSizeImage = RVF6_PICTURE_BYTES;
    auto* masks = reinterpret_cast<DWORD*>(p.bitmap_info + sizeof(BITMAPINFOHEADER));
    const bool rgb555 = p.pixel_format == 15;
    masks[0] = rgb555 ? 0x7C00 : 0xF800;
    masks[1] = rgb555 ? 0x03E0 : 0x07E0;
    masks[2] = 0x001F;
  }
  h->biWidth = p.buffer_width;
  h->biHeight = -p.buffer_height;
}

}  // namespace

const std::string& file_name() { return g_name; }

}  // namespace vorn::rvf

using vorn::rvf::Player;
using vorn::rvf::player;

GL_EXPORT void* GL_OpenRvf(void* header, const char* name, int32_t pixel_format) {
  Player& p = player();
  if (p.version) GL_CloseRvf();
  p.stopped = false;
  vorn::rvf::g_name = name ? name : "";
  if (p.gentle && !GL_IsFileExist(name)) {
    // The game's player reports a missing clip itself, without quitting.
    vorn::rvf::fail("ERREUR OpenFile lecture", ("Sur le fichier : " + vorn::rvf::g_name).c_str());
    return nullptr;
  }
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return nullptr;
  p.file = h;
  const DWORD got = GL_FileRead(h, p.header, RVF_HEADER_SIZE);
  if (got < RVF_HEADER_SIZE) std::memset(p.header + got, 0, RVF_HEADER_SIZE - got);
  char tag[5] = {};
  std::memcpy(tag, p.header, 4);
  int version = 0;
  if (std::strcmp(tag, "UBB2") == 0) version = 5;
  else if (std::strcmp(tag, "RVF6") == 0) version = 6;
  auto refuse = [&](const char* text) {
    GL_FileClose(h);
    p.file = nullptr;
    vorn::rvf::fail("Erreur Rvf", text);
    return nullptr;
  };
  if (!version) return refuse("Version incorrecte");
  const uint32_t largest = vorn::rvf::load32(p.header + 28);
  const int width = vorn::rvf::load16s(p.header + 8), height = vorn::rvf::load16s(p.header + 10);
  if (got < RVF_HEADER_SIZE || largest == 0 || largest > vorn::rvf::kLargestBlockLimit || width <= 0 ||
      height <= 0 || width > vorn::rvf::kDimensionLimit || height > vorn::rvf::kDimensionLimit)
    return refuse("Header incorrect");
  // The player's state for this video.
  p.version = version;
  // No block is longer than the file: the buffer never needs more.
  const DWORD file_length = GL_FileGetLen(h);
  p.largest = file_length > RVF_HEADER_SIZE ? std::min<uint32_t>(largest, file_length - RVF_HEADER_SIZE) : 8;
  p.block_length = 0;
  p.pixel_format = pixel_format;
  p.nominal_rate = p.current_rate = 22050;
  p.bits = 16;
  p.channels = 1;
  p.started = 0;
  p.half_size = 0;
  p.delta_seen = 0;
  p.delta_source = nullptr;
  p.pending_palette = 0;
  p.picture = p.palette_chunk = p.sound = nullptr;
  p.picture_length = p.palette_length = p.sound_length = 0;
  vorn::rvf::buffer_flag() = 0;
  vorn::frame::video_open() = 1;
  vorn::rvf::set_bitmap_info(p);
  if (version == 6) pixel_format == 15 ? RVF6_Init_All_15() : RVF6_Init_All_16();
  std::memset(p.palette, 0, sizeof p.palette);
  std::memset(p.delta, 0, sizeof p.delta);
  if (header) std::memcpy(header, p.header, RVF_HEADER_SIZE);
  return header ? header : p.header;
}

GL_EXPORT void GL_CloseRvf() {
  Player& p = player();
  if (p.file) GL_FileClose(p.file);
  p.file = nullptr;
  p.version = 0;
  p.block_length = 0;
  vorn::frame::video_open() = 0;
}

GL_EXPORT int32_t GL_load_one_block_ubb() {
  Player& p = player();
  p.block_length = 0;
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
  return static_cast<int32_t>(got);
}

GL_EXPORT void GL_search_blocks() {
  Player& p = player();
  p.sound = p.picture = p.palette_chunk = nullptr;
  p.sound_length = p.picture_length = p.palette_length = 0;
  p.delta_source = nullptr;
  if (!p.block_length) return;
  const uint8_t* b = p.block.data();
  const uint32_t end = p.block_length & 0xFFFFFC;
  uint32_t at = 4;
  auto no_block = [&] {
    vorn::rvf::fail("Search Block Error", ("pas de block dans : " + vorn::rvf::g_name).c_str());
  };
  do {
    if (end - at < 8) return no_block();
    const uint32_t length = vorn::rvf::load32(b + at);
    if (length < 8 || length > end - at) return no_block();
    const uint32_t size = length - 8;
    const char t0 = static_cast<char>(b[at + 4]), t1 = static_cast<char>(b[at + 5]);
    const uint8_t* data = b + at + 8;
    if (t0 == 'S' && t1 == 'D') {
      p.sound = data;
      p.sound_length = size;
    } else if (t0 == 'D' && t1 == 'D') {
      if (size < 512) return no_block();
      for (int i = 0; i < 256; ++i) p.delta[i] = vorn::rvf::load16s(data + 2 * i);
      p.delta_seen = 1;
      p.delta_source = data;
    } else if (t0 == 'P' && t1 == 'L') {
      const int first = size >= 2 ? data[0] : 0;
      const int last = size >= 2 ? (data[1] ? data[1] : 256) : 0;
      if (size < 2 || last < first || 2 + 3u * static_cast<uint32_t>(last - first) > size) {
        vorn::rvf::fail("Erreur Rvf", "Palette incorrecte");
        return;
      }
      std::memcpy(p.palette + 3 * first, data + 2, 3 * static_cast<size_t>(last - first));
      p.palette_chunk = data;
      p.palette_length = size;
      p.pending_palette = 1;
    } else if (t0 == 'R' && t1 == 'C') {
    } else if ((t0 == 'I' && t1 == 'V') || (t0 == 'I' && t1 == 'X')) {
      p.picture = data;
      p.picture_length = size;
    } else {
      return no_block();
    }
    at += 8 + ((size + 3) & ~3u);
  } while (at < end);
  if (!p.sound) return;
  if (!p.started) {
    p.half_size = 2 * p.sound_length;
    p.channels = p.sound_length >= 2000 ? 2 : 1;
    GL_StartRvfSound();
  }
  if (!p.delta_seen) {
    if (p.sound_length <= 512) {
      // Too short to hold the table and sound: no table from it, no sound.
      p.sound = nullptr;
      p.sound_length = 0;
      return;
    }
    p.delta_seen = 1;
    for (int i = 0; i < 256; ++i) p.delta[i] = vorn::rvf::load16s(p.sound + 2 * i);
    p.delta_source = p.sound;
    p.sound += 512;
    p.sound_length -= 512;
  }
}
