// What the tests of the installer build's media share: a host window on
// the manual clock, the codec libraries of the build and small clips.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <compat/detail/audio.h>
#include <compat/mmsystem.h>
#include <compat/testing.h>

#include "rvfenc/rvfenc.h"
#include "testutil.h"
#include "vorn/gl.h"
#include "vorn/gl_streaming.h"
#include "vorn/gl_video.h"

namespace streamtest {

inline std::string codec_folder() {
  const char* b = std::getenv("KV_BINARY_DIR");
  return std::string(b ? b : ".") + "/codecs";
}

// A UBB2 picture of one colour (a fill of every strip), `h` a multiple of 4.
inline std::vector<uint8_t> flat_picture(uint8_t colour, int h) {
  std::vector<uint8_t> p{0, 7};
  for (int strip = 0; strip < h / 4; ++strip) {
    p.insert(p.end(), {0xE0, 0x00, 0xFF, colour, 0xE0, 0x00, 0x3F, colour, 0xE0});
    p.push_back(strip + 1 < h / 4 ? 7 : 1);
  }
  return p;
}

inline std::vector<uint8_t> grey_palette() {
  std::vector<uint8_t> rgb(768);
  for (int i = 0; i < 256; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = static_cast<uint8_t>(std::min(63, 8 * i));
  return rgb;
}

// A UBB2 clip of `frames` flat frames coloured 1, 2, 3... at width `w`
// (16 rows); with sound, `sound_bytes` DPCM codes a frame.
inline std::vector<uint8_t> ubb2_clip(int frames, int w = 320, uint32_t sound_bytes = 0) {
  rvfenc::RvfWriter wr("UBB2", w, 16);
  std::vector<uint8_t> previous(static_cast<size_t>(w) * 16, 0);
  for (int i = 0; i < frames; ++i) {
    if (i == 0) {
      const auto pal = grey_palette();
      wr.palette(0, 256, pal.data());
      if (sound_bytes) wr.delta_table(rvfenc::dpcm_table());
    }
    if (sound_bytes) wr.sound(std::vector<uint8_t>(sound_bytes, static_cast<uint8_t>(i % 2 ? 1 : 255)));
    const std::vector<uint8_t> current(previous.size(), static_cast<uint8_t>(i + 1));
    wr.picture(rvfenc::encode_ubb2(previous.data(), current.data(), w, 16));
    previous = current;
    wr.end_frame();
  }
  return wr.finish();
}

struct Paint {
  DWORD time;
  int first_pixel;  // of the shown buffer, -1 without
};

// A visible host window that records what each WM_PAINT shows.
class Host : public ::testing::Test {
 protected:
  static std::vector<Paint>& paints() {
    static std::vector<Paint> p;
    return p;
  }
  // Called at every paint, after it was recorded.
  static std::function<void()>& on_paint() {
    static std::function<void()> f;
    return f;
  }
  static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    GL_WindowProc(h, m, w, l);
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      const auto v = vorn::rvf::view();
      paints().push_back({timeGetTime(), v.shown ? v.shown[0] : -1});
      if (on_paint()) on_paint()();
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  }
  static void one_ms() { compat::testing::advance_clock_with_timers_ns(1000000); }

  void SetUp() override {
    compat::testing::use_manual_clock(true);
    vorn::rvf::set_wait_step(one_ms);
    vorn::stream::set_codec_folder(codec_folder());
    GL_SetErrorMode(2);
    compat::testing::clear_message_boxes();
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "StreamingTest";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "StreamingTest", nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 520, 415, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    GL_SetHwnd(hwnd_);
    UpdateWindow(hwnd_);
    vorn::frame::app_active() = 1;
    paints().clear();
    on_paint() = nullptr;
  }
  void TearDown() override {
    on_paint() = nullptr;
    GL_ClrKeybTable(VK_ESCAPE, 0);
    GL_ClrKeybTable('A', 0);
    GL_EnableBreakRvf(0);
    GL_FreeRvf5Codec();
    GL_CloseRvf6();
    GL_CloseDirectSound();
    DestroyWindow(hwnd_);
    UnregisterClassA("StreamingTest", nullptr);
    GL_SetHwnd(nullptr);
    vorn::rvf::set_wait_step(nullptr);
    vorn::stream::set_codec_folder("");
    compat::testing::use_manual_clock(false);
  }
  std::string clip(const std::vector<uint8_t>& bytes, const std::string& name = "clip.rvf") {
    const std::string path = dir_ / name;
    kvtest::write_file(path, bytes);
    return path;
  }
  std::vector<int> painted() const {
    std::vector<int> v;
    for (const Paint& p : paints()) v.push_back(p.first_pixel);
    return v;
  }
  kvtest::TempDir dir_;
  HWND hwnd_ = nullptr;
};

}  // namespace streamtest
