// DirectDraw on the virtual desktop: the DirectDraw object (both
// interfaces), surfaces, flip chains and palettes.
//
// - The display is the desktop: SetDisplayMode switches its size and depth
//   (desktop::set_mode), RestoreDisplayMode returns to the mode found
//   before the first switch.  Modes offered: 640x480, 800x600, 1024x768,
//   1152x864, 1280x960, 1280x1024 at 8, 16 (RGB555) and 32 bits.
// - The primary surface is the desktop framebuffer itself; what is written
//   to it (Unlock, Blt, BltFast, its DC, Flip) is marked dirty.
// - A flip chain keeps its back buffers in memory; Flip copies the first
//   back buffer to the screen and rotates the buffers' contents, so the
//   back buffer then holds the previous screen, as on a real flip.
// - Other surfaces (back buffers, off-screen plain) are memory bitmaps of
//   the GDI with rows padded to 4 bytes, which also gives them DCs.
// - Surfaces are never lost; IsLost and Restore succeed.  Blt and BltFast
//   clip to both surfaces instead of failing on a rectangle that overhangs.
// - Releasing the DirectDraw object releases the surfaces it still holds.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "com_object.h"
#include "compat/ddraw.h"
#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::ddraw {
namespace {

using gdi::unsupported;

class DirectDraw;
class Palette;

// Only width and height are read from kSizes. The bpp field stays 0 there, because
// EnumDisplayModes pairs every size with every entry of kDepths instead.
struct Mode {
  int width, height, bpp;
};
constexpr Mode kSizes[] = {{640, 480, 0},  {800, 600, 0},  {1024, 768, 0},
                           {1152, 864, 0}, {1280, 960, 0}, {1280, 1024, 0}};
constexpr int kDepths[] = {8, 16, 32};

// Resets the whole format first. An 8-bit format gets the palette-indexed flag and no masks. A
// 16-bit format gets 5-5-5 masks with the top bit unused. Any other depth gets 8-8-8 masks.
void fill_format(int bpp, DDPIXELFORMAT* pf) {
  *pf = DDPIXELFORMAT{};
  pf->dwSize = sizeof(DDPIXELFORMAT);
  pf->dwRGBBitCount = static_cast<DWORD>(bpp);
  if (bpp == 8) {
    pf->dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  } else if (bpp == 16) {
    pf->dwFlags = DDPF_RGB;
    pf->dwRBitMask = 0x7C00;
    pf->dwGBitMask = 0x03E0;
    pf->dwBBitMask = 0x001F;
  } else {
    pf->dwFlags = DDPF_RGB;
    pf->dwRBitMask = 0xFF0000;
    pf->dwGBitMask = 0x00FF00;
    pf->dwBBitMask = 0x0000FF;
  }
}

// Always holds 256 entries. on_primary_ is set only by Surface::SetPalette on a primary surface,
// and only then do entry changes reach the desktop.
class Palette final : public compat::ComObject<Palette, IDirectDrawPalette> {
 public:
  // A null entries pointer leaves every entry zeroed. A non-null pointer must reach 256 entries.
  explicit Palette(const PALETTEENTRY* entries) {
    if (entries) std::copy_n(entries, 256, entries_);
  }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (riid == IID_IDirectDrawPalette || riid == IID_IUnknown) {
      AddRef();
      *out = static_cast<IDirectDrawPalette*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetCaps(LPDWORD caps) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = DDPCAPS_8BIT | DDPCAPS_ALLOW256 | (on_primary_ ? DDPCAPS_PRIMARYSURFACE : 0);
    return DD_OK;
  }
  HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY out) override {
    // Checking base first keeps 256 - base from wrapping. For example, base 250 with count 10
    // fails because 10 > 6.
    if (flags != 0 || !out || base > 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    std::copy_n(entries_ + base, count, out);
    return DD_OK;
  }
  HRESULT Initialize(LPDIRECTDRAW, DWORD, LPPALETTEENTRY) override { return DDERR_ALREADYINITIALIZED; }
  HRESULT SetEntries(DWORD flags, DWORD first, DWORD count, LPPALETTEENTRY in) override {
    if (flags != 0 || !in || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
    std::copy_n(in, count, entries_ + first);
    if (on_primary_) realize();
    return DD_OK;
  }

  // Packs each entry as 0x00RRGGBB. For example, red 0x12, green 0x34, blue 0x56 gives 0x123456.
  // out must have room for 256 values.
  void colours(uint32_t* out) const {
    for (int i = 0; i < 256; ++i)
      out[i] = (static_cast<uint32_t>(entries_[i].peRed) << 16) | (entries_[i].peGreen << 8) | entries_[i].peBlue;
  }
  // Loads the entries into the desktop's hardware palette.
  void realize() const {
    uint32_t rgb[256];
    colours(rgb);
    desktop::set_palette(0, 256, rgb);
  }
  bool on_primary_ = false;

 private:
  friend ComObject;  // the last Release deletes
  ~Palette() = default;
  PALETTEENTRY entries_[256] = {};
};

// DirectDraw copies 8-bit pixels as they are: a source view that shares the
// destination's colours is never converted through them.
gdi::Surface raw_source(gdi::Surface src, const gdi::Surface& dst) {
  // src is taken by value, so only this copy gets the destination's colour table; the caller's
  // view keeps its own.
  if (src.bpp == 8 && dst.bpp == 8) src.colours = dst.colours;
  return src;
}

// Serves three kinds of surface. A primary draws straight onto the desktop framebuffer. Back and
// Plain surfaces own a pinned GDI bitmap, reached through bitmap_ and handle_.
class Surface final : public compat::ComObject<Surface, IDirectDrawSurface> {
 public:
  enum class Kind { Primary, Back, Plain };

  Surface(Kind kind, DWORD caps) : kind_(kind), caps_(caps) {}

  // Memory surfaces: a GDI bitmap holds the pixels.
  bool allocate(int width, int height, int bpp) {
    // The raw pointer is kept before ownership moves into the GDI object table. Afterwards the
    // bitmap is reached through bitmap_ and freed through handle_.
    auto bm = gdi::make_bitmap(width, height, bpp, true);
    if (!bm) return false;
    bitmap_ = bm.get();
    handle_ = gdi::add_object(std::move(bm));
    // The destructor clears this again just before DeleteObject.
    bitmap_->pinned = true;
    return true;
  }

  // ---- IUnknown ----
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    if (riid == IID_IDirectDrawSurface || riid == IID_IUnknown) {
      AddRef();
      *out = static_cast<IDirectDrawSurface*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  // ---- IDirectDrawSurface ----
  HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE) override { unsupported("AddAttachedSurface", "attaching"); }

  HRESULT Blt(LPRECT dst_rect, LPDIRECTDRAWSURFACE src, LPRECT src_rect, DWORD flags, LPDDBLTFX fx) override {
    // WAIT and ASYNC are accepted but change nothing, because the copy below finishes before Blt
    // returns.
    constexpr DWORD kKnown = DDBLT_COLORFILL | DDBLT_WAIT | DDBLT_ASYNC | DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE |
                             DDBLT_ROP;
    if (flags & ~kKnown) unsupported("IDirectDrawSurface::Blt", "these flags");
    // The gdi mutex is always taken before the desktop mutex, here and in every other method that
    // takes both.
    std::lock_guard lock(gdi::mutex());
    std::lock_guard dlock(desktop::mutex());
    const gdi::Surface dst = view();
    const RECT dr = dst_rect ? *dst_rect : RECT{0, 0, dst.width, dst.height};
    if (flags & DDBLT_COLORFILL) {
      if (!fx) return DDERR_INVALIDPARAMS;
      RECT area;
      // The fill is clipped to the surface. dwFillColor goes to gdi::fill unchanged, so it is a
      // pixel value in the destination's format.
      if (gdi::intersect(dr, RECT{0, 0, dst.width, dst.height}, &area)) {
        gdi::fill(dst, area, fx->dwFillColor);
        changed(area);
      }
      return DD_OK;
    }
    if ((flags & DDBLT_ROP) && (!fx || fx->dwROP != SRCCOPY)) unsupported("IDirectDrawSurface::Blt", "this ROP");
    // Only surfaces created in this file pass the cast. A null or foreign source gives
    // DDERR_INVALIDPARAMS.
    auto* s = dynamic_cast<Surface*>(src);
    if (!s) return DDERR_INVALIDPARAMS;
    const gdi::Surface sv = raw_source(s->view(), dst);
    const RECT sr = src_rect ? *src_rect : RECT{0, 0, sv.width, sv.height};
    const uint32_t* key = nullptr;
    uint32_t key_value = 0;
    // An override key in fx is checked first, so it wins over the surface's own key when both
    // flags are set.
    if (flags & DDBLT_KEYSRCOVERRIDE) {
      if (!fx) return DDERR_INVALIDPARAMS;
      key_value = fx->ddckSrcColorkey.dwColorSpaceLowValue;
      key = &key_value;
    } else if (flags & DDBLT_KEYSRC) {
      if (!s->has_key_) return DDERR_NOCOLORKEY;
      key_value = s->key_;
      key = &key_value;
    }
    gdi::blit(dst, dr, sv, sr, RECT{0, 0, dst.width, dst.height}, SRCCOPY, key);
    RECT area;
    // Only the part of the destination rectangle that lies on the surface is reported, and changed
    // ignores non-primary surfaces.
    if (gdi::intersect(dr, RECT{0, 0, dst.width, dst.height}, &area)) changed(area);
    return DD_OK;
  }

  // Copies the source rectangle unscaled to (x, y). Unlike Blt, an empty or inverted source
  // rectangle is rejected.
  HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE src, LPRECT src_rect, DWORD flags) override {
    if (flags & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) unsupported("IDirectDrawSurface::BltFast", "these flags");
    auto* s = dynamic_cast<Surface*>(src);
    if (!s) return DDERR_INVALIDPARAMS;
    std::lock_guard lock(gdi::mutex());
    std::lock_guard dlock(desktop::mutex());
    const gdi::Surface dst = view();
    const gdi::Surface sv = raw_source(s->view(), dst);
    const RECT sr = src_rect ? *src_rect : RECT{0, 0, sv.width, sv.height};
    const int w = sr.right - sr.left, h = sr.bottom - sr.top;
    if (w <= 0 || h <= 0) return DDERR_INVALIDRECT;
    // The unsigned coordinates are reinterpreted as signed. For example, 0xFFFFFFF6 becomes -10,
    // and the blit then clips at the left edge.
    const int dx = static_cast<int>(static_cast<LONG>(x)), dy = static_cast<int>(static_cast<LONG>(y));
    const RECT dr{dx, dy, dx + w, dy + h};
    // The key is read unconditionally but passed to blit only when DDBLTFAST_SRCCOLORKEY is set.
    uint32_t key_value = s->key_;
    const uint32_t* key = nullptr;
    if (flags & DDBLTFAST_SRCCOLORKEY) {
      if (!s->has_key_) return DDERR_NOCOLORKEY;
      key = &key_value;
    }
    gdi::blit(dst, dr, sv, sr, RECT{0, 0, dst.width, dst.height}, SRCCOPY, key);
    RECT area;
    if (gdi::intersect(dr, RECT{0, 0, dst.width, dst.height}, &area)) changed(area);
    return DD_OK;
  }

  HRESULT Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override {
    if (target) unsupported("IDirectDrawSurface::Flip", "a target surface");
    if (flags & ~DDFLIP_WAIT) unsupported("IDirectDrawSurface::Flip", "these flags");
    // Only a primary created with back buffers can flip. A back buffer or a plain surface gets
    // DDERR_NOTFLIPPABLE.
    if (kind_ != Kind::Primary || chain_.empty()) return DDERR_NOTFLIPPABLE;
    std::lock_guard lock(gdi::mutex());
    std::lock_guard dlock(desktop::mutex());
    const gdi::Surface screen = gdi::desktop_surface();
    // The screen's current contents go to the last buffer of the chain.
    Surface* first = chain_.front();
    gdi::Bitmap* last = chain_.back()->bitmap_;
    // Receives a copy of the screen as it is before the flip. It later becomes the last buffer's
    // storage.
    ZeroedPixels shown(last->storage.size());
    const gdi::Surface last_view = last->view();
    // Borrows the last buffer's geometry but points at the new buffer. It takes the screen's
    // colours so 8-bit pixels copy without conversion.
    gdi::Surface shown_view = last_view;
    shown_view.top = shown.data();
    shown_view.colours = screen.colours;
    gdi::blit(shown_view, RECT{0, 0, last->width, last->height}, screen, RECT{0, 0, last->width, last->height},
              RECT{0, 0, last->width, last->height}, SRCCOPY);
    const gdi::Surface front = raw_source(first->view(), screen);
    // Back buffers keep the desktop size from when the chain was created. A later SetDisplayMode
    // can make the sizes differ, so only the common area is copied.
    const RECT all{0, 0, std::min(front.width, screen.width), std::min(front.height, screen.height)};
    gdi::blit(screen, all, front, all, all, SRCCOPY);
    desktop::mark_dirty(RECT{0, 0, screen.width, screen.height});
    // Worked example with buffers A and B over screen S. After A is shown, the swap gives A B's
    // pixels and B A's. Then B takes S, and A's old pixels, now on screen, are dropped with the
    // buffer.
    for (size_t i = 0; i + 1 < chain_.size(); ++i) {
      chain_[i]->bitmap_->storage.swap(chain_[i + 1]->bitmap_->storage);
      // bits caches storage.data(). Swapping the vectors moves their buffers, so both bitmaps must
      // be pointed again.
      chain_[i]->bitmap_->bits = chain_[i]->bitmap_->storage.data();
      chain_[i + 1]->bitmap_->bits = chain_[i + 1]->bitmap_->storage.data();
    }
    last->storage.swap(shown);
    last->bits = last->storage.data();
    return DD_OK;
  }

  // A primary yields its first back buffer, and a back buffer yields the next one. The last back
  // buffer has no next_ and gives DDERR_NOTFOUND. Both accepted cap values behave alike, and the
  // caller gets its own reference.
  HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* out) override {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (caps->dwCaps != DDSCAPS_BACKBUFFER && caps->dwCaps != DDSCAPS_FLIP)
      unsupported("GetAttachedSurface", "these caps");
    Surface* next = nullptr;
    if (kind_ == Kind::Primary && !chain_.empty()) next = chain_.front();
    if (kind_ == Kind::Back && next_) next = next_;
    if (!next) return DDERR_NOTFOUND;
    next->AddRef();
    *out = next;
    return DD_OK;
  }

