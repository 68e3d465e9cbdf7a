// CBitmap, the game's drawing surface, and CPalette, its 256-entry logical
// palette.
//
// A surface is 8-bit (with a 256-entry colour table) or 16-bit RGB555, kept
// bottom-up as a device-independent bitmap whose row length (`Width`) is the
// requested width rounded up to 4 pixels.  Its pixels live in a DIB section
// or in moveable global memory.  24 slots hold sprite banks (sprites.h); one
// slot at a time is current and gives sprite methods their bank and their
// RGB555 colour tables.
//
// Decisions kept here:
// - A caller's clip rectangle is limited in place to the surface (right at
//   most Width - 1, bottom at most Height - 1); sprite methods take it with
//   right and bottom inclusive, box and frame methods with them exclusive,
//   as the callers expect.  A null clip covers the whole surface (for boxes
//   and frames, up to Width and Height: they reach the last column and row).
// - LoadBankSpr returns 3 for a slot outside 0..23 (nothing loaded), checks
//   the bank image (offsets inside it) and leaves the slot empty on every
//   failure after the old image was freed.
// - Extensions of the file-name constructor are compared without regard to
//   case.  Its failures store "%s est introuvable!" for a missing file,
//   "%s a un problème de lecture!" for a short or broken one and "Il n'y a
//   pas assez de mémoire!" when no memory could be had.
// - AffAtlas takes its picture and cell map as an AtlasSource (raster.h),
//   which carries the bounds the blitters need.
// - Stretched AffSprite ignores its mode; FillWithSprite tiles with the
//   routine of the surface's depth, each tile's top-left on the grid.
// - ConvWithSprite recolours by luminance (_Taches16) on 16-bit surfaces and
//   by destination index (_ConvSprStr) on 8-bit ones; ClsWithSpritetrans on a
//   16-bit surface averages the sprite with what lies below.
// - A slot shared with SetBankSpr points into the other surface's image: it
//   must not outlive that image (reloading or deleting the owner).
#pragma once

#include <cstdint>

#include <compat/win32.h>
#include <compat/wingdi.h>

#include "platform/raster.h"

// Sizes written by CBitmap::GetTailleSprite.
extern int32_t SprLarg, SprHaut, SprHotX, SprHotY;

constexpr int32_t kBankSlots = 24;

// Result codes of LoadBankSpr.
enum : int32_t {
  kBankOk = 0,
  kBankNotFound = 1,  // "%s est introuvable!"
  kBankRead = 2,      // "%s a un problème de lecture!"
  kBankFormat = 3,    // "%s n'est pas un fichier de sprites"
  kBankMemory = 4,    // "Il n'y a pas assez de mémoire!"
};

// The file a failed LoadBankSpr could not use (the bank, or its ".P16"
// colour table) and, when it could not be opened, the system's error
// (ERROR_SUCCESS otherwise): the caller's message names the true file.
const char* BankFaultFile();
DWORD BankFaultOpenError();

struct SBankSpr {
  uint8_t* pImage = nullptr;  // offset table then sprites; null: empty slot
  int32_t nSprites = 0;
  int32_t bOwned = 0;         // this surface loaded the image and frees it
  RGBQUAD Palette[256] = {};
  // [0..255] the palette in RGB555, [256..511] the ".P16" table: a colour
  // offset of 512 bytes selects the second one.
  uint16_t Colors[512] = {};
  uint32_t ImageSize = 0;     // bytes readable from pImage

  SpriteRef Sprite(int32_t index) const;  // empty ref when out of range
};

struct SBitmapInfo256 {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

class CBitmap {
 public:
  // Empty surface; pixels from a DIB section (bDIBSection) or global memory.
  CBitmap(uint32_t width, uint32_t height, uint32_t usage, BOOL bDIBSection, uint16_t bitcount);
  // 8-bit BMP file stretched onto a width x height DIB section.
  CBitmap(int32_t unused, const char* path, uint32_t usage, int32_t width, int32_t height,
          BOOL unused_flag);
  // Picture file chosen by its extension: PCX, BMP or TGA.
  CBitmap(const char* path, uint32_t usage);
  // 16-bit face surface bound to the face engine (defined with the engine,
  // game/faces3d, as are the Visage3d_ calls below).
  CBitmap(uint32_t width, uint32_t height, uint32_t usage, uint8_t face_mode);
  ~CBitmap();
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  // The class's own allocator: moveable global memory, locked; null (and a
  // beep) when none is left.
  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* p) noexcept;

  // ---- banks ----
  int32_t LoadBankSpr(const char* path, int32_t slot, const char* p16_path);
  BOOL SelectBankSpr(int32_t slot);
  // Not called by the game, whose surfaces each load their own banks: a
  // slot shared with another surface, the colours of an 8-bit surface.
  void SetBankSpr(CBitmap* source, int32_t source_slot, int32_t slot);
  void SetColor(const RGBQUAD* colours, int32_t first, int32_t count);
  void SetColor(int32_t index, uint8_t red, uint8_t green, uint8_t blue);

  // ---- boxes and frames ----
  void AffCadre(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, RECT* clip);
  void AffCreux(int32_t x, int32_t y, int32_t w, int32_t h, int32_t light, int32_t dark, RECT* clip);
  void AffBox(const RECT* rect, int32_t colour, RECT* clip);
  // 8-bit: each pixel becomes ((p & and_mask) | or_value) + add, modulo 256;
  // 16-bit: p + 0x1CE7 as one 16-bit number (7 on each channel of 24 or
  // less), the three values unused.
  void RopBox(const RECT* rect, RECT* clip, uint8_t and_mask, uint8_t or_value, uint8_t add);
  void Cls(int32_t colour);

