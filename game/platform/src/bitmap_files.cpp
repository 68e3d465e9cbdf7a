// Surfaces from picture files: the BMP splash constructor, the constructor
// by extension, LoadDIB, SaveDIB, LoadPCX and LoadTGA.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <vector>

#include <compat/bytes.h>

#include "bitmap_internal.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/images.h"

using namespace bitmap_detail;

namespace {

enum class Load { kOk, kMissing, kBroken, kMemory };

// The file name shown by a stored error, kept here so that later name
// expansions do not change it.
char g_errorName[1024];

void StoreLoadError(Load why, const char* path) {
  std::snprintf(g_errorName, sizeof g_errorName, "%s", path ? path : "");
  switch (why) {
    case Load::kMissing:
      _pLastError = OpenErrorFormat(g_errorName, LastOpenError());
      _pLastFile = g_errorName;
      break;
    case Load::kBroken:
      _pLastError = "%s a un problème de lecture!";
      _pLastFile = g_errorName;
      break;
    default:
      _pLastError = "Il n'y a pas assez de mémoire!";
      _pLastFile = nullptr;
      break;
  }
}

Load Fetch(const char* path, FileBytes* bytes) {
  switch (ReadWholeFile(path, bytes)) {
    case ReadResult::kMissing: return Load::kMissing;
    case ReadResult::kReadError: return Load::kBroken;
    case ReadResult::kOk: break;
  }
  return Load::kOk;
}

// Surface-side load results, kept for the constructor's message.
Load g_lastLoad = Load::kOk;

// Reads a picture file and decodes it with `decode`; false, with the reason
// in g_lastLoad, when the file is missing or broken.
template <class Picture, class Decode>
bool FetchPicture(const char* path, Decode decode, Picture* pic) {
  FileBytes file;
  g_lastLoad = Fetch(path, &file);
  if (g_lastLoad != Load::kOk) return false;
  if (decode(file.data(), file.size(), pic) != images::Error::kNone) {
    g_lastLoad = Load::kBroken;
    return false;
  }
  return true;
}

void CopyColours(const images::Picture8& pic, RGBQUAD* colours) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* q = pic.palette.data() + 4 * i;
    colours[i] = RGBQUAD{q[0], q[1], q[2], 0};
  }
}

}  // namespace

// ---- constructors -------------------------------------------------------------

CBitmap::CBitmap(int32_t, const char* path, uint32_t usage, int32_t width, int32_t height, BOOL) {
  Usage = usage;
  const char* caption = "Dans cbitmap !!!!!";
  FileReader file;
  if (file.Open(path, kLargestPicture) != ReadResult::kOk) {
    MessageBoxA(nullptr, "readfile", caption, MB_OK);
    return;
  }
  // The header and colour table, the bytes before the pixels (the whole
  // file when they pass kHeadMax: a writer may leave a gap there).
  constexpr size_t kHeadMax = 64 * 1024;
  uint8_t start[54];
  const size_t first = std::min(file.size(), sizeof start);
  if (!file.Read(start, first)) {
    MessageBoxA(nullptr, "readfile", caption, MB_OK);
    return;
  }
  const size_t pixel_offset = first == sizeof start ? compat::load_le32(start + 10) : 0;
  const size_t head_size =
      pixel_offset >= sizeof start && pixel_offset <= std::min(file.size(), kHeadMax) ? pixel_offset : file.size();
  FileBytes head;
  uint8_t* head_bytes = head.resize_for_overwrite(head_size);
  std::memcpy(head_bytes, start, first);
  if (!file.Read(head_bytes + first, head_size - first)) {
    MessageBoxA(nullptr, "readfile", caption, MB_OK);
    return;
  }
  images::BMPLayout layout;
  images::Picture8 pic;
  const images::Error e = images::CheckBMPHeader(head.data(), head_size, file.size(), &layout, &pic.palette);
  if (e != images::Error::kNone) {
    MessageBoxA(nullptr, e == images::Error::kShort ? "charger l'image" : "charger bitmapinfo", caption, MB_OK);
    return;
  }
  if (width <= 0 || height <= 0 || width > images::kMaxSide || height > images::kMaxSide) {
    MessageBoxA(nullptr, "stretch dib bits", caption, MB_OK);
    return;
  }
  InitHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8);
  CopyColours(pic, bmi.bmiColors);
  if (!AllocSection(DIB_RGB_COLORS)) {
    MessageBoxA(nullptr, "stretch dib bits", caption, MB_OK);
    return;
  }
  // A picture of the screen's size, bottom row first, is read straight into
  // the surface, whose rows are the file's own (the splash: no copy of its
  // bytes to read and then copy).
  if (layout.width == width && layout.height == height && !layout.top_down && layout.stride == Width &&
      head_size == layout.pixel_offset) {
    if (!file.Read(pBits, size_t(ImageSize))) {
      ReleasePixels();
      MessageBoxA(nullptr, "readfile", caption, MB_OK);
    }
    return;
  }
  // Any other: the file decoded whole, then a nearest-neighbour stretch onto
  // width x height: the source column of each column worked out once, rows
  // of the same width copied whole.
  FileBytes rest;
  const FileBytes* whole = &head;
  if (head_size < file.size()) {
    uint8_t* bytes = rest.resize_for_overwrite(file.size());
    std::memcpy(bytes, head_bytes, head_size);
    if (!file.Read(bytes + head_size, file.size() - head_size)) whole = nullptr;
    else whole = &rest;
  }
  if (!whole || images::DecodeBMP(whole->data(), whole->size(), &pic) != images::Error::kNone) {
    ReleasePixels();
    MessageBoxA(nullptr, "readfile", caption, MB_OK);
    return;
  }
  std::vector<int32_t> column(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) column[size_t(x)] = static_cast<int32_t>(int64_t{x} * pic.width / width);
  for (int32_t y = 0; y < height; ++y) {
    const int64_t sy = int64_t{y} * pic.height / height;
    const uint8_t* src = pic.pixels.data() + sy * pic.width;
    uint8_t* d = Pixel8(0, y);
    if (width == pic.width) {
      std::memcpy(d, src, size_t(width));
      continue;
    }
    for (int32_t x = 0; x < width; ++x) d[x] = src[column[size_t(x)]];
  }
}