  HRESULT GetBltStatus(DWORD flags) override {
    // Every blit finishes inside Blt or BltFast, so both queries report completion.
    if (flags != DDGBS_CANBLT && flags != DDGBS_ISBLTDONE) return DDERR_INVALIDPARAMS;
    return DD_OK;
  }

  HRESULT GetCaps(LPDDSCAPS caps) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    caps->dwCaps = caps_;
    return DD_OK;
  }

  HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) override {
    if (flags != DDCKEY_SRCBLT || !key) unsupported("GetColorKey", "a key other than DDCKEY_SRCBLT");
    if (!has_key_) return DDERR_NOCOLORKEY;
    // A single key is reported as a range whose low and high ends are equal.
    key->dwColorSpaceLowValue = key->dwColorSpaceHighValue = key_;
    return DD_OK;
  }

  // Only one DC may be out at a time. A memory surface refreshes its colour table before its
  // bitmap is selected, so an 8-bit DC sees the current palette.
  HRESULT GetDC(HDC* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    std::lock_guard lock(gdi::mutex());
    if (dc_) return DDERR_DCALREADYCREATED;
    if (kind_ == Kind::Primary) {
      dc_ = gdi::create_screen_dc();
    } else {
      refresh_colours();
      dc_ = CreateCompatibleDC(nullptr);
      if (dc_) SelectObject(dc_, handle_);
    }
    if (!dc_) return DDERR_CANTCREATEDC;
    *out = dc_;
    return DD_OK;
  }

  HRESULT GetFlipStatus(DWORD flags) override {
    // Flip completes synchronously, so the surface is always ready to flip again.
    if (flags != DDGFS_CANFLIP && flags != DDGFS_ISFLIPDONE) return DDERR_INVALIDPARAMS;
    return DD_OK;
  }

  HRESULT GetPalette(LPDIRECTDRAWPALETTE* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = palette_;
    if (!palette_) return DDERR_NOPALETTEATTACHED;
    palette_->AddRef();
    return DD_OK;
  }

  HRESULT GetPixelFormat(LPDDPIXELFORMAT pf) override {
    if (!pf) return DDERR_INVALIDPARAMS;
    // view() on a primary reads the desktop, which needs the desktop mutex.
    std::lock_guard dlock(desktop::mutex());
    fill_format(view().bpp, pf);
    return DD_OK;
  }

  HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    std::lock_guard dlock(desktop::mutex());
    describe(desc, nullptr);
    // Reuses describe, then removes the pixel pointer, so only Lock hands out pixel memory.
    desc->lpSurface = nullptr;
    desc->dwFlags &= ~static_cast<DWORD>(DDSD_LPSURFACE);
    return DD_OK;
  }

  HRESULT IsLost() override { return DD_OK; }

  HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override {
    if (event) unsupported("IDirectDrawSurface::Lock", "an event");
    if (flags & ~(DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_WRITEONLY | DDLOCK_NOSYSLOCK))
      unsupported("IDirectDrawSurface::Lock", "these flags");
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    std::lock_guard lock(gdi::mutex());
    std::lock_guard dlock(desktop::mutex());
    const gdi::Surface v = view();
    // The rectangle must be non-empty and inside the surface. On a 640x480 surface, right = 641 or
    // left = right is rejected.
    if (rect && (rect->left < 0 || rect->top < 0 || rect->right > v.width || rect->bottom > v.height ||
                 rect->left >= rect->right || rect->top >= rect->bottom))
      return DDERR_INVALIDRECT;
    describe(desc, rect);
    const RECT locked = rect ? *rect : RECT{0, 0, v.width, v.height};
    // Locks may nest. The dirty area grows with each rectangle locked while any lock is
    // outstanding, merged with gdi::unite.
    lock_rect_ = locks_ == 0 ? locked : gdi::unite(lock_rect_, locked);
    // A single writable lock in a nest is enough for the final Unlock to mark the area changed.
    if (!(flags & DDLOCK_READONLY)) written_ = true;
    ++locks_;
    return DD_OK;
  }

  HRESULT ReleaseDC(HDC dc) override {
    std::lock_guard lock(gdi::mutex());
    // Only the DC that GetDC handed out is accepted, so a second ReleaseDC fails.
    if (!dc_ || dc != dc_) return DDERR_INVALIDPARAMS;
    if (kind_ == Kind::Primary) {
      ::ReleaseDC(nullptr, dc_);
    } else {
      DeleteDC(dc_);
    }
    dc_ = nullptr;
    return DD_OK;
  }

  HRESULT Restore() override { return DD_OK; }

  HRESULT SetClipper(LPDIRECTDRAWCLIPPER) override { unsupported("SetClipper", "clippers"); }

  HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override {
    if (flags != DDCKEY_SRCBLT) unsupported("SetColorKey", "a key other than DDCKEY_SRCBLT");
    // A null key removes the surface's colour key.
    has_key_ = key != nullptr;
    if (key) {
      // A single colour is given either as low equal to high or as high 0. For example, low 5 with
      // high 0 sets key 5.
      if (key->dwColorSpaceHighValue != key->dwColorSpaceLowValue && key->dwColorSpaceHighValue != 0)
        unsupported("SetColorKey", "a colour range");
      key_ = key->dwColorSpaceLowValue;
    }
    return DD_OK;
  }

  HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override {
    auto* p = dynamic_cast<Palette*>(palette);
    if (palette && !p) return DDERR_INVALIDPARAMS;
    std::lock_guard lock(gdi::mutex());
    // The new palette gains its reference before the old one loses its own, so setting the same
    // palette again cannot delete it in between.
    if (p) p->AddRef();
    if (palette_) {
      // Clearing the flag stops a detached palette's SetEntries from changing the desktop.
      palette_->on_primary_ = false;
      palette_->Release();
    }
    palette_ = p;
    if (p && kind_ == Kind::Primary) {
      p->on_primary_ = true;
      // The desktop mutex nests inside the gdi mutex, the same order used elsewhere.
      std::lock_guard dlock(desktop::mutex());
      p->realize();
    }
    // A memory surface of 8 bits copies the new palette into its bitmap. A null palette falls back
    // to the desktop's colours.
    refresh_colours();
    return DD_OK;
  }

  HRESULT Unlock(LPVOID) override {
    std::lock_guard lock(gdi::mutex());
    if (locks_ == 0) return DDERR_NOTLOCKED;
    // The dirty area is reported once, when the outermost lock ends and some lock allowed writing.
    // The pointer argument is not consulted.
    if (--locks_ == 0 && written_) {
      std::lock_guard dlock(desktop::mutex());
      changed(lock_rect_);
      written_ = false;
    }
    return DD_OK;
  }

  // ---- ours ----
  Kind kind_;
  // These caps are reported by GetCaps and describe, whatever caps the caller asked for.
  DWORD caps_;
  std::vector<Surface*> chain_;  // primary: its back buffers, in flip order (held)
  Surface* next_ = nullptr;      // back buffer: the next one in the chain

 private:
  friend ComObject;  // the last Release deletes
  // Drops the references held on back buffers and the palette. The DC is released before the gdi
  // mutex is taken below, because ReleaseDC takes that mutex itself.
  ~Surface() {
    for (Surface* s : chain_) s->Release();
    if (palette_) palette_->Release();
    if (dc_) ReleaseDC(dc_);
    if (bitmap_) {
      std::lock_guard lock(gdi::mutex());
      bitmap_->pinned = false;
      DeleteObject(handle_);
    }
  }

  // Pixels: the desktop for the primary (hold desktop::mutex()).
  gdi::Surface view() {
    if (kind_ == Kind::Primary) return gdi::desktop_surface();
    // Refreshed on every view, so 8-bit pixels are read through the current palette.
    refresh_colours();
    return bitmap_->view();
  }

  // Only 8-bit memory bitmaps carry a colour table. An attached palette wins over the desktop's
  // palette.
  void refresh_colours() {
    if (!bitmap_ || bitmap_->bpp != 8) return;
    if (palette_) {
      palette_->colours(bitmap_->colours);
    } else {
      std::lock_guard dlock(desktop::mutex());
      const desktop::Framebuffer fb = desktop::framebuffer();
      if (fb.palette) std::copy_n(fb.palette, 256, bitmap_->colours);
    }
  }

  // Memory surfaces need no notice; only the primary's writes mark desktop areas dirty.
  void changed(const RECT& r) {
    if (kind_ == Kind::Primary) desktop::mark_dirty(r);
  }

  void describe(LPDDSURFACEDESC desc, const RECT* rect) {
    const gdi::Surface v = view();
    // The caller's dwSize survives the reset of the structure.
    const DWORD size = desc->dwSize;
    *desc = DDSURFACEDESC{};
    desc->dwSize = size;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
    desc->dwWidth = static_cast<DWORD>(v.width);
    desc->dwHeight = static_cast<DWORD>(v.height);
    desc->lPitch = static_cast<LONG>(v.stride);
    uint8_t* p = v.top;
    // Offsets the pointer to the rectangle's top-left pixel. For example, top 2 and left 10 on a
    // 640-wide 32-bit surface with stride 2560 give 2 * 2560 + 10 * 4 = 5160 bytes.
    if (rect) p += rect->top * v.stride + rect->left * (v.bpp / 8);
    desc->lpSurface = p;
    // Only a primary that owns back buffers reports their count.
    if (kind_ == Kind::Primary && !chain_.empty()) {
      desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
      desc->dwBackBufferCount = static_cast<DWORD>(chain_.size());
    }
    fill_format(v.bpp, &desc->ddpfPixelFormat);
    desc->ddsCaps.dwCaps = caps_;
  }

  // Belongs to the GDI object behind handle_. It is null for the primary.
  gdi::Bitmap* bitmap_ = nullptr;
  HBITMAP handle_ = nullptr;
  HDC dc_ = nullptr;
  Palette* palette_ = nullptr;
  bool has_key_ = false;
  // Meaningful only while has_key_ is true.
  uint32_t key_ = 0;
  // Depth of nested Locks. lock_rect_ accumulates their rectangles until it falls back to 0.
  int locks_ = 0;
  bool written_ = false;
  RECT lock_rect_{0, 0, 0, 0};
};

