// DirectDraw on the virtual desktop: modes, surfaces, locks, blits, flips.
#include <gtest/gtest.h>

#include <compat/dsound.h>  // before ddraw.h: the other order of the shared basics
#include <compat/ddraw.h>
#include <compat/detail/desktop.h>
#include <compat/win32.h>

#include <cstring>
#include <vector>

namespace compat::desktop::detail {
// Declared here by hand from the desktop's detail namespace. The tests call it once to empty
// whatever region was already marked, then again after a present, where it must return true and
// give the rectangle that changed. After the 4x4 blit at (100, 50) that rectangle has left 100 and
// bottom 54.
bool take_dirty(RECT* out);
}

namespace {

// Any nonzero handle value to pass to SetCooperativeLevel; the test creates no window for it.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));

// Per-test holder of one DirectDraw object and its second interface. Most calls go through dd; dd1
// serves the first-interface forms, such as the three-argument SetDisplayMode and QueryInterface.
struct Dd {
  IDirectDraw* dd1 = nullptr;
  IDirectDraw2* dd = nullptr;
  Dd() {
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd1, nullptr), DD_OK);
    EXPECT_EQ(dd1->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd)), DD_OK);
  }
  // The desktop goes back to its mode, for the tests after this one.
  ~Dd() {
    dd->RestoreDisplayMode();
    dd->Release();
    dd1->Release();
  }
  // Makes an offscreen surface of w by h pixels, in system memory unless told otherwise, and
  // returns null after a failed expectation. Its pixels take the current mode's format: 16-bit
  // under the default mode, 8-bit after an 8-bit SetDisplayMode.
  IDirectDrawSurface* plain(int w, int h, DWORD memory = DDSCAPS_SYSTEMMEMORY) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
};

// Locks a whole surface for the life of the object and unlocks it on destruction. The tests open
// it in its own block so that the lock has ended before the next blit, flip or DC call on that
// surface.
struct Locked {
  DDSURFACEDESC d{};
  IDirectDrawSurface* s;
  explicit Locked(IDirectDrawSurface* surface) : s(surface) {
    d.dwSize = sizeof d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  }
  ~Locked() { s->Unlock(d.lpSurface); }
  // Row y starts y * lPitch bytes in, then x counts 16-bit pixels. On the 3x2 surface with pitch
  // 8, at16(1, 1) is the pixel at byte 10.
  uint16_t& at16(int x, int y) { return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x]; }
};

// Reads a 16-bit pixel straight from the desktop framebuffer, holding the desktop's mutex. memcpy
// avoids reading through an unaligned pointer. It is only meaningful while the desktop is at 16
// bits per pixel.
uint16_t screen16(int x, int y) {
  std::lock_guard lock(compat::desktop::mutex());
  const auto fb = compat::desktop::framebuffer();
  uint16_t v;
  std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
  return v;
}

}  // namespace

