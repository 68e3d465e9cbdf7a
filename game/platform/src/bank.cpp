// Sprite banks of a surface: loading a ".hif" (and its ".P16") into a slot,
// selecting and sharing slots.
#include <algorithm>
#include <cstring>
#include <string>

#include <compat/bytes.h>

#include "bitmap_internal.h"
#include "platform/bitmap.h"
#include "platform/sprites.h"

namespace bitmap_detail {

// The destructor closes the handle that Open stored, so each early return in LoadBankSpr closes
// the bank file without further code.
FileReader::~FileReader() {
  if (handle_) CloseHandle(handle_);
}

namespace {
// Error of the last failed open, read back through LastOpenError; a null path leaves it at
// file-not-found.
DWORD g_lastOpenError = ERROR_FILE_NOT_FOUND;
// The file a failed bank load could not use, and its open's error.
std::string g_bankFault;
DWORD g_bankFaultOpen = ERROR_SUCCESS;
}  // namespace

DWORD LastOpenError() { return g_lastOpenError; }

ReadResult FileReader::Open(const char* path, uint64_t max) {
  g_lastOpenError = ERROR_FILE_NOT_FOUND;
  if (!path) return ReadResult::kMissing;
  HANDLE h = compat::OpenFileBounded(path, max);
  if (h == INVALID_HANDLE_VALUE) {
    g_lastOpenError = GetLastError();
    return ReadResult::kMissing;
  }
  handle_ = h;
  DWORD high = 0;
  const DWORD size = GetFileSize(h, &high);
  // INVALID_FILE_SIZE is also a possible low size word, so only a nonzero last error marks the
  // size as unreadable.
  if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return ReadResult::kReadError;
  size_ = size;
  return ReadResult::kOk;
}

bool FileReader::Read(void* to, size_t bytes) {
  // A zero-byte read succeeds without the handle, so a header of 4 (nothing after the size word)
  // reads fine.
  if (bytes == 0) return true;
  // A read larger than kLargestPicture is refused before the count is narrowed to a DWORD, and a
  // short read fails like an error.
  if (!handle_ || bytes > kLargestPicture) return false;
  DWORD got = 0;
  return ReadFile(handle_, to, static_cast<DWORD>(bytes), &got, nullptr) && got == bytes;
}

ReadResult ReadWholeFile(const char* path, FileBytes* out, uint64_t max) {
  FileReader file;
  if (const ReadResult r = file.Open(path, max); r != ReadResult::kOk) return r;
  // The buffer is sized to the whole file and filled by one Read.
  return file.Read(out->resize_for_overwrite(file.size()), file.size()) ? ReadResult::kOk : ReadResult::kReadError;
}

// The locked address is returned; a block that cannot be locked is freed again, and
// FreeGlobalBlock finds the handle back from that address.
uint8_t* GlobalBlock(size_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* p = h ? GlobalLock(h) : nullptr;
  if (!p && h) GlobalFree(h);
  return static_cast<uint8_t*>(p);
}

void FreeGlobalBlock(void* p) {
  if (!p) return;
  if (HGLOBAL h = GlobalHandle(p)) {
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

}  // namespace bitmap_detail

using namespace bitmap_detail;

// Only an owned image is freed: a slot filled by SetBankSpr just drops its pointer. Palette and
// Colors are left as they were.
void CBitmap::FreeSlot(SBankSpr& slot) {
  if (slot.bOwned && slot.pImage) FreeGlobalBlock(slot.pImage);
  slot.pImage = nullptr;
  slot.nSprites = 0;
  slot.bOwned = 0;
  slot.ImageSize = 0;
}

const char* BankFaultFile() { return g_bankFault.c_str(); }
DWORD BankFaultOpenError() { return g_bankFaultOpen; }

int32_t CBitmap::LoadBankSpr(const char* path, int32_t slot, const char* p16_path) {
  // A slot outside the table loads nothing and is no error: a bank list
  // longer than the table loses its last banks.
  if (slot < 0 || slot >= kBankSlots) return kBankOk;
  // The file at fault is the bank, until the colour table is read.
  g_bankFault = path ? path : "";
  g_bankFaultOpen = ERROR_SUCCESS;
  FileReader file;
  switch (file.Open(path, kLargestPicture)) {
    case ReadResult::kMissing: g_bankFaultOpen = LastOpenError(); return kBankNotFound;
    case ReadResult::kReadError: return kBankRead;
    case ReadResult::kOk: break;
  }
  SBankSpr& s = Slots[slot];
  FreeSlot(s);  // from here on every failure leaves the slot empty
  uint8_t head[sprites::kHeaderPalette];
  // The first 4 bytes, little-endian, give the header size.
  if (file.size() < 4 || !file.Read(head, 4)) return kBankRead;
  const uint32_t header = compat::load_le32(head);
  if (header != sprites::kHeaderNoPalette && header != sprites::kHeaderPalette) return kBankFormat;
  // Header 1028 reads the 1024 palette bytes into head + 4; header 4 reads nothing and keeps the
  // slot's previous Palette.
  if (file.size() < header || !file.Read(head + 4, header - 4)) return kBankRead;
  if (header == sprites::kHeaderPalette) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t* q = head + 4 + 4 * i;
      s.Palette[i] = RGBQUAD{q[0], q[1], q[2], q[3]};
    }
  }
  // Colors 0-255 are the palette in RGB555: red 255, green 128, blue 0 gives (31 << 10) | (16 <<
  // 5) | 0 = 0x7E00.
  for (int i = 0; i < 256; ++i)
    s.Colors[i] = sprites::To555(s.Palette[i].rgbRed, s.Palette[i].rgbGreen, s.Palette[i].rgbBlue);
  // The colour table fills Colors 256-511 from its first 512 bytes; extra bytes are ignored.
  if (p16_path) {
    g_bankFault = p16_path;
    FileBytes table;
    switch (ReadWholeFile(p16_path, &table, sprites::kLargestP16)) {
      case ReadResult::kMissing: g_bankFaultOpen = LastOpenError(); return kBankNotFound;
      case ReadResult::kReadError: return kBankRead;
      case ReadResult::kOk: break;
    }
    if (table.size() < sprites::kP16Bytes) return kBankRead;
    for (int i = 0; i < 256; ++i) s.Colors[256 + i] = compat::load_le16(table.data() + 2 * i);
    // From here a failure is again blamed on the bank file.
    g_bankFault = path;
  }
  // The bank image is read straight into its block.
  const size_t image_size = file.size() - header;
  // 16 bytes more than the image are taken; they are zeroed once the image is accepted and stay
  // outside ImageSize.
  uint8_t* image = GlobalBlock(image_size + 16);
  if (!image) return kBankMemory;
  const bool read = file.Read(image, image_size);
  // A failed read also yields -1 but is reported as kBankRead, not kBankFormat.
  const int32_t count = read ? sprites::CheckBankImage(image, image_size) : -1;
  if (count < 0) {
    FreeGlobalBlock(image);
    return read ? kBankFormat : kBankRead;
  }
  std::memset(image + image_size, 0, 16);
  s.pImage = image;
  s.ImageSize = static_cast<uint32_t>(image_size);
  s.nSprites = count;
  s.bOwned = 1;
  return kBankOk;
}

