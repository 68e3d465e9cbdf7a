// The RVF container walk, the GDI and DirectDraw play loops and the sound
// track, headless on the manual clock with the null audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <compat/detail/audio.h>
#include <compat/detail/desktop.h>
#include <compat/mmsystem.h>
#include <compat/testing.h>

#include "rvfenc/rvfenc.h"
#include "testutil.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

namespace {

constexpr int kW = 320, kH = 16;

// A UBB2 picture of kH / 4 bands of four rows, each a fill of its colour.
std::vector<uint8_t> banded_picture(const std::function<uint8_t(int)>& colour_of_band) {
  std::vector<uint8_t> p{0, 7};
  for (int strip = 0; strip < kH / 4; ++strip) {
    const uint8_t colour = colour_of_band(strip);
    p.insert(p.end(), {0xE0, 0x00, 0xFF, colour, 0xE0, 0x00, 0x3F, colour, 0xE0});
    p.push_back(strip + 1 < kH / 4 ? 7 : 1);
  }
  return p;
}

// A UBB2 picture of one colour.
std::vector<uint8_t> flat_picture(uint8_t colour) {
  return banded_picture([colour](int) { return colour; });
}

std::vector<uint8_t> grey_palette() {
  std::vector<uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = static_cast<uint8_t>(std::min(63, 8 * i));
  return rgb;
}

// A clip of `frames` flat frames coloured 1, 2, 3...; with sound, each
// frame carries `sound_bytes` DPCM codes (the delta table in a "DD" chunk).
std::vector<uint8_t> ubb2_clip(int frames, uint32_t sound_bytes = 0) {
  rvfenc::RvfWriter w("UBB2", kW, kH);
  const auto table = rvfenc::dpcm_table();
  for (int i = 0; i < frames; ++i) {
    if (i == 0) {
      const auto pal = grey_palette();
      w.palette(0, 256, pal.data());
      if (sound_bytes) w.delta_table(table);
    }
    if (sound_bytes) w.sound(std::vector<uint8_t>(sound_bytes, static_cast<uint8_t>(i % 2 ? 1 : 255)));
    w.picture(flat_picture(static_cast<uint8_t>(i + 1)));
    w.end_frame();
  }
  return w.finish();
}

struct Paint {
  DWORD time;
  int first_pixel;  // of the shown buffer, -1 without
};
std::vector<Paint> g_paints;
int g_escape_at = -1;  // press Escape at this paint

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    const auto v = vorn::rvf::view();
    g_paints.push_back({timeGetTime(), v.shown ? v.shown[0] : -1});
    if (static_cast<int>(g_paints.size()) == g_escape_at) GL_SetKeybTable(VK_ESCAPE, 0);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void one_ms() { compat::testing::advance_clock_with_timers_ns(1000000); }

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    vorn::rvf::set_wait_step(one_ms);
    GL_SetErrorMode(2);
    GL_SetDebugFlag(0);
    compat::testing::clear_message_boxes();
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "RvfPlayerTest";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "RvfPlayerTest", nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 520, 415, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    GL_SetHwnd(hwnd_);
    UpdateWindow(hwnd_);  // the window's first paint
    vorn::frame::app_active() = 1;
    g_paints.clear();
    g_escape_at = -1;
  }
  void TearDown() override {
    GL_ClrKeybTable(VK_ESCAPE, 0);
    GL_CloseDirectSound();
    DestroyWindow(hwnd_);
    UnregisterClassA("RvfPlayerTest", nullptr);
    GL_SetHwnd(nullptr);
    vorn::rvf::set_wait_step(nullptr);
    compat::testing::use_manual_clock(false);
  }
  std::string clip(const std::vector<uint8_t>& bytes, const std::string& name = "clip.rvf") {
    const std::string path = dir_ / name;
    kvtest::write_file(path, bytes);
    return path;
  }
  // A pixel of the desktop (RGB555), and the top left of a kW x kH picture
  // centred in the 520 x 415 window at (100, 100).
  static uint16_t desktop_pixel(int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(compat::desktop::mutex());
    auto fb = compat::desktop::framebuffer();
    uint16_t v;
    std::memcpy(&v, fb.bits + y * fb.pitch + x * 2, 2);
    return v;
  }
  static constexpr int kX0 = 100 + 520 / 2 - kW / 2, kY0 = 100 + 415 / 2 - kH / 2;
  std::vector<int> painted() const {
    std::vector<int> v;
    for (const Paint& p : g_paints) v.push_back(p.first_pixel);
    return v;
  }
  kvtest::TempDir dir_;
  HWND hwnd_ = nullptr;
};

