// The GDI and DirectDraw headers: documented values that callers and files
// rely on; ddraw.h and dsound.h share their COM basics.
#include <gtest/gtest.h>

#include <compat/ddraw.h>
#include <compat/dsound.h>  // both DirectX headers in one unit, in this order
#include <compat/win32.h>

TEST(GdiHeaders, ValuesAndLayouts) {
  EXPECT_EQ(RGB(1, 2, 3), 0x00030201u);
  EXPECT_EQ(PALETTERGB(0x8C, 0x84, 0x8C), 0x028C848Cu);
  EXPECT_EQ(SRCCOPY, 0x00CC0020u);
  EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
  EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
  EXPECT_EQ(sizeof(RGBQUAD), 4u);
  EXPECT_EQ(sizeof(PALETTEENTRY), 4u);
}

TEST(DdrawHeaders, ResultCodes) {
  EXPECT_EQ(static_cast<uint32_t>(DDERR_SURFACELOST), 0x887601C2u);
  EXPECT_EQ(static_cast<uint32_t>(DDERR_WASSTILLDRAWING), 0x8876021Cu);
  EXPECT_EQ(static_cast<uint32_t>(DDERR_WRONGMODE), 0x8876024Bu);
  EXPECT_EQ(static_cast<uint32_t>(DDERR_NOTINITIALIZED), 0x800401F0u);
  EXPECT_TRUE(FAILED(DDERR_SURFACEBUSY));
  EXPECT_TRUE(SUCCEEDED(DD_OK));
}