TEST(Ddraw, InterfacesAndModes) {
  Dd dd;
  std::vector<std::vector<int>> modes;
  // The lambda captures nothing, so it converts to the callback pointer. The vector reaches it
  // through the context argument. Each mode is kept as width, height, bit count and red mask.
  dd.dd->EnumDisplayModes(0, nullptr, &modes, [](LPDDSURFACEDESC d, LPVOID ctx) -> HRESULT {
    static_cast<std::vector<std::vector<int>>*>(ctx)->push_back(
        {static_cast<int>(d->dwWidth), static_cast<int>(d->dwHeight),
         static_cast<int>(d->ddpfPixelFormat.dwRGBBitCount), static_cast<int>(d->ddpfPixelFormat.dwRBitMask)});
    return DDENUMRET_OK;
  });
  // A red mask of 0x7C00 marks the 16-bit modes as 5-5-5; the 8-bit mode has no masks.
  for (const std::vector<int>& want : {std::vector<int>{640, 480, 16, 0x7C00}, {800, 600, 16, 0x7C00},
                                      {1024, 768, 8, 0}, {1280, 1024, 32, 0xFF0000}})
    EXPECT_NE(std::find(modes.begin(), modes.end(), want), modes.end()) << want[0] << "x" << want[1];
  int seen = 0;
  dd.dd->EnumDisplayModes(0, nullptr, &seen, [](LPDDSURFACEDESC, LPVOID ctx) -> HRESULT {
    // Cancelling on the third call must stop the enumeration, so the count ends at exactly 3.
    return ++*static_cast<int*>(ctx) == 3 ? DDENUMRET_CANCEL : DDENUMRET_OK;
  });
  EXPECT_EQ(seen, 3);
  void* none = nullptr;
  // The DirectDraw object does not hand out a surface interface.
  EXPECT_EQ(dd.dd1->QueryInterface(IID_IDirectDrawSurface, &none), E_NOINTERFACE);
  GUID other{1, 2, 3, {4}};
  IDirectDraw* bad = nullptr;
  // A null GUID selects the default driver, as in the fixture; an unknown GUID is refused.
  EXPECT_EQ(DirectDrawCreate(&other, &bad, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
}

TEST(Ddraw, ModeSwitchChangesTheDesktop) {
  Dd dd;
  // Changing the mode is refused until the exclusive full-screen level is set.
  EXPECT_EQ(dd.dd->SetDisplayMode(800, 600, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(dd.dd->SetCooperativeLevel(kWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  struct Case {
    DWORD w, h, bpp;
  };
  // For each mode, the framebuffer, the GDI screen caps and GetDisplayMode must all agree.
  for (const Case c : {Case{800, 600, 16}, Case{640, 480, 8}, Case{1024, 768, 32}}) {
    ASSERT_EQ(dd.dd->SetDisplayMode(c.w, c.h, c.bpp, 0, 0), DD_OK);
    const auto fb = compat::desktop::framebuffer();
    EXPECT_EQ(fb.width, static_cast<int>(c.w));
    EXPECT_EQ(fb.height, static_cast<int>(c.h));
    EXPECT_EQ(fb.bpp, static_cast<int>(c.bpp));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), static_cast<int>(c.w));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), static_cast<int>(c.bpp));
    ReleaseDC(nullptr, screen);
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(dd.dd->GetDisplayMode(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, c.w);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, c.bpp);
  }
  // 24 bits per pixel is not among the modes offered.
  EXPECT_EQ(dd.dd1->SetDisplayMode(640, 480, 24), DDERR_INVALIDMODE);
  EXPECT_EQ(dd.dd->RestoreDisplayMode(), DD_OK);
  // Restoring returns to the default 1024x768 at 16 bits.
  EXPECT_EQ(compat::desktop::framebuffer().width, 1024);
  EXPECT_EQ(compat::desktop::framebuffer().bpp, 16);
}

TEST(Ddraw, FlipChainPresentsAndSwaps) {
  Dd dd;
  ASSERT_EQ(dd.dd->SetCooperativeLevel(kWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd.dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  // A primary with one back buffer attached, made in one call.
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.dwBackBufferCount = 1;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(dd.dd->CreateSurface(&d, &primary, nullptr), DD_OK);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof pf;
  primary->GetPixelFormat(&pf);
  EXPECT_EQ(pf.dwRBitMask, 0x7C00u);  // the library reads this as 15 bits
  {
    Locked l(back);
    // At 640 pixels of 2 bytes each the rows carry no padding.
    EXPECT_EQ(l.d.lPitch, 640 * 2);
    EXPECT_EQ(l.d.dwWidth, 640u);
    l.at16(5, 7) = 0x1234;
  }
  {
    Locked l(primary);
    l.at16(0, 0) = 0x0042;  // what the screen showed before the flip
  }
  RECT dirty;
  compat::desktop::detail::take_dirty(&dirty);
  // Flipping shows the back buffer and swaps the two. The screen now has 0x1234 at (5, 7), and (0,
  // 0) is 0 because the back buffer never wrote there. The former front, with its 0x0042, becomes
  // the back buffer.
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_TRUE(compat::desktop::detail::take_dirty(&dirty));
  EXPECT_EQ(screen16(5, 7), 0x1234);
  EXPECT_EQ(screen16(0, 0), 0);
  {
    Locked l(back);
    EXPECT_EQ(l.at16(0, 0), 0x0042);
    EXPECT_EQ(l.at16(5, 7), 0);
  }
  // The second flip brings the first front's contents back onto the screen.
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(screen16(0, 0), 0x0042);
  EXPECT_EQ(primary->GetFlipStatus(DDGFS_ISFLIPDONE), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);
  back->Release();
  primary->Release();
}

TEST(Ddraw, BltColourFillStretchAndColourKey) {
  Dd dd;
  ASSERT_EQ(dd.dd->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
  IDirectDrawSurface* a = dd.plain(3, 2);
  IDirectDrawSurface* b = dd.plain(6, 4);
  {
    Locked l(a);
    EXPECT_EQ(l.d.lPitch, 8);  // rows padded to 4 bytes
  }
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0x7C00;
  // The rectangle's right and bottom are exclusive, so only x 1 and 2 of row 0 are filled.
  RECT r{1, 0, 3, 1};
  ASSERT_EQ(a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  {
    Locked l(a);
    EXPECT_EQ(l.at16(0, 0), 0);
    EXPECT_EQ(l.at16(1, 0), 0x7C00);
    EXPECT_EQ(l.at16(2, 0), 0x7C00);
    EXPECT_EQ(l.at16(1, 1), 0);
  }
  fx.dwFillColor = 0x001F;
  ASSERT_EQ(b->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  // Stretch 3x2 onto 6x4, black pixels of the source keyed out.
  DDCOLORKEY key{0, 0};
  ASSERT_EQ(a->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // With both rectangles null, the whole 3x2 source stretches over the whole 6x4 target, so each
  // source pixel covers 2x2. In row 0 the source reads 0, 0x7C00, 0x7C00: x 0 and 1 are keyed out
  // and keep 0x1F, while x 2 to 5 take red. Source row 1 is all black, so target row 3 stays 0x1F.
  ASSERT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  {
    Locked l(b);
    const uint16_t expected_row0[6] = {0x1F, 0x1F, 0x7C00, 0x7C00, 0x7C00, 0x7C00};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(l.at16(x, 0), expected_row0[x]) << x;
    for (int x = 0; x < 6; ++x) EXPECT_EQ(l.at16(x, 3), 0x1F) << x;
  }
  a->Release();
  b->Release();
}

TEST(Ddraw, WindowedPresentationAndSurfaceDc) {
  Dd dd;
  ASSERT_EQ(dd.dd->SetCooperativeLevel(kWindow, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(dd.dd->CreateSurface(&d, &primary, nullptr), DD_OK);
  IDirectDrawSurface* screen = dd.plain(4, 4);
  DDSCAPS caps{};
  screen->GetCaps(&caps);
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_SYSTEMMEMORY);

  HDC dc = nullptr;
  ASSERT_EQ(screen->GetDC(&dc), DD_OK);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{1, 1, 3, 3};
  // In the 5-5-5 format full red is 0x7C00. The fill rectangle is exclusive, so (3, 3) stays
  // black.
  FillRect(dc, &r, red);
  EXPECT_EQ(screen->ReleaseDC(dc), DD_OK);
  DeleteObject(red);
  {
    Locked l(screen);
    EXPECT_EQ(l.at16(1, 1), 0x7C00);
    EXPECT_EQ(l.at16(3, 3), 0);
  }
  RECT dirty;
  compat::desktop::detail::take_dirty(&dirty);
  // Source pixel (1, 1) lands on the screen at (101, 51).
  ASSERT_EQ(primary->BltFast(100, 50, screen, nullptr, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(screen16(101, 51), 0x7C00);
  EXPECT_EQ(screen16(100, 50), 0);
  ASSERT_TRUE(compat::desktop::detail::take_dirty(&dirty));
  EXPECT_EQ(dirty.left, 100);
  EXPECT_EQ(dirty.bottom, 54);
  // Overhanging the screen is clipped, not refused.
  EXPECT_EQ(primary->BltFast(1022, 766, screen, nullptr, DDBLTFAST_WAIT), DD_OK);
  // Only the source's top-left 2x2 fits on the 1024x768 screen, and its pixel (1, 1) reaches the
  // last screen pixel.
  EXPECT_EQ(screen16(1023, 767), 0x7C00);
  screen->Release();
  primary->Release();
}

TEST(Ddraw, EightBitPrimaryPalette) {
  Dd dd;
  ASSERT_EQ(dd.dd->SetCooperativeLevel(kWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd.dd->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  ASSERT_EQ(dd.dd->CreateSurface(&d, &primary, nullptr), DD_OK);
  PALETTEENTRY entries[256] = {};
  entries[9] = PALETTEENTRY{0, 200, 0, 0};
  IDirectDrawPalette* pal = nullptr;
  ASSERT_EQ(dd.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &pal, nullptr), DD_OK);
  ASSERT_EQ(primary->SetPalette(pal), DD_OK);
  // The framebuffer palette holds entries as 0xRRGGBB, so green 200 reads 0x00C800.
  EXPECT_EQ(compat::desktop::framebuffer().palette[9], 0x00C800u);
  PALETTEENTRY blue{0, 0, 255, 0};
  // Changing an entry of the attached palette shows at once in the framebuffer.
  pal->SetEntries(0, 10, 1, &blue);
  EXPECT_EQ(compat::desktop::framebuffer().palette[10], 0x0000FFu);
  HDC dc = nullptr;
  ASSERT_EQ(primary->GetDC(&dc), DD_OK);
  // No entry is exactly (0, 190, 0). The nearest is entry 9, green 200, at a distance of 10,
  // against 190 for the black entries, so index 9 is written.
  SetPixel(dc, 3, 3, RGB(0, 190, 0));
  primary->ReleaseDC(dc);
  {
    Locked l(primary);
    EXPECT_EQ(static_cast<uint8_t*>(l.d.lpSurface)[3 * l.d.lPitch + 3], 9);
  }
  // Blits between 8-bit surfaces copy indices, even where colours repeat.
  IDirectDrawSurface* plain = dd.plain(2, 1);
  PALETTEENTRY ramp[256];
  for (int i = 0; i < 256; ++i) ramp[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  IDirectDrawPalette* grey = nullptr;
  ASSERT_EQ(dd.dd->CreatePalette(DDPCAPS_8BIT, ramp, &grey, nullptr), DD_OK);
  ASSERT_EQ(plain->SetPalette(grey), DD_OK);
  grey->Release();
  {
    Locked l(plain);
    // In the primary's palette, entries 200 and 201 are both black, while the grey ramp makes them
    // distinct. A copy by colour could not keep both indices; a copy of indices does.
    static_cast<uint8_t*>(l.d.lpSurface)[0] = 200;
    static_cast<uint8_t*>(l.d.lpSurface)[1] = 201;
  }
  ASSERT_EQ(primary->BltFast(0, 0, plain, nullptr, DDBLTFAST_WAIT), DD_OK);
  {
    Locked l(primary);
    EXPECT_EQ(static_cast<uint8_t*>(l.d.lpSurface)[0], 200);
    EXPECT_EQ(static_cast<uint8_t*>(l.d.lpSurface)[1], 201);
  }
  plain->Release();
  pal->Release();
  primary->Release();
}