CBitmap::CBitmap(const char* path, uint32_t usage) {
  Usage = usage;
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return;
  int32_t ok;
  if (strcasecmp(dot, ".PCX") == 0) ok = LoadPCX(path);
  else if (strcasecmp(dot, ".BMP") == 0) ok = LoadDIB(path);
  else if (strcasecmp(dot, ".TGA") == 0) ok = LoadTGA(path);
  else return;
  if (!ok) StoreLoadError(g_lastLoad, path);
}

// ---- loaders --------------------------------------------------------------------

int32_t CBitmap::LoadDIB(const char* path) {
  ReleasePixels();
  images::Picture8 pic;
  if (!FetchPicture(path, images::DecodeBMP, &pic)) return 0;
  InitHeader(static_cast<uint32_t>(pic.width), static_cast<uint32_t>(pic.height), 8);
  CopyColours(pic, bmi.bmiColors);
  if (!AllocGlobal(static_cast<size_t>(ImageSize) + 256)) {
    g_lastLoad = Load::kMemory;
    return 0;
  }
  for (int32_t y = 0; y < pic.height; ++y)
    std::memcpy(Pixel8(0, y), pic.pixels.data() + size_t(y) * pic.width, size_t(pic.width));
  return 1;
}

int32_t CBitmap::SaveDIB(const char* path) {
  if (!pBits || BitCount() != 8 || !path) return 0;
  const uint32_t pixels = Width * Height;
  compat::ByteWriter w(1078 + pixels);
  w.u8('B'), w.u8('M');
  w.u32(pixels + 1078);
  w.u16(0), w.u16(0);
  w.u32(1078);
  const BITMAPINFOHEADER& h = bmi.bmiHeader;
  w.u32(h.biSize);
  w.i32(h.biWidth);
  w.i32(h.biHeight);
  w.u16(h.biPlanes);
  w.u16(h.biBitCount);
  w.u32(h.biCompression);
  w.u32(h.biSizeImage);
  w.i32(h.biXPelsPerMeter);
  w.i32(h.biYPelsPerMeter);
  w.u32(h.biClrUsed);
  w.u32(h.biClrImportant);
  for (const RGBQUAD& c : bmi.bmiColors) {
    w.u8(c.rgbBlue), w.u8(c.rgbGreen), w.u8(c.rgbRed), w.u8(c.rgbReserved);
  }
  w.bytes(pBits, pixels);
  HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  BOOL ok = WriteFile(f, w.data().data(), static_cast<DWORD>(w.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == w.size() ? 1 : 0;
}

int32_t CBitmap::LoadPCX(const char* path) {
  ReleasePixels();
  images::Picture8 pic;
  if (!FetchPicture(path, images::DecodePCX, &pic)) return 0;
  InitHeader(static_cast<uint32_t>(pic.width), static_cast<uint32_t>(pic.height), 8);
  CopyColours(pic, bmi.bmiColors);
  if (!AllocSection(DIB_RGB_COLORS)) {
    g_lastLoad = Load::kMemory;
    return 0;
  }
  for (int32_t y = 0; y < pic.height; ++y) {
    std::memcpy(Pixel8(0, y), pic.pixels.data() + size_t(y) * pic.width, size_t(pic.width));
    std::memset(Pixel8(pic.width, y), 0, Width - uint32_t(pic.width));
  }
  return 1;
}

int32_t CBitmap::LoadTGA(const char* path) {
  ReleasePixels();
  FileReader file;
  switch (file.Open(path, kLargestPicture)) {
    case ReadResult::kMissing: g_lastLoad = Load::kMissing; return 0;
    case ReadResult::kReadError: g_lastLoad = Load::kBroken; return 0;
    case ReadResult::kOk: break;
  }
  uint8_t header[18 + 255];
  int32_t width = 0, height = 0;
  if (file.size() < 18 || !file.Read(header, 18) ||
      images::CheckTGAHeader(header, file.size(), &width, &height) != images::Error::kNone ||
      !file.Read(header + 18, header[0])) {
    g_lastLoad = Load::kBroken;
    return 0;
  }
  InitHeader(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 16);
  if (!AllocGlobal(static_cast<size_t>(ImageSize) + Width * 2)) {
    g_lastLoad = Load::kMemory;
    return 0;
  }
  const size_t pixels = size_t(width) * size_t(height) * (header[16] / 8);
  bool read;
  if (images::TGARowsAreSurfaceRows(header) && Width == uint32_t(width)) {
    // The atlas: its bottom-up rows are the surface's own, read straight
    // into it (no copy of the file's 2 MB to read and then copy).
    read = file.Read(pBits, pixels);
    if (read) pBits[0] = 0;  // the first byte of the pixels, as the loader clears it
  } else {
    FileBytes whole;
    uint8_t* d = whole.resize_for_overwrite(18 + size_t{header[0]} + pixels);
    std::memcpy(d, header, 18 + size_t{header[0]});
    read = file.Read(d + 18 + header[0], pixels);
    if (read) images::DecodeTGARows(d, Pixel16(0, 0), -static_cast<ptrdiff_t>(Width));
  }
  if (!read) {
    ReleasePixels();
    g_lastLoad = Load::kBroken;
    return 0;
  }
  return 1;
}
