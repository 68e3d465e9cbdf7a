// The sample disc's clips: every frame decodes the same with the library's
// decoders and the literal ones, the pictures move, and a game clip plays
// in a video window like the game's (520 x 415, child of the frame) with
// its sound.  KV_VIDEO_SHOTS=<folder> saves screenshots during the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <compat/detail/audio.h>
#include <compat/detail/host.h>
#include <compat/mmsystem.h>
#include <compat/testing.h>

#include "mkdata/clips.h"
#include "shell/cinema.h"
#include "reference.h"
#include "testutil.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The picture payloads of an RVF file, in order.
std::vector<std::vector<uint8_t>> pictures(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> out;
  size_t at = 64;
  while (at + 4 <= file.size()) {
    const uint32_t length = le32(&file[at]) & 0xFFFFFF;
    if (!length) break;
    size_t c = at + 4;
    while (c + 8 <= at + length) {
      const uint32_t cl = le32(&file[c]);
      if (file[c + 4] == 'I' && (file[c + 5] == 'V' || file[c + 5] == 'X'))
        out.emplace_back(file.begin() + static_cast<long>(c + 8), file.begin() + static_cast<long>(c + cl));
      c += 8 + ((cl - 8 + 3) & ~3u);
    }
    at += length;
  }
  return out;
}

// The titles of one series (the letters before the clip's number) are
// drawn at one size: in the first frame's title band (its bottom 56 rows)
// the letters' foot (below any accent) stands on one row for the series'
// shortest and longest titles.
TEST(SampleClips, TheTitlesOfASeriesHaveOneSize) {
  RVF6_Init_All_15();
  auto hauteur_du_titre = [](const std::string& name) {
    const auto frames = pictures(mkdata::clip_file(name));
    std::vector<uint16_t> ref(RVF6_WIDTH * RVF6_HEIGHT), dst(ref.size());
    EXPECT_EQ(RVF6_Decompression(frames.at(0).data(), static_cast<uint32_t>(frames[0].size()), ref.data(),
                                 dst.data(), nullptr), 0);
    int haut = RVF6_HEIGHT, bas = -1;
    for (int y = RVF6_HEIGHT - 56; y < RVF6_HEIGHT; ++y)
      for (int x = 0; x < RVF6_WIDTH; ++x) {
        const uint16_t c = dst[static_cast<size_t>(y) * RVF6_WIDTH + x];
        if (((c >> 10) & 31) > 24 && ((c >> 5) & 31) > 24 && (c & 31) > 24) haut = std::min(haut, y), bas = std::max(bas, y);
      }
    return haut <= bas ? bas : -1;
  };
  int series = 0;
  for (const char* prefixe : {"ECO", "EFS", "ENV", "GUE", "SCI"}) {
    // The series' shortest and longest titles.
    const SFli *court = nullptr, *long_ = nullptr;
    for (const SFli& f : TableDesFli) {
      if (std::string(f.Nom).rfind(prefixe, 0) != 0 || !f.Titre) continue;
      if (!court || std::strlen(f.Titre) < std::strlen(court->Titre)) court = &f;
      if (!long_ || std::strlen(f.Titre) > std::strlen(long_->Titre)) long_ = &f;
    }
    if (!court || court == long_) continue;
    ++series;
    const int a = hauteur_du_titre(court->Nom), b = hauteur_du_titre(long_->Nom);
    EXPECT_GT(a, 0) << court->Nom;
    EXPECT_EQ(a, b) << prefixe << ": " << court->Nom << " and " << long_->Nom;
  }
  EXPECT_GE(series, 3);
}

TEST(SampleClips, EveryGameClipExistsAndDecodesLikeTheLiteralDecoder) {
  const auto names = mkdata::clip_names();
  for (const char* required : {"EFS01", "SKE25", "SKE26", "SKE27", "SKE37"})
    EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
  const auto file = mkdata::clip_file("SKE37");
  ASSERT_EQ(std::memcmp(file.data(), "RVF6", 4), 0);
  const auto frames = pictures(file);
  ASSERT_EQ(frames.size(), 15u);
  RVF6_Init_All_15();
  std::vector<uint16_t> ref(RVF6_WIDTH * RVF6_HEIGHT), dst(ref.size()), slow_ref(ref.size()), slow(ref.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(RVF6_Decompression(frames[i].data(), static_cast<uint32_t>(frames[i].size()), ref.data(), dst.data(),
                                 nullptr), 0) << i;
    reference::rvf6(frames[i], slow_ref, slow, true);
    ASSERT_EQ(dst, slow) << "frame " << i;
    if (i > 0) {
      EXPECT_NE(dst, ref) << "frame " << i << " does not move";
    }
    std::swap(ref, dst);
    std::swap(slow_ref, slow);
  }
}