// Held in a function-local static, so every DirectDraw object shares one saved mode. saved marks
// that the mode before the first switch is stored.
struct SavedMode {
  bool saved = false;
  int width = 0, height = 0, bpp = 0;
};
SavedMode& saved_mode() {
  static SavedMode m;
  return m;
}

class DirectDraw final : public compat::ComObject<DirectDraw, IDirectDraw, IDirectDraw2> {
 public:
  // ---- IUnknown (both interfaces) ----
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    // IDirectDraw2 gets its own interface pointer. Every other accepted IID gets the IDirectDraw
    // one.
    if (riid == IID_IDirectDraw2) {
      AddRef();
      *out = static_cast<IDirectDraw2*>(this);
      return DD_OK;
    }
    if (riid == IID_IDirectDraw || riid == IID_IUnknown) {
      AddRef();
      *out = static_cast<IDirectDraw*>(this);
      return DD_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  // ---- IDirectDraw and IDirectDraw2 ----
  HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* out, IUnknown* outer) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // DDPCAPS_8BIT is required. ALLOW256 and INITIALIZE are accepted but change nothing, since
    // every palette has 256 entries.
    if (!(flags & DDPCAPS_8BIT) || (flags & ~(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_INITIALIZE)))
      unsupported("CreatePalette", "a palette other than 8-bit");
    *out = new Palette(entries);
    return DD_OK;
  }

  HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* out, IUnknown* outer) override {
    if (!desc || !out || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // level_ stays 0 until SetCooperativeLevel succeeds, so no surface exists before that call.
    if (!level_) return DDERR_NOCOOPERATIVELEVELSET;
    if (!(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    if (desc->dwFlags & ~(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT))
      unsupported("CreateSurface", "these description flags");
    const DWORD caps = desc->ddsCaps.dwCaps;
    constexpr DWORD kMemory = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    std::lock_guard lock(gdi::mutex());
    std::lock_guard dlock(desktop::mutex());
    const desktop::Framebuffer fb = desktop::framebuffer();
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      if (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | kMemory))
        unsupported("CreateSurface", "these primary caps");
      if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
      const bool chain = (caps & DDSCAPS_FLIP) != 0;
      DWORD backs = (desc->dwFlags & DDSD_BACKBUFFERCOUNT) ? desc->dwBackBufferCount : 0;
      // A flip chain needs FLIP, COMPLEX, a back buffer count above 0 and exclusive mode. FLIP
      // without a count, or a count without FLIP, is rejected.
      if (chain != (backs > 0) || (chain && (!(caps & DDSCAPS_COMPLEX) || !(level_ & DDSCL_EXCLUSIVE))))
        return DDERR_INVALIDCAPS;
      if (backs > 3) return DDERR_INVALIDPARAMS;
      auto* primary = new Surface(Surface::Kind::Primary,
                                  DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER |
                                      DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)));
      for (DWORD i = 0; i < backs; ++i) {
        auto* back = new Surface(Surface::Kind::Back, DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY |
                                                          DDSCAPS_LOCALVIDMEM | (i == 0 ? DDSCAPS_BACKBUFFER : 0));
        // Back buffers take the desktop's current size and depth. If one fails, the primary's
        // destructor releases the buffers already in its chain.
        if (!back->allocate(fb.width, fb.height, fb.bpp)) {
          back->Release();
          primary->Release();
          return DDERR_OUTOFMEMORY;
        }
        // For example, with a count of 2 the chain becomes A then B, and A.next_ = B lets
        // GetAttachedSurface walk it.
        if (!primary->chain_.empty()) primary->chain_.back()->next_ = back;
        primary->chain_.push_back(back);
      }
      primary_ = primary;
      primary->AddRef();  // held by this object until it is released
      surfaces_.push_back(primary);
      *out = primary;
      return DD_OK;
    }
    if (!(caps & DDSCAPS_OFFSCREENPLAIN) || (caps & ~(DDSCAPS_OFFSCREENPLAIN | kMemory)))
      unsupported("CreateSurface", "these surface caps");
    // Width and height are both required. The surface otherwise defaults to the desktop's depth.
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    int bpp = fb.bpp;
    if (desc->dwFlags & DDSD_PIXELFORMAT) {
      const DDPIXELFORMAT& pf = desc->ddpfPixelFormat;
      bpp = static_cast<int>(pf.dwRGBBitCount);
      // 16 bits must be 5-5-5, with a red mask of 0x7C00. Depths other than 8, 16 and 32 are
      // refused.
      if (!(pf.dwFlags & DDPF_RGB) || (bpp == 16 && pf.dwRBitMask != 0x7C00) || (bpp != 8 && bpp != 16 && bpp != 32))
        return DDERR_INVALIDPIXELFORMAT;
    }
    auto* s = new Surface(Surface::Kind::Plain,
                          DDSCAPS_OFFSCREENPLAIN |
                              ((caps & DDSCAPS_SYSTEMMEMORY) ? DDSCAPS_SYSTEMMEMORY
                                                             : DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM));
    if (!s->allocate(static_cast<int>(desc->dwWidth), static_cast<int>(desc->dwHeight), bpp)) {
      s->Release();
      // A zero dimension is reported as a bad parameter. Any other allocation failure is reported
      // as lack of memory.
      return desc->dwWidth == 0 || desc->dwHeight == 0 ? DDERR_INVALIDPARAMS : DDERR_OUTOFMEMORY;
    }
    // The extra reference belongs to surfaces_ and is dropped in the destructor.
    s->AddRef();
    surfaces_.push_back(s);
    *out = s;
    return DD_OK;
  }

  HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC filter, LPVOID context,
                           LPDDENUMMODESCALLBACK callback) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (flags & ~DDEDM_REFRESHRATES) unsupported("EnumDisplayModes", "these flags");
    // Depth is the outer loop, so the modes run from 8-bit 640x480 to 32-bit 1280x1024: 18 modes
    // before filtering.
    for (const int bpp : kDepths) {
      for (const Mode& m : kSizes) {
        if (filter) {
          if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != static_cast<DWORD>(m.width)) continue;
          if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != static_cast<DWORD>(m.height)) continue;
          if ((filter->dwFlags & DDSD_PIXELFORMAT) &&
              filter->ddpfPixelFormat.dwRGBBitCount != static_cast<DWORD>(bpp))
            continue;
        }
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        d.dwWidth = static_cast<DWORD>(m.width);
        d.dwHeight = static_cast<DWORD>(m.height);
        // An unpadded pitch. For example, 800 pixels at 16 bits gives 1600 bytes.
        d.lPitch = m.width * (bpp / 8);
        d.dwRefreshRate = 60;
        fill_format(bpp, &d.ddpfPixelFormat);
        // A callback that returns DDENUMRET_CANCEL ends the enumeration, which still succeeds.
        if (callback(&d, context) == DDENUMRET_CANCEL) return DD_OK;
      }
    }
    return DD_OK;
  }

  // The primary is already the desktop the GDI draws on, so there is nothing to switch.
  HRESULT FlipToGDISurface() override { return DD_OK; }

  HRESULT GetCaps(LPDDCAPS, LPDDCAPS) override { unsupported("IDirectDraw::GetCaps", "capability queries"); }

  HRESULT GetDisplayMode(LPDDSURFACEDESC desc) override {
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    std::lock_guard dlock(desktop::mutex());
    const desktop::Framebuffer fb = desktop::framebuffer();
    *desc = DDSURFACEDESC{};
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc->dwWidth = static_cast<DWORD>(fb.width);
    desc->dwHeight = static_cast<DWORD>(fb.height);
    // Reports the framebuffer's real pitch, which may differ from the pitch EnumDisplayModes
    // lists.
    desc->lPitch = fb.pitch;
    desc->dwRefreshRate = 60;
    fill_format(fb.bpp, &desc->ddpfPixelFormat);
    return DD_OK;
  }

  HRESULT GetGDISurface(LPDIRECTDRAWSURFACE* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = primary_;
    if (!primary_) return DDERR_NOTFOUND;
    primary_->AddRef();
    return DD_OK;
  }

  HRESULT RestoreDisplayMode() override {
    SavedMode& m = saved_mode();
    if (!m.saved) return DD_OK;
    // Cleared before switching, so a failed restore is not retried. The next SetDisplayMode then
    // records the mode in use at that time.
    m.saved = false;
    return desktop::set_mode(m.width, m.height, m.bpp) ? DD_OK : DDERR_GENERIC;
  }

  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
    constexpr DWORD kIgnored = DDSCL_ALLOWREBOOT | DDSCL_ALLOWMODEX | DDSCL_NOWINDOWCHANGES;
    const DWORD level = flags & ~kIgnored;
    // After the ignored flags are stripped, only NORMAL or EXCLUSIVE|FULLSCREEN is accepted. Other
    // mixes of those three bits give DDERR_INVALIDPARAMS, and any other bit goes to unsupported.
    if (level != DDSCL_NORMAL && level != (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) {
      if (level & ~(DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))
        unsupported("SetCooperativeLevel", "these flags");
      return DDERR_INVALIDPARAMS;
    }
    if ((level & DDSCL_EXCLUSIVE) && !hwnd) return DDERR_INVALIDPARAMS;
    level_ = level;
    hwnd_ = hwnd;
    return DD_OK;
  }

  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) override {
    return SetDisplayMode(width, height, bpp, 0, 0);
  }

  // The refresh rate is not used.
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD, DWORD flags) override {
    if (flags & ~DDSDM_STANDARDVGAMODE) unsupported("SetDisplayMode", "these flags");
    if (!(level_ & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    if (bpp != 8 && bpp != 16 && bpp != 32) return DDERR_INVALIDMODE;
    // Sizes outside the enumerated list pass here if they are within these bounds and
    // desktop::set_mode accepts them.
    if (width < 320 || height < 200 || width > 4096 || height > 4096) return DDERR_INVALIDMODE;
    {
      std::lock_guard dlock(desktop::mutex());
      SavedMode& m = saved_mode();
      // The mode is recorded once, before the first switch, so RestoreDisplayMode returns past any
      // number of switches. It is recorded even if set_mode then fails.
      if (!m.saved) {
        const desktop::Framebuffer fb = desktop::framebuffer();
        m = SavedMode{true, fb.width, fb.height, fb.bpp};
      }
    }
    if (!desktop::set_mode(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp)))
      return DDERR_INVALIDMODE;
    return DD_OK;
  }

  HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override {
    if (event || (flags != DDWAITVB_BLOCKBEGIN && flags != DDWAITVB_BLOCKEND))
      unsupported("WaitForVerticalBlank", "these flags");
    // Returns at once without waiting.
    return DD_OK;
  }

  HRESULT GetAvailableVidMem(LPDDSCAPS caps, LPDWORD total, LPDWORD free) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    if (caps->dwCaps & ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_PRIMARYSURFACE |
                         DDSCAPS_OFFSCREENPLAIN | DDSCAPS_FLIP | DDSCAPS_BACKBUFFER))
      unsupported("GetAvailableVidMem", "these caps");
    // A fixed 16 MiB total with half of it free, unrelated to the surfaces actually allocated.
    constexpr DWORD kTotal = 16u << 20;
    if (total) *total = kTotal;
    if (free) *free = kTotal / 2;
    return DD_OK;
  }

 private:
  friend ComObject;  // the last Release deletes
  ~DirectDraw() {
    // Drops the one reference each surface in surfaces_ holds. A primary's own destructor then
    // releases its back buffers.
    for (Surface* s : surfaces_) s->Release();
  }

  DWORD level_ = 0;
  HWND hwnd_ = nullptr;
  // One of the entries in surfaces_, not a separate reference.
  Surface* primary_ = nullptr;
  std::vector<Surface*> surfaces_;  // created here, each held once
};

}  // namespace
}  // namespace compat::ddraw

HRESULT DirectDrawCreate(GUID* guid, LPDIRECTDRAW* out, IUnknown* outer) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // Only a null GUID, naming the default device, is accepted.
  if (guid) return DDERR_INVALIDDIRECTDRAWGUID;
  *out = static_cast<IDirectDraw*>(new compat::ddraw::DirectDraw());
  return DD_OK;
}