TEST_F(Player, ContainerWalkPublishesTheChunks) {
  rvfenc::RvfWriter w("UBB2", kW, kH);
  w.chunk("RC", 7, {1, 2, 3, 4, 5});  // data of 5 bytes: the next chunk 8 bytes after its data start
  const auto table = rvfenc::dpcm_table();
  std::vector<uint8_t> sd(600);
  for (int i = 0; i < 256; ++i) sd[2 * i] = static_cast<uint8_t>(table[i]), sd[2 * i + 1] = static_cast<uint8_t>(table[i] >> 8);
  w.sound(sd);  // no "DD": the first 512 bytes are the table
  w.chunk("IX", 0, flat_picture(9));
  w.picture(flat_picture(4));  // the later picture counts
  w.end_frame();
  w.chunk("IV", 0, flat_picture(5));
  w.end_frame();
  auto bytes = w.finish();
  bytes[64 + 3] = 0xA5;  // the length word's high byte is carried along
  const std::string path = clip(bytes);
  uint8_t header[64];
  ASSERT_NE(GL_OpenRvf(header, path.c_str(), 15), nullptr);
  EXPECT_EQ(std::memcmp(header, "UBB2", 4), 0);
  EXPECT_EQ(vorn::frame::video_open(), 1);
  GL_InitRvfScreen();
  ASSERT_GT(GL_load_one_block_ubb(), 0);
  GL_search_blocks();
  auto v = vorn::rvf::view();
  EXPECT_EQ(v.version, 5);
  EXPECT_EQ(v.sound_length, 600u - 512u);
  EXPECT_EQ(v.channels, 1);
  GL_dcpt_one_frame_ubb();
  GL_FlipScreen();  // flips the buffer flag
  EXPECT_EQ(vorn::rvf::view().shown[0], 4);  // the "IV" after the "IX"
  ASSERT_GT(GL_load_one_block_ubb(), 0);
  GL_search_blocks();
  EXPECT_EQ(vorn::rvf::view().sound_length, 0u);
  EXPECT_EQ(GL_load_one_block_ubb(), -1);  // the end of the file
  GL_FreeRvfScreen();
  GL_CloseRvf();
  EXPECT_EQ(vorn::frame::video_open(), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// Broken files stop the clip with a message; GL_PlayRvfGDI returns and the
// host goes on (error mode 2 would end the process through the library's
// fatal path).
TEST_F(Player, BrokenFilesStopTheClipWithAMessage) {
  auto good = ubb2_clip(3);
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    auto b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  auto one_block = [](const std::function<void(rvfenc::RvfWriter&)>& fill) {
    rvfenc::RvfWriter w("UBB2", kW, kH);
    fill(w);
    w.end_frame();
    return w.finish();
  };
  const uint32_t first_block = 64;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* caption;
    const char* text;  // start of the text
  };
  const Case cases[] = {
      {"wrong tag", patched(0, {'U', 'B', 'B', '3'}), "Erreur Rvf", "Version incorrecte"},
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 30), "Erreur Rvf", "Header incorrect"},
      {"largest block 0", patched(28, {0, 0, 0, 0}), "Erreur Rvf", "Header incorrect"},
      {"block longer than the largest", patched(first_block, {0xFF, 0xFF, 0x00, 0x00}), "Erreur Rvf", "Bloc incorrect"},
      {"block length 2", patched(first_block, {2, 0, 0, 0}), "Erreur Rvf", "Bloc incorrect"},
      {"chunk length 0", patched(first_block + 4, {0, 0, 0, 0}), "Search Block Error", "pas de block dans : "},
      {"chunk past the block", patched(first_block + 4, {0, 0, 1, 0}), "Search Block Error", "pas de block dans : "},
      {"unknown tag", one_block([](rvfenc::RvfWriter& w) { w.chunk("AA", 0, {1, 2, 3, 4}); }), "Search Block Error",
       "pas de block dans : "},
      {"palette past its chunk", one_block([](rvfenc::RvfWriter& w) { w.chunk("PL", 0, {0, 10, 1, 2, 3}); }),
       "Erreur Rvf", "Palette incorrecte"},
      {"palette end before its start", one_block([](rvfenc::RvfWriter& w) { w.chunk("PL", 0, {9, 3}); }),
       "Erreur Rvf", "Palette incorrecte"},
      {"short delta table", one_block([](rvfenc::RvfWriter& w) { w.chunk("DD", 0, std::vector<uint8_t>(100)); }),
       "Search Block Error", "pas de block dans : "},
      {"broken picture", one_block([](rvfenc::RvfWriter& w) { w.picture({0, 2, 0x20}); }), "Erreur Rvf",
       "Image incorrecte"},
      {"missing file", {}, "ERREUR OpenFile lecture", "Sur le fichier : "},
  };
  for (const Case& c : cases) {
    compat::testing::clear_message_boxes();
    const std::string path = c.file.empty() ? dir_ / "absent.rvf" : clip(c.file);
    EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 1, 15), 0) << c.what;
    const auto boxes = compat::testing::message_boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].caption, c.caption) << c.what;
    EXPECT_EQ(boxes[0].text.rfind(c.text, 0), 0u) << c.what << ": " << boxes[0].text;
    EXPECT_EQ(vorn::frame::video_open(), 0) << c.what;
  }
  // A short first sound chunk gives no delta table and no sound, and no
  // message.
  compat::testing::clear_message_boxes();
  const std::string path = clip(one_block([](rvfenc::RvfWriter& w) {
    w.sound(std::vector<uint8_t>(300, 1));
    w.picture(flat_picture(1));
  }));
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 1, 15), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