  // ---- sprites ----
  void AffSprite(int32_t x, int32_t y, RECT* clip, int32_t index, int32_t colour_offset, int32_t mode);
  void AffSprite(int32_t x, int32_t y, RECT* clip, int32_t index, float scale_x, float scale_y,
                 int32_t mode);
  void ConvWithSprite(int32_t x, int32_t y, RECT* clip, int32_t index, float scale,
                      const uint16_t* table);
  void FillWithSprite(RECT* clip, int32_t index);  // not called by the game: a surface tiled with a sprite
  void ClsWithSprite(RECT* clip, int32_t index, CBitmap* other, int32_t offset);
  void ClsWithSpritetrans(RECT* clip, int32_t index);
  void CalcRectSprite(int32_t x, int32_t y, int32_t index, float scale, RECT* out);
  void GetTailleSprite(int32_t index);

  // ---- pixels ----
  uint8_t* GetAdrBitmap(int32_t x, int32_t y);  // not called by the game, which draws through the methods
  void CopyBloc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);
  void AffAtlas(int32_t x, int32_t y, int32_t w, int32_t h, const AtlasSource<uint16_t>& source,
                uint32_t zoom, uint32_t step);

  // ---- to a device context ----
  void Draw(HDC dc, const RECT* clip, int32_t x, int32_t y);
  void DrawInDC(HDC destination, HDC source, const RECT* clip, int32_t x, int32_t y, DWORD rop);
  // Not called by the game, whose surfaces are shown at their size.
  void DrawStretch(HDC dc, int32_t x, int32_t y, int32_t source_w, int32_t source_h, int32_t w,
                   int32_t h);
  void FillInDC(HDC dc, const RECT* rect, int32_t w, int32_t h);

  // ---- face engine ----
  void Visage3d_init(int32_t width, int32_t height, void* pixels, void* colours);
  void Visage3d_fin();
  int32_t Visage3d_GenVisageMob(uint8_t* code, int32_t sex, int32_t age_bit, int32_t ethnic_group,
                                int32_t variation, const char* face_texture,
                                const char* hair_texture);
  int32_t Visage3d_GenMob(const uint8_t* code, const char* face_texture, const char* hair_texture);
  void Visage3d_NewFrame(uint8_t frame);

  // ---- picture files (full paths; 1 done, 0 failed) ----
  int32_t LoadDIB(const char* path);
  int32_t SaveDIB(const char* path);  // not called by the game: a surface written out as a picture
  int32_t LoadPCX(const char* path);
  int32_t LoadTGA(const char* path);

  // ---- state ----
  int32_t BitCount() const { return bmi.bmiHeader.biBitCount; }
  int32_t BytesPerPixel() const { return bmi.bmiHeader.biBitCount / 8; }
  bool HasPixels() const { return pBits != nullptr; }
  // Pixel (x, y) counted from the top; no check.
  uint8_t* Pixel8(int32_t x, int32_t y) { return pTop + x - static_cast<ptrdiff_t>(y) * Width; }
  uint16_t* Pixel16(int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(pTop) + x - static_cast<ptrdiff_t>(y) * Width;
  }

  uint32_t Width = 0;      // row length in pixels (multiple of 4)
  uint32_t Height = 0;
  uint32_t ImageSize = 0;  // bytes of pixel data (Width x Height x bytes per pixel)
  SBitmapInfo256 bmi{};
  uint8_t* pBits = nullptr;  // bottom row
  uint8_t* pTop = nullptr;   // top row; rows go down by -Width pixels
  SBankSpr Slots[kBankSlots];
  SBankSpr* pCurrent = nullptr;
  uint32_t Usage = 0;        // DIB_RGB_COLORS or DIB_PAL_COLORS for the GDI calls
  HBITMAP hDIB = nullptr;
  uint8_t bVisage = 0;
  void (*FinVisage)() = nullptr;  // ends the face renderer a face surface carries

 private:
  void InitHeader(uint32_t width, uint32_t height, uint16_t bitcount);
  bool AllocGlobal(size_t bytes);
  bool AllocSection(UINT usage);
  void ReleasePixels();
  void FreeSlot(SBankSpr& slot);
  const SBankSpr* Bank() const;
  SpriteRef CurrentSprite(int32_t index) const;
  RasterClip LimitClip(RECT* clip) const;
  bool BoxArea(const RECT* rect, RECT* clip, RECT* out) const;
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t left_top, int32_t right_bottom,
             RECT* clip);
};

// The palette of an 8-bit display; the game makes none (its display is
// 16-bit).
class CPalette {
 public:
  explicit CPalette(int32_t mode);
  ~CPalette();
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;
  void AddColors(const RGBQUAD* colours, int32_t mode);
  void GetColors(RGBQUAD* colours) const;
  void MakePalette(HDC dc);

  struct {
    WORD palVersion = 0x300;
    WORD palNumEntries = 256;
    PALETTEENTRY palPalEntry[256] = {};
  } Log;
  HPALETTE hPalette = nullptr;
  HPALETTE hOldPalette = nullptr;
  int32_t Mode = 0;

 private:
  void Create();
};
