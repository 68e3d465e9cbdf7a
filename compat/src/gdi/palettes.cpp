// Logical palettes.  On an 8-bit desktop, realising a palette in a window or
// screen DC loads its entries into the desktop's hardware palette; on a 16-
// or 32-bit desktop palettes only keep their entries (they still give the
// colours of PALETTEINDEX values and of DIB_PAL_COLORS tables).
#include <algorithm>

#include "gdi/gdi.h"
#include "gdi/trap.h"

using namespace compat::gdi;

namespace {
// Set by SetSystemPaletteUse. The shown code only records and returns it; realising a palette does
// not consult it.
UINT system_palette_use = SYSPAL_STATIC;
}

HPALETTE CreatePalette(const LOGPALETTE* log) {
  // Only version 0x300 with at least one entry is accepted. The entries are copied, so the
  // caller's LOGPALETTE need not outlive the call.
  if (!log || log->palVersion != 0x300 || log->palNumEntries == 0) return nullptr;
  auto p = std::make_unique<Palette>();
  const PALETTEENTRY* e = log->palPalEntry;
  p->entries.assign(e, e + log->palNumEntries);
  return add_object(std::move(p));
}

// Kept apart from SelectObject, which refuses palettes. The background flag is ignored. Counts
// move as in SelectObject, so the selected palette cannot be deleted.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  Palette* p = find<Palette>(palette);
  if (!d || !p) return nullptr;
  HPALETTE old = d->palette;
  if (Object* o = find_object(old); o && o->selected > 0) --o->selected;
  d->palette = palette;
  ++p->selected;
  return old;
}

UINT RealizePalette(HDC dc) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return GDI_ERROR;
  Palette* p = find<Palette>(d->palette);
  // Memory DCs, stock palettes and missing palettes realise nothing and return 0.
  if (!p || d->kind == DcKind::Memory || p->stock) return 0;
  // The GDI mutex is always taken before the desktop mutex.
  std::lock_guard dlock(compat::desktop::mutex());
  if (compat::desktop::framebuffer().bpp != 8) return 0;
  std::vector<uint32_t> rgb;
  for (const PALETTEENTRY& e : p->entries)
    rgb.push_back((static_cast<uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue);
  // Entries past 256 are dropped, and loading always starts at hardware index 0.
  const int n = static_cast<int>(std::min<size_t>(rgb.size(), 256));
  compat::desktop::set_palette(0, n, rgb.data());
  // On an 8-bit desktop a new hardware palette recolours every pixel, so the whole screen is
  // marked dirty.
  compat::desktop::mark_dirty(RECT{0, 0, compat::desktop::framebuffer().width, compat::desktop::framebuffer().height});
  return static_cast<UINT>(n);
}

UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, LPPALETTEENTRY entries) {
  std::lock_guard lock(mutex());
  Palette* p = find<Palette>(palette);
  if (!p) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  // A null buffer asks for the number of entries.
  if (!entries) return size;
  if (first >= size) return 0;
  // The count is clipped to the entries after first. For example, 20 entries with first 15 and
  // count 10 copy 5.
  const UINT n = std::min(count, size - first);
  std::copy_n(p->entries.begin() + first, n, entries);
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT first, UINT count, const PALETTEENTRY* entries) {
  std::lock_guard lock(mutex());
  Palette* p = find<Palette>(palette);
  // Stock palettes are refused, so the default palette's colours never change.
  if (!p || !entries || p->stock) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  if (first >= size) return 0;
  const UINT n = std::min(count, size - first);
  std::copy_n(entries, n, p->entries.begin() + first);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  std::lock_guard lock(mutex());
  Palette* p = find<Palette>(palette);
  if (!p) return CLR_INVALID;
  std::vector<uint32_t> rgb;
  for (const PALETTEENTRY& e : p->entries)
    rgb.push_back((static_cast<uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue);
  // Returns the first exact match, or else the entry at the least squared RGB distance.
  return static_cast<UINT>(nearest_index(rgb.data(), static_cast<int>(rgb.size()), rgb_of_colorref(colour)));
}

// Only a palette device has a system palette: 0 on a 16- or 32-bit desktop.
UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, LPPALETTEENTRY entries) {
  if (!find_dc(dc)) return 0;
  std::lock_guard dlock(compat::desktop::mutex());
  const auto fb = compat::desktop::framebuffer();
  if (fb.bpp != 8) return 0;
  // A null buffer asks for the size, which is always 256 on an 8-bit desktop.
  if (!entries) return 256;
  if (first >= 256) return 0;
  const UINT n = std::min(count, 256 - first);
  for (UINT i = 0; i < n; ++i) {
    // A framebuffer without a palette reads as black.
    const uint32_t c = fb.palette ? fb.palette[first + i] : 0;
    entries[i] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
  }
  return n;
}

UINT SetSystemPaletteUse(HDC dc, UINT use) {
  if (!find_dc(dc)) return SYSPAL_ERROR;
  // Any other value is rejected and leaves the setting as it was.
  if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256) return SYSPAL_ERROR;
  const UINT old = system_palette_use;
  system_palette_use = use;
  return old;
}

UINT GetSystemPaletteUse(HDC dc) { return find_dc(dc) ? system_palette_use : SYSPAL_ERROR; }