TEST_F(Player, GdiShowsEachFrameOneBehindCentredInTheWindow) {
  const std::string path = clip(ubb2_clip(5));
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 1, 15), 0);
  EXPECT_EQ(painted(), (std::vector<int>{0, 1, 2, 3, 4}));  // the last frame decoded is not shown
  // The last paint put frame 4 (grey 4 * 32 = 128: RGB555 16, 16, 16) centred
  // in the window.
  EXPECT_EQ(desktop_pixel(kX0, kY0), (16 << 10) | (16 << 5) | 16);
  EXPECT_EQ(desktop_pixel(kX0 + kW - 1, kY0 + kH - 1), (16 << 10) | (16 << 5) | 16);
}

// The UBB2 format puts the picture's row 0 on the buffer's second row (one
// spare row above, three below): the window shows the picture's first row
// on top and its last at the bottom, never the spare row.
TEST_F(Player, AVersion5PictureIsShownFromItsFirstRowToItsLast) {
  rvfenc::RvfWriter w("UBB2", kW, kH);
  const auto pal = grey_palette();
  for (int i = 0; i < 2; ++i) {
    if (i == 0) w.palette(0, 256, pal.data());
    w.picture(banded_picture([](int band) { return static_cast<uint8_t>(band + 1); }));
    w.end_frame();
  }
  EXPECT_EQ(GL_PlayRvfGDI(clip(w.finish()).c_str(), 1, 15), 0);
  ASSERT_EQ(painted(), (std::vector<int>{0, 1}));
  auto grey = [](int colour) { return static_cast<uint16_t>(((4 * colour) << 10) | ((4 * colour) << 5) | 4 * colour); };
  for (int y = 0; y < kH; ++y) EXPECT_EQ(desktop_pixel(kX0 + 5, kY0 + y), grey(y / 4 + 1)) << "row " << y;
}