// The slot already current is accepted without looking at its image; otherwise the bank's Palette
// goes into bmi so 8-bit output uses its colours.
BOOL CBitmap::SelectBankSpr(int32_t slot) {
  if (slot < 0 || slot >= kBankSlots) return 0;
  if (pCurrent == &Slots[slot]) return 1;
  if (!Slots[slot].pImage) return 0;
  pCurrent = &Slots[slot];
  std::copy(pCurrent->Palette, pCurrent->Palette + 256, bmi.bmiColors);
  return 1;
}

// The destination borrows the source image: with bOwned 0 FreeSlot never frees it there. Palette
// is copied but Colors is not.
void CBitmap::SetBankSpr(CBitmap* source, int32_t source_slot, int32_t slot) {
  if (!source || source_slot < 0 || source_slot >= kBankSlots || slot < 0 || slot >= kBankSlots)
    return;
  // Copying a slot onto itself would empty it in FreeSlot before the copy, so it returns first.
  if (source == this && source_slot == slot) return;
  SBankSpr& d = Slots[slot];
  const SBankSpr& s = source->Slots[source_slot];
  FreeSlot(d);
  d.pImage = s.pImage;
  d.nSprites = s.nSprites;
  d.ImageSize = s.ImageSize;
  d.bOwned = 0;
  std::copy(s.Palette, s.Palette + 256, d.Palette);
}
