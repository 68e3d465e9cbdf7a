// The RVF container: opening a file (the header's checks and the player's
// state for it) and the chunk walk of a frame block, shared by the
// library's players and the installer build's; rvf_open.cpp reads blocks
// from the file for the library's players.
//
// Safe on any file: block lengths are checked against the header's largest block and
// the 4-byte length word, chunk lengths against the block (at least the
// 8-byte head), palette ranges against the chunk and the 256 entries, and a
// delta table only comes from a chunk that holds it whole; a block cut
// short by the end of the file ends the video; a version-5 header whose
// picture size cannot make a buffer is refused.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "vorn/rvf_player.h"

namespace vorn::rvf {
namespace {

constexpr uint32_t kLargestBlockLimit = 64u << 20;
constexpr int kDimensionLimit = 2048;

std::string g_name;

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

bool open_file(const char* name, int32_t pixel_format, void* header_out) {
  Player& p = player();
  if (p.version) GL_CloseRvf();
  p.stopped = false;
  g_name = name ? name : "";
  if (p.gentle && !GL_IsFileExist(name)) {
    // The game's player reports a missing clip itself, without quitting.
    fail("ERREUR OpenFile lecture", ("Sur le fichier : " + g_name).c_str());
    return false;
  }
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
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
    fail("Erreur Rvf", text);
    return false;
  };
  if (!version) return refuse("Version incorrecte");
  const uint32_t largest = vorn::rvf::load32(p.header + 28);
  const int width = load16s(p.header + 8), height = load16s(p.header + 10);
  // Refused: what cannot be played.  A version-5 picture buffer is made at
  // the header's size; version 6 decodes 512 x 408 whatever it says.
  const bool size_unplayable =
      version == 5 && (width <= 0 || height <= 0 || width > kDimensionLimit || height > kDimensionLimit);
  if (got < RVF_HEADER_SIZE || largest == 0 || largest > kLargestBlockLimit || size_unplayable)
    return refuse("Header incorrect");
  // The player's state for this video.
  p.version = version;
  // No block is longer than the file: the buffer never needs more.
  p.file_length = GL_FileGetLen(h);
  p.largest = p.file_length > RVF_HEADER_SIZE ? std::min<uint32_t>(largest, p.file_length - RVF_HEADER_SIZE) : 8;
  p.block_length = 0;
  p.block_data = nullptr;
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
  p.sound_kind = 0;
  p.decode5 = nullptr;
  p.decode6 = nullptr;
  buffer_flag() = 0;
  vorn::frame::video_open() = 1;
  set_bitmap_info(p);
  std::memset(p.palette, 0, sizeof p.palette);
  std::memset(p.delta, 0, sizeof p.delta);
  if (header_out) std::memcpy(header_out, p.header, RVF_HEADER_SIZE);
  return true;
}

}  // namespace vorn::rvf

using vorn::rvf::Player;
using vorn::rvf::player;

GL_EXPORT void GL_CloseRvf() {
  Player& p = player();
  if (p.file) GL_FileClose(p.file);
  p.file = nullptr;
  p.version = 0;
  p.block_length = 0;
  p.block_data = nullptr;
  vorn::frame::video_open() = 0;
}

GL_EXPORT void GL_search_blocks() {
  Player& p = player();
  p.sound = p.picture = p.palette_chunk = nullptr;
  p.sound_length = p.picture_length = p.palette_length = 0;
  p.sound_kind = 0;
  p.delta_source = nullptr;
  if (!p.block_length || !p.block_data) return;
  const uint8_t* b = p.block_data;
  // The walk goes on while a chunk starts below the block's length rounded
  // down to 4; each chunk must lie within the block's own length (its data
  // may end in the block's last 1-3 bytes).
  const uint32_t block_end = p.block_length & 0xFFFFFF;
  const uint32_t end = block_end & ~3u;
  uint32_t at = 4;
  auto no_block = [&] {
    vorn::rvf::fail("Search Block Error", ("pas de block dans : " + vorn::rvf::g_name).c_str());
  };
  do {
    if (block_end - at < 8) return no_block();
    const uint32_t length = vorn::rvf::load32(b + at);
    if (length < 8 || length > block_end - at) return no_block();
    const uint32_t size = length - 8;
    const char t0 = static_cast<char>(b[at + 4]), t1 = static_cast<char>(b[at + 5]);
    const uint8_t* data = b + at + 8;
    if (t0 == 'S' && t1 == 'D') {
      p.sound = data;
      p.sound_length = size;
      p.sound_kind = 0;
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
    } else if (p.installer && t0 == 'A' && t1 == 'A') {
      // An APC stream's start: channels and rate from the header's sound
      // format byte (a rate field of 0 keeps the current rate).
      p.sound = data;
      p.sound_length = size;
      p.sound_kind = 1;
      const uint8_t format = p.header[6];
      p.channels = (format & 0x80) ? 2 : 1;
      if (const uint32_t rate = ((format >> 5) & 3) * 22050u) p.nominal_rate = p.current_rate = rate;
    } else if (p.installer && t0 == 'B' && t1 == 'B') {
      p.sound = data;
      p.sound_length = size;
      p.sound_kind = 2;
    } else {
      return no_block();
    }
    at += 8 + ((size + 3) & ~3u);
  } while (at < end);
  // The installer build's players start the sound themselves.
  if (!p.sound || p.installer) return;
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