// The chunk walk ends at the block's own length: a last chunk whose data
// ends in the block's final 1-3 bytes (a length that is not a multiple of
// 4, no padding after it) is read whole.  RVF6 headers of any size play:
// the decoder's picture is 512 x 408 whatever they say.
TEST_F(Player, ALastChunkEndingInTheBlocksFinalBytesAndAnyRvf6SizePlay) {
  // One frame: a picture chunk of 42 bytes and no padding, a block of 54.
  const std::vector<uint8_t> picture = flat_picture(3);
  ASSERT_EQ(picture.size() % 4, 2u);
  std::vector<uint8_t> block(4 + 8);
  const uint32_t chunk = static_cast<uint32_t>(8 + picture.size());
  for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(chunk >> (8 * i));
  block[8] = 'I', block[9] = 'V';
  block.insert(block.end(), picture.begin(), picture.end());
  const uint32_t length = static_cast<uint32_t>(block.size());
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(length >> (8 * i));
  rvfenc::RvfWriter w("UBB2", kW, kH);
  w.picture(picture);
  w.end_frame();
  std::vector<uint8_t> file = w.finish();
  file.resize(64);
  for (int k = 0; k < 2; ++k) file.insert(file.end(), block.begin(), block.end());
  for (int i = 0; i < 4; ++i) file[28 + i] = static_cast<uint8_t>(length >> (8 * i));
  ASSERT_NE(length % 4, 0u);
  compat::testing::clear_message_boxes();
  EXPECT_EQ(GL_PlayRvfGDI(clip(file).c_str(), 1, 15), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_EQ(painted(), (std::vector<int>{0, 3}));

  rvfenc::Rvf6Encoder enc;
  const auto frame = enc.intra(rvfenc::Picture(RVF6_WIDTH * RVF6_HEIGHT, rvfenc::Rgb{200, 40, 40}));
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{512, 408}, {0, 0}, {-5, 300}, {4000, 9000}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    rvfenc::RvfWriter w6("RVF6", width, height);
    for (int i = 0; i < 2; ++i) {
      w6.picture(frame);
      w6.end_frame();
    }
    g_paints.clear();
    compat::testing::clear_message_boxes();
    EXPECT_EQ(GL_PlayRvfGDI(clip(w6.finish(), "six.rvf").c_str(), 1, 15), 0);
    EXPECT_TRUE(compat::testing::message_boxes().empty());
    EXPECT_EQ(g_paints.size(), 2u);
  }
}

TEST_F(Player, EscapeAndWindowCloseStopTheClipAndItsRepetitions) {
  const std::string path = clip(ubb2_clip(4));
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 3, 15), 0);
  EXPECT_EQ(g_paints.size(), 12u);  // three times four frames
  g_paints.clear();
  g_escape_at = 2;
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 3, 15), 0);
  EXPECT_EQ(g_paints.size(), 2u);
  GL_ClrKeybTable(VK_ESCAPE, 0);
  g_paints.clear();
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);  // before the first frame's pump
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 3, 15), 0);
  EXPECT_EQ(g_paints.size(), 0u);
  EXPECT_EQ(vorn::frame::close_requested(), 1);
}

TEST_F(Player, APaletteChunkAppliesWhenItsFrameIsShown) {
  rvfenc::RvfWriter w("UBB2", kW, kH);
  std::vector<uint8_t> red(3 * 256, 0), blue(3 * 256, 0);
  for (int i = 0; i < 256; ++i) red[3 * i] = 63, blue[3 * i + 2] = 63;
  for (int i = 0; i < 4; ++i) {
    if (i == 0) w.palette(0, 256, red.data());
    if (i == 2) w.palette(1, 4, blue.data());  // entries 1 to 3 only
    w.picture(flat_picture(static_cast<uint8_t>(i + 1)));
    w.end_frame();
  }
  const std::string path = clip(w.finish());
  uint8_t header[64];
  ASSERT_NE(GL_OpenRvf(header, path.c_str(), 15), nullptr);
  GL_InitRvfScreen();
  std::vector<int> red_entry1;
  for (int i = 0; i < 4; ++i) {
    ASSERT_GT(GL_load_one_block_ubb(), 0);
    GL_search_blocks();
    GL_dcpt_one_frame_ubb();
    red_entry1.push_back(vorn::rvf::view().palette[3 * 1]);
    GL_FlipScreen();
  }
  GL_FreeRvfScreen();
  GL_CloseRvf();
  // The chunk's triplets land on entries 1 to 3; the palette buffer takes
  // them at once, the colours (tested through the screen) one frame later.
  EXPECT_EQ(red_entry1, (std::vector<int>{63, 63, 0, 0}));
}

TEST_F(Player, SoundPacesTheClipWithoutDrift) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  vorn::rvf::set_wait_step([] { compat::testing::advance_clock_with_timers_ns(3000000); });
  const int frames = 24;
  const uint32_t bytes = 1470;  // 15 frames a second at 22050 Hz, mono
  const std::string path = clip(ubb2_clip(frames, bytes));
  const DWORD start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 1, 15), 0);
  ASSERT_EQ(g_paints.size(), static_cast<size_t>(frames));
  // Each frame waits for a free half: after the first two, frames come
  // one sound chunk (66.7 ms) apart, never drifting from the sound.
  const double period = 1000.0 * bytes / 22050;
  for (int k = 3; k < frames; ++k) {
    const double expected = g_paints[2].time + (k - 2) * period;
    EXPECT_NEAR(g_paints[k].time, expected, 12.0) << "frame " << k;
  }
  const DWORD total = timeGetTime() - start;
  EXPECT_NEAR(total, frames * period, 3 * period);
  for (size_t k = 0; k < g_paints.size(); ++k) EXPECT_EQ(g_paints[k].first_pixel, static_cast<int>(k));
}