// Each frame of the UBB2 demo decodes, with the picture before last in the
// destination as in the player, exactly to the picture it was made from.
TEST(SampleClips, UbbDemoDecodesToItsPicturesLikeTheLiteralDecoder) {
  const auto file = mkdata::demo_ubb2();
  ASSERT_EQ(std::memcmp(file.data(), "UBB2", 4), 0);
  const int w = 320, h = 240;
  const auto frames = pictures(file);
  const auto sources = mkdata::demo_ubb2_pictures();
  ASSERT_GE(frames.size(), 50u);
  ASSERT_EQ(frames.size(), sources.size());
  std::vector<uint8_t> ref(static_cast<size_t>(w) * (h + 4)), dst(ref.size()), slow_ref(ref.size()), slow(ref.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(dcpt_ubb_frame(frames[i].data(), static_cast<uint32_t>(frames[i].size()), ref.data() + w, dst.data() + w,
                             w, h), 0) << i;
    reference::ubb2(frames[i], slow_ref, slow, w);
    ASSERT_EQ(dst, slow) << "frame " << i;
    size_t wrong = 0;
    for (size_t k = 0; k < sources[i].size(); ++k) wrong += dst[w + k] != sources[i][k];
    ASSERT_EQ(wrong, 0u) << "frame " << i;
    std::swap(ref, dst);
    std::swap(slow_ref, slow);
  }
}

// The RVF6 demo is lossy: each decoded frame stays close to its picture,
// on average and in every 8 x 8 block.
TEST(SampleClips, Rvf6DemoDecodesCloseToItsPictures) {
  const auto frames = pictures(mkdata::demo_rvf6());
  const auto sources = mkdata::demo_rvf6_pictures();
  ASSERT_EQ(frames.size(), sources.size());
  RVF6_Init_All_15();
  std::vector<uint16_t> ref(RVF6_WIDTH * RVF6_HEIGHT), dst(ref.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(RVF6_Decompression(frames[i].data(), static_cast<uint32_t>(frames[i].size()), ref.data(), dst.data(),
                                 nullptr), 0) << i;
    double total = 0, worst_block = 0;
    for (int by = 0; by < RVF6_HEIGHT; by += 8)
      for (int bx = 0; bx < RVF6_WIDTH; bx += 8) {
        double block = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) {
            const uint16_t d = dst[static_cast<size_t>(y) * RVF6_WIDTH + x];
            const rvfenc::Rgb s = sources[i][static_cast<size_t>(y) * RVF6_WIDTH + x];
            block += std::abs(((d >> 10) & 31) * 255 / 31 - s.r) + std::abs(((d >> 5) & 31) * 255 / 31 - s.g) +
                     std::abs((d & 31) * 255 / 31 - s.b);
          }
        block /= 3 * 64;
        total += block;
        worst_block = std::max(worst_block, block);
      }
    const double mean = total / (RVF6_WIDTH / 8 * RVF6_HEIGHT / 8);
    EXPECT_LT(mean, 5.0) << "frame " << i;
    EXPECT_LT(worst_block, 24.0) << "frame " << i;
    std::swap(ref, dst);
  }
}

int g_paints = 0;
std::string g_shots;

LRESULT CALLBACK video_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    ++g_paints;
    if (!g_shots.empty() && (g_paints == 4 || g_paints == 12))
      compat::host::save_screenshot(g_shots + "/clip-" + std::to_string(g_paints) + ".png");
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Waits advance the manual clock (4 ms a step, with the sound timer).
void wait_step() { compat::testing::advance_clock_with_timers_ns(4000000); }

TEST(SampleClips, AGameClipPlaysInTheVideoWindowWithItsSound) {
  kvtest::TempDir dir;
  const std::string path = dir / "EFS01fr.rvf";
  kvtest::write_file(path, mkdata::clip_file("EFS01"));
  const char* shots = std::getenv("KV_VIDEO_SHOTS");
  g_shots = shots ? shots : "";
  compat::testing::use_manual_clock(true);
  vorn::rvf::set_wait_step(wait_step);
  compat::testing::clear_message_boxes();
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ClipFrame";
  RegisterClassA(&wc);
  wc.lpfnWndProc = video_proc;
  wc.lpszClassName = "NRRvf";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, "ClipFrame", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                               nullptr, nullptr);
  HWND video = CreateWindowExA(0, "NRRvf", nullptr, WS_CHILD | WS_VISIBLE, (1024 - 504) / 2, (768 - 385) / 2, 520, 415,
                               frame, nullptr, nullptr, nullptr);
  ASSERT_NE(video, nullptr);
  UpdateWindow(frame);
  UpdateWindow(video);
  g_paints = 0;
  GL_SetHwnd(video);
  GL_SetErrorMode(2);
  vorn::frame::app_active() = 1;
  ASSERT_EQ(GL_InitDirectSound(), 1);
  const DWORD start = timeGetTime();
  EXPECT_EQ(GL_PlayRvfGDI(path.c_str(), 1, 15), 0);
  EXPECT_EQ(g_paints, 15);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  // Paced by its sound: 15 frames of 1470 samples at 22050 Hz.
  EXPECT_NEAR(static_cast<double>(timeGetTime() - start), 15 * 1470 * 1000.0 / 22050, 200.0);
  GL_CloseDirectSound();
  GL_SetHwnd(nullptr);
  DestroyWindow(frame);
  UnregisterClassA("NRRvf", nullptr);
  UnregisterClassA("ClipFrame", nullptr);
  vorn::rvf::set_wait_step(nullptr);
  compat::testing::use_manual_clock(false);
}

}  // namespace
