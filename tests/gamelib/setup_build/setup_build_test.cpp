// The installer's build of the library: no DirectDraw and no DirectSound
// (their entries do nothing and report success), and its players still
// show a video through the host window, without sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <compat/testing.h>

#include "testutil.h"
#include "vorn/gl.h"
#include "vorn/gl_streaming.h"
#include "vorn/gl_video.h"

namespace {

// put32 stores x little-endian at byte offset at; the vector must already reach at + 4.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// Each chunk has an 8-byte head: a 4-byte size that counts the head, then the 2-byte tag, then 2
// zero bytes left by resize. The data follows, padded to a multiple of 4, so 1470 sound bytes make
// a size of 1478 and take 1480 bytes.
void chunk(std::vector<uint8_t>& block, const char tag[2], const std::vector<uint8_t>& data) {
  const size_t at = block.size();
  block.resize(at + 8);
  put32(block, at, static_cast<uint32_t>(8 + data.size()));
  block[at + 4] = tag[0];
  block[at + 5] = tag[1];
  block.insert(block.end(), data.begin(), data.end());
  while (block.size() % 4) block.push_back(0);
}

// A 320 x 16 UBB2 clip of flat frames coloured 1, 2, 3..., each with a
// DPCM sound chunk.
std::vector<uint8_t> clip(int frames) {
  std::vector<uint8_t> file(64, 0);
  std::copy_n("UBB2", 4, file.begin());
  file[6] = 0x20;
  // Bytes 8 and 9 hold 320 little-endian, and byte 10 holds 16.
  file[8] = 320 & 0xFF;
  file[9] = 320 >> 8;
  file[10] = 16;
  uint32_t largest = 0;
  for (int f = 0; f < frames; ++f) {
    std::vector<uint8_t> block(4, 0);
    // Only the first frame carries a DD chunk.
    if (f == 0) chunk(block, "DD", std::vector<uint8_t>(512, 0));
    chunk(block, "SD", std::vector<uint8_t>(1470, 0));
    std::vector<uint8_t> picture{0, 7};
    for (int strip = 0; strip < 4; ++strip) {
      // Frame f is filled with value f + 1, so frames 0 to 4 paint 1 to 5.
      const auto c = static_cast<uint8_t>(f + 1);
      picture.insert(picture.end(), {0xE0, 0x00, 0xFF, c, 0xE0, 0x00, 0x3F, c, 0xE0});
      picture.push_back(strip < 3 ? 7 : 1);
    }
    chunk(block, "IV", picture);
    put32(block, 0, static_cast<uint32_t>(block.size()));
    largest = std::max<uint32_t>(largest, static_cast<uint32_t>(block.size()));
    file.insert(file.end(), block.begin(), block.end());
  }
  // The header gets the whole file size at offset 12, the last frame index at 16, and the largest
  // block size at 28.
  put32(file, 12, static_cast<uint32_t>(file.size()));
  put32(file, 16, static_cast<uint32_t>(frames - 1));
  put32(file, 28, largest);
  return file;
}

std::vector<int> g_paints;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    const auto v = vorn::rvf::view();
    // A value is recorded only when it differs from the last one, so repeated paints of one frame
    // count once.
    if (v.shown && v.shown[0] && (g_paints.empty() || g_paints.back() != v.shown[0])) g_paints.push_back(v.shown[0]);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST(SetupBuild, DevicesReportSuccessAndDoNothing) {
  EXPECT_EQ(GL_InitDirectSound(), 1);
  EXPECT_EQ(vorn::sound::direct_sound_present(), 0);
  EXPECT_EQ(GL_LockDirectSoundAdr(100, 0, 0), nullptr);
  EXPECT_NE(GL_OpenDdraw(nullptr, 640, 480, 16, 1), 0);
  EXPECT_EQ(GL_LockScreen(1), nullptr);
  EXPECT_EQ(GL_GetScreenHdc(1), nullptr);
  EXPECT_EQ(vorn::ddraw::width(), 0);
  const int parity = vorn::ddraw::flip_parity();
  GL_FlipScreen();
  // Even without DirectDraw, a flip still toggles the parity.
  EXPECT_NE(vorn::ddraw::flip_parity(), parity);
  GL_PlayMusic("nothing.apc", 256, 8, 4);
  EXPECT_EQ(GL_IsMusicFinished(), 1);
  GL_CloseDdraw();
  GL_CloseDirectSound();
}

TEST(SetupBuild, ItsPlayersShowAVideoSilently) {
  compat::testing::use_manual_clock(true);
  const char* b = std::getenv("KV_BINARY_DIR");
  vorn::stream::set_codec_folder(std::string(b ? b : ".") + "/codecs");
  GL_SetErrorMode(2);
  compat::testing::clear_message_boxes();
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "SetupBuildTest";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "SetupBuildTest", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  GL_SetHwnd(hwnd);
  vorn::frame::app_active() = 1;
  kvtest::TempDir dir;
  kvtest::write_file(dir / "clip.rvf", clip(5));
  GL_InitDirectSound();
  // With DirectSound absent, only the pictures can be observed, through the window's paint
  // messages.
  GL_PlayRvfGDI((dir / "clip.rvf").c_str(), 1, 16);
  EXPECT_EQ(g_paints, (std::vector<int>{1, 2, 3, 4, 5}));
  g_paints.clear();
  GL_EnableBreakRvf(1);
  EXPECT_EQ(GL_PlayRvfDDRAW((dir / "clip.rvf").c_str(), 2, 16, "Kalvenor", 1000.0), 0);
  // The call with 2 shows the five frames twice through the same host window.
  EXPECT_EQ(g_paints, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
  // Under error mode 2, an empty message-box list shows that no error was reported during either
  // playback.
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  GL_EnableBreakRvf(0);
  DestroyWindow(hwnd);
  GL_SetHwnd(nullptr);
  vorn::stream::set_codec_folder("");
  compat::testing::use_manual_clock(false);
}

}  // namespace