TEST_F(Player, SoundHalvesAndChunkSizes) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  // First chunk 1999 bytes: mono; 2000: stereo.  A later chunk longer than
  // the first fills only its half, the rest of a shorter one is silence.
  for (uint32_t first : {1999u, 2000u}) {
    rvfenc::RvfWriter w("UBB2", kW, kH);
    w.delta_table(rvfenc::dpcm_table());
    w.sound(std::vector<uint8_t>(first, 1));
    w.picture(flat_picture(1));
    w.end_frame();
    w.sound(std::vector<uint8_t>(first + 700, 1));
    w.picture(flat_picture(2));
    w.end_frame();
    w.sound(std::vector<uint8_t>(10, 1));
    w.picture(flat_picture(3));
    w.end_frame();
    const std::string path = clip(w.finish());
    uint8_t header[64];
    ASSERT_NE(GL_OpenRvf(header, path.c_str(), 15), nullptr);
    GL_InitRvfScreen();
    GL_InitRvfSound();
    for (int i = 0; i < 3; ++i) {
      ASSERT_GT(GL_load_one_block_ubb(), 0);
      GL_search_blocks();
      auto* half = static_cast<int16_t*>(GL_LockBufferSound());
      ASSERT_NE(half, nullptr);
      const auto v = vorn::rvf::view();
      EXPECT_EQ(v.channels, first >= 2000 ? 2 : 1);
      EXPECT_EQ(GL_DcptOneBlockSound(half), 0);
      if (i == 2) {
        EXPECT_NE(half[0], 0);
        EXPECT_EQ(half[v.half_size / 2 - 1], 0);  // cleared tail
      }
      GL_UnlockBufferSound();
    }
    GL_FreeRvfScreen();
    GL_StopRvfSound();
    GL_CloseRvfSound();
    GL_CloseRvf();
  }
  // Without a sound chunk the lock is null and the decode -1.
  EXPECT_EQ(GL_LockBufferSound(), nullptr);
  EXPECT_EQ(GL_DcptOneBlockSound(nullptr), -1);
}

// The rate nudge: a late frame lowers the rate by 2000 (only while above
// half the nominal rate), a timely one raises it by 200 up to the nominal.
TEST_F(Player, AdjustFreqStaysBetweenHalfAndTheNominalRate) {
  ASSERT_EQ(GL_InitDirectSound(), 1);
  const std::string path = clip(ubb2_clip(2, 1470));
  uint8_t header[64];
  ASSERT_NE(GL_OpenRvf(header, path.c_str(), 15), nullptr);
  GL_InitRvfScreen();
  GL_InitRvfSound();
  ASSERT_GT(GL_load_one_block_ubb(), 0);
  GL_search_blocks();
  // A half of 2940 bytes is 66 ms of mono 16-bit sound at 22050 Hz.
  GL_AdjustFreqSoundRvf(1000, 1000 + 70);  // late by less than 10 ms: -2000 then +200
  EXPECT_EQ(vorn::rvf::view().current_rate, 22050u - 2000u + 200u);
  for (int i = 0; i < 20; ++i) GL_AdjustFreqSoundRvf(0, 1000);
  EXPECT_GT(vorn::rvf::view().current_rate, 11025u - 2000u);
  EXPECT_LE(vorn::rvf::view().current_rate, 11025u + 2000u);
  for (int i = 0; i < 100; ++i) GL_AdjustFreqSoundRvf(0, 10);
  EXPECT_EQ(vorn::rvf::view().current_rate, 22050u);
  GL_FreeRvfScreen();
  GL_StopRvfSound();
  GL_CloseRvfSound();
  GL_CloseRvf();
}

