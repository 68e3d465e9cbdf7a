// GDI objects and their handles: stock objects, selection, deletion.
//
// Handles are 0x40000000 + 4n for objects and 0x50000000 + 4n for device
// contexts; a value is used again only after 2^26 others, so a stale handle
// is an error and not another object.  An object selected into a DC cannot be deleted
// (DeleteObject fails) until it is deselected or the DC is deleted.
#include <cstring>
#include <unordered_map>

#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {

namespace {

// Every live object and DC, keyed by handle value and owned by its table, so erasing an entry
// destroys the object. next_object and next_dc are the next values to try. stock holds
// GetStockObject's handles by index. default_bitmap is the 1x1 bitmap that each new memory DC
// starts with.
struct Tables {
  std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects;
  std::unordered_map<uintptr_t, std::unique_ptr<Dc>> dcs;
  uintptr_t next_object = 0x40000000;
  uintptr_t next_dc = 0x50000000;
  HGDIOBJ stock[18] = {};
  HBITMAP default_bitmap = nullptr;
};

// The next handle of a range of 2^26 values; after the range's end, freed
// values come round again (a program that makes and deletes a font per text
// call goes through millions of handles).
template <class Map>
uintptr_t next_free(const Map& map, uintptr_t* next, uintptr_t base) {
  // 2^28 values in steps of 4 give the 2^26 handles of a range. For example, with base 0x40000000
  // the value 0x4FFFFFFC is handed out and next goes back to 0x40000000. Values still present in
  // the map are skipped, so a live handle is never handed out twice.
  constexpr uintptr_t kSpan = uintptr_t{1} << 28;
  while (true) {
    const uintptr_t h = *next;
    *next = h + 4 >= base + kSpan ? base : h + 4;
    if (!map.count(h)) return h;
  }
}

// A function-local static, so the tables are built on first use whatever the order of static
// initialisation. Callers hold mutex() while they touch them.
Tables& tables() {
  static Tables t;
  return t;
}

// The 20 colours of the default palette (the first and last ten entries of
// the system palette).
constexpr PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

// Stock objects are counted in selections like any other object, but DeleteObject leaves them in
// place, and SelectObject lets the stock bitmap sit in many memory DCs at once.
HGDIOBJ add_stock(std::unique_ptr<Object> object) {
  object->stock = true;
  return add_object(std::move(object));
}

void make_stock() {
  Tables& t = tables();
  // Runs once, on the first call from add_dc or GetStockObject, both of which hold the mutex.
  // WHITE_BRUSH is 0, so a non-null stock[0] means the whole set exists. Slot 9 is never filled
  // and stays null.
  if (t.stock[0]) return;
  auto brush = [](int style, COLORREF c) {
    auto b = std::make_unique<Brush>();
    b->style = style;
    b->colour = c;
    return add_stock(std::move(b));
  };
  auto pen = [](int style, COLORREF c) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->colour = c;
    return add_stock(std::move(p));
  };
  auto font = [](const char* face, int height) {
    auto f = std::make_unique<Font>();
    f->log.lfHeight = height;
    f->log.lfWeight = FW_NORMAL;
    // Copies at most LF_FACESIZE-1 characters, so a longer face name would be cut short.
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    return add_stock(std::move(f));
  };
  t.stock[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
  t.stock[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
  t.stock[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
  t.stock[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
  t.stock[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_BRUSH] = brush(BS_NULL, 0);
  t.stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
  t.stock[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_PEN] = pen(PS_NULL, 0);
  t.stock[OEM_FIXED_FONT] = font("Courier New", 12);
  t.stock[ANSI_FIXED_FONT] = font("Courier New", 12);
  t.stock[ANSI_VAR_FONT] = font("Arial", 13);
  t.stock[SYSTEM_FONT] = font("Arial", 16);
  t.stock[DEVICE_DEFAULT_FONT] = font("Arial", 16);
  t.stock[SYSTEM_FIXED_FONT] = font("Courier New", 16);
  // A negative lfHeight asks for a character height and a positive one for a cell height, as
  // LOGFONT defines.
  t.stock[DEFAULT_GUI_FONT] = font("Arial", -11);
  auto pal = std::make_unique<Palette>();
  pal->entries.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
  t.stock[DEFAULT_PALETTE] = add_stock(std::move(pal));
  // The 8-bit 1x1 bitmap that every memory DC holds until another bitmap is selected. It is kept
  // outside stock[] because GetStockObject has no index for it.
  auto bm = make_bitmap(1, 1, 8, true);
  t.default_bitmap = add_stock(std::move(bm));
}

// Counts one more DC holding the object. A null or unknown handle, such as the empty bitmap slot
// of a non-memory DC, is ignored.
void select_into(HGDIOBJ handle) {
  if (Object* o = find_object(handle)) ++o->selected;
}

// The count never drops below zero, so deselecting twice leaves zero.
void deselect(HGDIOBJ handle) {
  if (Object* o = find_object(handle); o && o->selected > 0) --o->selected;
}

}  // namespace

// Recursive because the public functions take it and then call add_object, find_object and
// find_dc, which take it again.
std::recursive_mutex& mutex() {
  static std::recursive_mutex m;
  return m;
}

HGDIOBJ add_object(std::unique_ptr<Object> object) {
  std::lock_guard lock(mutex());
  Tables& t = tables();
  const uintptr_t h = next_free(t.objects, &t.next_object, 0x40000000);
  t.objects.emplace(h, std::move(object));
  return reinterpret_cast<HGDIOBJ>(h);
}

// The pointer is into the table and stays valid only until DeleteObject erases the entry.
Object* find_object(HGDIOBJ handle) {
  std::lock_guard lock(mutex());
  auto& objects = tables().objects;
  auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

HDC add_dc(std::unique_ptr<Dc> dc) {
  std::lock_guard lock(mutex());
  // The stock set must exist before its handles are copied into the DC.
  make_stock();
  Tables& t = tables();
  dc->pen = t.stock[BLACK_PEN];
  dc->brush = t.stock[WHITE_BRUSH];
  dc->font = t.stock[SYSTEM_FONT];
  dc->palette = t.stock[DEFAULT_PALETTE];
  // Only memory DCs get the default bitmap. For other kinds the bitmap slot keeps whatever the
  // caller set.
  if (dc->kind == DcKind::Memory) dc->bitmap = t.default_bitmap;
  // Each default counts as one selection, so that delete_dc can undo exactly these. A stock pen
  // held by many DCs has a count of many.
  for (HGDIOBJ o : {dc->pen, dc->brush, dc->font, dc->palette, static_cast<HGDIOBJ>(dc->bitmap)}) select_into(o);
  const uintptr_t h = next_free(t.dcs, &t.next_dc, 0x50000000);
  t.dcs.emplace(h, std::move(dc));
  return reinterpret_cast<HDC>(h);
}

Dc* find_dc(HDC handle) {
  std::lock_guard lock(mutex());
  auto& dcs = tables().dcs;
  auto it = dcs.find(reinterpret_cast<uintptr_t>(handle));
  return it == dcs.end() ? nullptr : it->second.get();
}

bool delete_dc(HDC handle) {
  std::lock_guard lock(mutex());
  auto& dcs = tables().dcs;
  auto it = dcs.find(reinterpret_cast<uintptr_t>(handle));
  if (it == dcs.end()) return false;
  Dc& dc = *it->second;
  // Releases the DC's hold on its five current objects, so non-stock ones become deletable again.
  // The objects themselves stay in the object table.
  for (HGDIOBJ o : {dc.pen, dc.brush, dc.font, dc.palette, static_cast<HGDIOBJ>(dc.bitmap)}) deselect(o);
  dcs.erase(it);
  return true;
}

COLORREF system_colour(int index) {
  static constexpr COLORREF kColours[] = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225)};
  // Indices 0 to 24 map to fixed colours. Any other index gives 0, which is black.
  if (index < 0 || index >= static_cast<int>(std::size(kColours))) return 0;
  return kColours[index];
}

uint32_t pixel_of_colour(const Dc& dc, const Surface& s, COLORREF colour) {
  uint32_t rgb = rgb_of_colorref(colour & 0xFFFFFF);
  // A top byte of 1 marks a PALETTEINDEX value, whose low 16 bits index the DC's selected palette.
  // For example, 0x01000003 with the default palette gives entry 3, RGB(128,128,0). A missing
  // palette or an index past its end gives black. With any other top byte, only the low 24 bits
  // are used, as RGB.
  if ((colour >> 24) == 1) {
    const Palette* pal = find<Palette>(dc.palette);
    const unsigned i = colour & 0xFFFF;
    if (pal && i < pal->entries.size()) {
      const PALETTEENTRY& e = pal->entries[i];
      rgb = (static_cast<uint32_t>(e.peRed) << 16) | (static_cast<uint32_t>(e.peGreen) << 8) | e.peBlue;
    } else {
      rgb = 0;
    }
  }
  return pixel_of_rgb(s, rgb);
}

}  // namespace compat::gdi

using namespace compat::gdi;

HGDIOBJ GetStockObject(int index) {
  std::lock_guard lock(mutex());
  make_stock();
  // Index 9 and any index of 18 or more give null.
  if (index < 0 || index >= 18) return nullptr;
  return tables().stock[index];
}

DWORD GetObjectType(HGDIOBJ object) {
  std::lock_guard lock(mutex());
  // DC handles are checked first. The two handle ranges never share a value, so a handle matches
  // at most one table.
  if (Dc* dc = find_dc(reinterpret_cast<HDC>(object))) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  Object* o = find_object(object);
  return o ? o->type() : 0;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  Object* o = find_object(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type()) {
    case OBJ_PEN: slot = &dc->pen; break;
    case OBJ_BRUSH: slot = &dc->brush; break;
    case OBJ_FONT: slot = &dc->font; break;
    case OBJ_BITMAP:
      if (dc->kind != DcKind::Memory) return nullptr;
      // Reselecting the current bitmap leaves all counts unchanged.
      if (object == dc->bitmap) return object;
      // The stock bitmap is let through because every memory DC starts out holding it.
      if (o->selected > 0 && !o->stock) return nullptr;  // in another DC
      slot = &dc->bitmap;
      break;
    case OBJ_PAL: return nullptr;  // SelectPalette
    default: unsupported("SelectObject", "this object type");
  }
  // The old object's count drops before the new one's rises. Selecting the pen, brush or font
  // already in its slot therefore leaves its count unchanged. The old handle is returned so the
  // caller can restore it.
  HGDIOBJ old = *slot;
  deselect(old);
  *slot = object;
  ++o->selected;
  return old;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    // The palette slot is filled only by add_dc and SelectPalette, since SelectObject refuses
    // palettes.
    case OBJ_PAL: return dc->palette;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  std::lock_guard lock(mutex());
  auto& objects = tables().objects;
  auto it = objects.find(reinterpret_cast<uintptr_t>(object));
  if (it == objects.end()) return FALSE;
  // Stock objects report success but stay, so DCs can keep referring to them.
  if (it->second->stock) return TRUE;
  // The call fails while any DC still has the object selected, or while the object is pinned.
  if (it->second->selected > 0 || it->second->pinned) return FALSE;
  objects.erase(it);
  return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
  std::lock_guard lock(mutex());
  Object* o = find_object(object);
  if (!o) return 0;
  if (auto* b = dynamic_cast<Bitmap*>(o)) {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmWidthBytes = b->pitch;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(b->bpp);
    // Only a DIB section exposes its pixel pointer. Other bitmaps report null.
    bm.bmBits = b->dib_section ? b->bits : nullptr;
    // With no buffer, the size needed is returned: a DIBSECTION for DIB sections, otherwise a
    // BITMAP.
    if (!out) return b->dib_section ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    // A DIB section given a buffer too small for a DIBSECTION still gets a plain BITMAP below, if
    // the buffer holds one.
    if (b->dib_section && size >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION ds{};
      ds.dsBm = bm;
      ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
      ds.dsBmih.biWidth = b->width;
      // A negative height marks top-down rows, as BITMAPINFOHEADER defines.
      ds.dsBmih.biHeight = b->top_down ? -b->height : b->height;
      ds.dsBmih.biPlanes = 1;
      ds.dsBmih.biBitCount = static_cast<WORD>(b->bpp);
      ds.dsBmih.biCompression = b->rgb565 ? BI_BITFIELDS : BI_RGB;
      ds.dsBmih.biSizeImage = static_cast<DWORD>(b->pitch * b->height);
      if (b->bpp == 16) {
        // The 16-bit masks are 5-6-5 for RGB565 and 5-5-5 otherwise, with the top bit unused.
        ds.dsBitfields[0] = b->rgb565 ? 0xF800 : 0x7C00;
        ds.dsBitfields[1] = b->rgb565 ? 0x07E0 : 0x03E0;
        ds.dsBitfields[2] = 0x001F;
      }
      std::memcpy(out, &ds, sizeof ds);
      return sizeof ds;
    }
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
  }
  if (auto* p = dynamic_cast<Palette*>(o)) {
    // A palette reports only its entry count, as a WORD.
    if (!out) return sizeof(WORD);
    if (size < static_cast<int>(sizeof(WORD))) return 0;
    const WORD n = static_cast<WORD>(p->entries.size());
    std::memcpy(out, &n, sizeof n);
    return sizeof n;
  }
  if (auto* f = dynamic_cast<Font*>(o)) {
    if (!out) return sizeof(LOGFONTA);
    // A font copies as much of its LOGFONTA as the buffer holds and returns that byte count.
    const int n = std::min(size, static_cast<int>(sizeof(LOGFONTA)));
    std::memcpy(out, &f->log, static_cast<size_t>(n));
    return n;
  }
  unsupported("GetObjectA", "this object type");
}
