// TGA images: the kept header and palette, loading and saving.
//
// Header (18 bytes, little-endian): ID length, colour-map type, image type,
// first map entry (16), map length (16), map entry bits, x origin (16),
// y origin (16), width (16), height (16), depth, descriptor (bit 5 top-down,
// bit 4 right-to-left, ignored).  Then the ID field, the colour map and the
// pixels.  Loading skips the ID field and reads the map into the kept
// palette; run-length types are refused.  Image type 0, which a writer
// that read no header before puts there, reads as a bare file: the pixels
// at once, after 768 palette bytes at 8 bits.
#include <cstring>
#include <mutex>
#include <optional>

#include "compat/bytes.h"
#include "libsvc_internal.h"

namespace {

struct TgaHeader {
  uint8_t id_length = 0;
  uint8_t cmap_type = 0;
  uint8_t image_type = 0;
  uint16_t cmap_first = 0;
  uint16_t cmap_length = 0;
  uint8_t cmap_bits = 0;
  uint16_t x = 0, y = 0, width = 0, height = 0;
  uint8_t depth = 0;
  uint8_t descriptor = 0;
};

std::mutex g_mu;
TgaHeader g_header;
uint8_t g_palette[768];
// Bytes of the image that the caller was last told about (LoadTgaInfo,
// SetTgaInfo): what a sizeless GL_LoadTga may write.
std::optional<uint64_t> g_told_size;

uint32_t bytes_per_pixel(uint32_t depth) { return depth == 15 ? 2 : depth / 8; }
uint64_t image_bytes(const TgaHeader& h) { return uint64_t{h.width} * h.height * bytes_per_pixel(h.depth); }

bool bad(const char* what, LPCSTR name) {
  GL_QuitWithError("ERREUR TGA", (std::string(what) + name).c_str());
  return false;
}

bool read_exact(HANDLE h, void* buf, DWORD n) { return GL_FileRead(h, buf, n) == n; }

// Reads and checks the header, skips the ID field and reads the colour map
// into the palette; the file is left at the pixels.
bool read_head(HANDLE f, LPCSTR name, TgaHeader* out, uint8_t* palette) {
  uint8_t raw[18];
  if (!read_exact(f, raw, sizeof raw)) return bad("Fichier TGA tronqué : ", name);
  compat::ByteReader r(raw, sizeof raw);
  TgaHeader h;
  h.id_length = r.u8();
  h.cmap_type = r.u8();
  h.image_type = r.u8();
  h.cmap_first = r.u16();
  h.cmap_length = r.u16();
  h.cmap_bits = r.u8();
  h.x = r.u16();
  h.y = r.u16();
  h.width = r.u16();
  h.height = r.u16();
  h.depth = r.u8();
  h.descriptor = r.u8();
  bool depth_ok = h.depth == 8 || h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32;
  // Type 0 is what a writer that read no header before puts there:
  // uncompressed pixels, after a bare 768-byte palette at 8 bits.
  bool type_ok = (h.image_type == 1 && h.depth == 8 && h.cmap_type == 1) ||
                 (h.image_type == 2 && h.depth != 8) || (h.image_type == 3 && h.depth == 8) ||
                 h.image_type == 0;
  bool map_ok = h.cmap_type == 0 || (h.cmap_type == 1 && (h.cmap_bits == 15 || h.cmap_bits == 16 ||
                                                          h.cmap_bits == 24 || h.cmap_bits == 32));
  if (!depth_ok || !type_ok || !map_ok) return bad("Format TGA non géré : ", name);
  uint8_t skip[255];
  if (h.id_length && !read_exact(f, skip, h.id_length)) return bad("Fichier TGA tronqué : ", name);
  std::memset(palette, 0, 768);
  if (h.image_type == 3)
    for (int i = 0; i < 256; ++i) std::memset(palette + 3 * i, i, 3);
  if (h.image_type == 0 && h.cmap_type == 0 && h.depth == 8 && !read_exact(f, palette, 768))
    return bad("Fichier TGA tronqué : ", name);
  if (h.cmap_type == 1) {
    uint32_t entry = (h.cmap_bits + 7) / 8;
    std::vector<uint8_t> map(uint32_t{h.cmap_length} * entry);
    if (!read_exact(f, map.data(), static_cast<DWORD>(map.size())))
      return bad("Fichier TGA tronqué : ", name);
    for (uint32_t i = 0; i < h.cmap_length; ++i) {
      uint32_t index = h.cmap_first + i;
      if (index >= 256) break;
      const uint8_t* e = map.data() + i * entry;
      uint8_t* p = palette + 3 * index;
      if (entry >= 3) {
        std::memcpy(p, e, 3);
      } else {
        uint32_t v = compat::load_le16(e);
        auto five = [](uint32_t c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
        p[0] = five(v & 31);
        p[1] = five((v >> 5) & 31);
        p[2] = five((v >> 10) & 31);
      }
    }
  }
  *out = h;
  return true;
}

void give_info(const TgaHeader& h, const uint8_t* palette, int32_t* x, int32_t* y, int32_t* w, int32_t* hh,
               int32_t* depth, void* pal_out) {
  if (x) *x = h.x;
  if (y) *y = h.y;
  if (w) *w = h.width;
  if (hh) *hh = h.height;
  if (depth) *depth = h.depth;
  if (pal_out && h.depth == 8) std::memcpy(pal_out, palette, 768);
}

}  // namespace

GL_EXPORT int32_t GL_LoadTga(LPCSTR name, void* buffer, DWORD size) {
  std::lock_guard l(g_mu);
  if (!name) name = "";
  HANDLE f = GL_FileOpen(name, GL_FILE_READ);
  if (f == nullptr || f == INVALID_HANDLE_VALUE) return -1;
  TgaHeader h;
  uint8_t palette[768];
  bool ok = read_head(f, name, &h, palette);
  if (ok) {
    g_header = h;
    std::memcpy(g_palette, palette, sizeof palette);
    uint64_t total = image_bytes(h);
    uint64_t room = size ? size : g_told_size.value_or(total);
    if (total > room) ok = bad("Image TGA trop grande pour le tampon : ", name);
  }
  if (ok) {
    uint32_t row = h.width * bytes_per_pixel(h.depth);
    auto* out = static_cast<uint8_t*>(buffer);
    if (h.descriptor & 0x20) {
      ok = read_exact(f, out, row * h.height) || bad("Fichier TGA tronqué : ", name);
    } else {
      for (uint32_t i = h.height; ok && i-- > 0;)
        ok = read_exact(f, out + uint64_t{i} * row, row) || bad("Fichier TGA tronqué : ", name);
    }
  }
  GL_FileClose(f);
  return ok ? 0 : -1;
}

GL_EXPORT int32_t GL_LoadTgaInfo(LPCSTR name, int32_t* x, int32_t* y, int32_t* width, int32_t* height,
                                 int32_t* depth, void* palette) {
  std::lock_guard l(g_mu);
  if (!name) name = "";
  HANDLE f = GL_FileOpen(name, GL_FILE_READ);
  if (f == nullptr || f == INVALID_HANDLE_VALUE) return 0;
  TgaHeader h;
  uint8_t pal[768];
  bool ok = read_head(f, name, &h, pal);
  GL_FileClose(f);
  if (!ok) return 0;
  g_header = h;
  std::memcpy(g_palette, pal, sizeof pal);
  g_told_size = image_bytes(h);
  give_info(h, pal, x, y, width, height, depth, palette);
  return 1;
}

GL_EXPORT int32_t GL_GetTgaInfo(int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* depth,
                                void* palette) {
  std::lock_guard l(g_mu);
  give_info(g_header, g_palette, x, y, width, height, depth, palette);
  return 1;
}

GL_EXPORT int32_t GL_SetTgaInfo(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth,
                                const void* palette) {
  std::lock_guard l(g_mu);
  g_header.x = static_cast<uint16_t>(x);
  g_header.y = static_cast<uint16_t>(y);
  g_header.width = static_cast<uint16_t>(width);
  g_header.height = static_cast<uint16_t>(height);
  g_header.depth = static_cast<uint8_t>(depth);
  g_header.descriptor = 32;
  if (depth == 8 && palette) std::memcpy(g_palette, palette, 768);
  g_told_size = image_bytes(g_header);
  return 1;
}

GL_EXPORT int32_t GL_SaveTga(LPCSTR name, const void* pixels) {
  std::lock_guard l(g_mu);
  if (!name) name = "";
  const TgaHeader& k = g_header;
  if (k.depth != 8 && k.depth != 15 && k.depth != 16 && k.depth != 24 && k.depth != 32) {
    bad("Format TGA non géré : ", name);
    return -1;
  }
  // The header always agrees with what follows it: no ID field, and a
  // 256-entry map of 24-bit entries exactly when the palette is written.
  bool mapped = k.depth == 8;
  compat::ByteWriter w(18 + 768);
  w.u8(0);                  // ID length
  w.u8(mapped ? 1 : 0);     // colour-map type
  w.u8(mapped ? 1 : 2);     // image type
  w.u16(0);                 // first entry
  w.u16(mapped ? 256 : 0);  // map length
  w.u8(mapped ? 24 : 0);    // entry bits
  w.u16(k.x);
  w.u16(k.y);
  w.u16(k.width);
  w.u16(k.height);
  w.u8(k.depth);
  w.u8(k.descriptor);
  if (mapped) w.bytes(g_palette, 768);
  uint32_t row = k.width * bytes_per_pixel(k.depth);
  const auto* in = static_cast<const uint8_t*>(pixels);
  HANDLE f = GL_FileOpen(name, GL_FILE_CREATE);
  if (f == nullptr || f == INVALID_HANDLE_VALUE) return -1;
  bool ok = GL_FileWrite(f, w.data().data(), static_cast<DWORD>(w.size())) == w.size();
  if (k.descriptor & 0x20) {
    ok = ok && GL_FileWrite(f, in, row * k.height) == row * k.height;
  } else {
    for (uint32_t i = k.height; ok && i-- > 0;) ok = GL_FileWrite(f, in + uint64_t{i} * row, row) == row;
  }
  GL_FileClose(f);
  return ok ? 0 : -1;
}