TEST(Dpcm, StepsWrapAndStereoTakesPairs) {
  int16_t table[256] = {};
  table[1] = 1;
  table[2] = -3;
  const uint8_t mono[] = {1, 1, 2};
  int16_t out[8] = {};
  int16_t pred = 32766;
  vorn::rvf::dcpt_dpcm_mono(mono, out, 3, table, &pred);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
  EXPECT_EQ(out[2], 32765);
  EXPECT_EQ(pred, 32765);
  const uint8_t stereo[] = {1, 2, 1, 2, 1, 2, 1};
  int16_t pair[2] = {0, 0};
  int16_t sout[8];
  std::fill(sout, sout + 8, 99);
  vorn::rvf::dcpt_dpcm_stereo(stereo, sout, 7, table, pair);
  EXPECT_EQ(sout[4], 3);
  EXPECT_EQ(sout[5], -9);
  EXPECT_EQ(sout[6], 99);  // the odd last byte is ignored
  EXPECT_EQ(pair[0], 3);
  EXPECT_EQ(pair[1], -9);
}

// The wait step of the DirectDraw tests: a key or the mouse button is held
// between two times of the manual clock.
struct Hold {
  bool key = false;
  DWORD from = 0, to = 0;
  DWORD quit = 0;  // when the program quits, if ever
};
Hold g_hold;
void one_ms_holding() {
  one_ms();
  const DWORD now = timeGetTime();
  if (g_hold.quit && now == g_hold.quit) PostQuitMessage(3);
  const bool down = now >= g_hold.from && now < g_hold.to;
  if (g_hold.key) down ? (void)GL_SetKeybTable('A', 0) : (void)GL_ClrKeybTable('A', 0);
  else GL_WindowProc(nullptr, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, 0);
}

TEST_F(Player, DirectDrawLoopPacesFramesAndStopsOnAKeyOrAFreshClick) {
  ASSERT_EQ(GL_OpenDdraw(hwnd_, 640, 480, 16, 1), 15);
  GL_GetMessages2();
  g_paints.clear();
  vorn::rvf::set_wait_step(one_ms_holding);
  const std::string path = clip(ubb2_clip(6));
  g_hold = {};
  DWORD start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfDDRAW(path.c_str(), 2, 15, "Démo", 12.5), 0);
  // Two repetitions of a lead-in frame and five shown frames, no sound:
  // 80 ms a shown frame.
  EXPECT_GE(timeGetTime() - start, 2u * 5u * 80u);
  EXPECT_LT(timeGetTime() - start, 2u * 5u * 90u);
  EXPECT_TRUE(g_paints.empty());  // full screen: nothing through WM_PAINT
  // The frame shown last (frame 5 of 6: grey 160) and the caption are on
  // the screen (640 x 480): the picture centred, the caption at (10, 450).
  EXPECT_EQ(desktop_pixel(640 / 2 - kW / 2, 480 / 2 - kH / 2), (20 << 10) | (20 << 5) | 20);
  int white = 0;
  for (int y = 450; y < 466; ++y)
    for (int x = 10; x < 60; ++x) white += desktop_pixel(x, y) == 0x7FFF;
  EXPECT_GT(white, 10);
  // A key pressed at 150 ms stops at once (when it is released).
  g_hold = {true, timeGetTime() + 150, timeGetTime() + 200};
  start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfDDRAW(path.c_str(), 3, 15, "", 12.5), 0);
  EXPECT_LT(timeGetTime() - start, 300u);
  // A key held until long after the program quit: the wait for its
  // release ends with the quit, whose message stays for the host's loop.
  g_hold = {true, timeGetTime() + 150, timeGetTime() + 100000, timeGetTime() + 250};
  start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfDDRAW(path.c_str(), 3, 15, "", 12.5), 0);
  EXPECT_LT(timeGetTime() - start, 300u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  GL_ClrKeybTable('A', 0);
  // A button held when the video starts does not stop it.
  g_hold = {false, 0, timeGetTime() + 10000};
  GL_WindowProc(nullptr, WM_LBUTTONDOWN, 0, 0);
  start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfDDRAW(path.c_str(), 1, 15, "", 12.5), 0);
  EXPECT_GE(timeGetTime() - start, 5u * 80u);
  GL_WindowProc(nullptr, WM_LBUTTONUP, 0, 0);
  GL_CloseDdraw();
  compat::desktop::set_mode(1024, 768, 16);  // the desktop of the other tests
}

}  // namespace
