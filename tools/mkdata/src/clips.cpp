// The video clips: Crvf/<name>fr.rvf for every clip the game plays (RVF6,
// 512 x 408, short, with a DPCM sound track), and two longer demo videos,
// Demos/Kalvenor.rvf (RVF6) and Demos/Planete.rvf (UBB2, 320 x 240).
//
// Each clip is a generated news-bulletin scene: a sky, two layers of hills
// panning at their own speeds, a moving emblem and a caption band, made
// with the project's encoders.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing_art.h"
#include "mkdata/clips.h"
#include "mkdata/mkdata.h"
#include "mkdata/sounds.h"
#include "rvfenc/rvfenc.h"
#include "vorn/gl_codecs.h"

namespace {

constexpr uint32_t kRate = 22050;
constexpr int kFps = 15;
constexpr uint32_t kSoundPerFrame = kRate / kFps;  // 1470 codes: mono

enum class Theme { kCrisis, kEnd, kVictory, kDemo };

struct ClipSpec {
  const char* name;
  Theme theme;
  const char* caption;  // capitals: the block font's letters
};

// Every clip name of the game's clip table (the scripted events' clips and
// the three game-over and the victory clips).
const ClipSpec kClips[] = {
    {"EFS01", Theme::kCrisis, "FLASH SPÉCIAL"},
    {"EFS02", Theme::kCrisis, "FLASH SPÉCIAL"},
    {"EFS03", Theme::kCrisis, "FLASH SPÉCIAL"},
    {"SKE25", Theme::kEnd, "ÉDITION SPÉCIALE"},
    {"SKE26", Theme::kEnd, "ÉDITION SPÉCIALE"},
    {"SKE27", Theme::kEnd, "ÉDITION SPÉCIALE"},
    {"SKE37", Theme::kVictory, "LA PAIX DU MONDE"},
};

struct Colours {
  rvfenc::Rgb sky_top, sky_low, far_hill, near_hill, emblem;
};

Colours colours(Theme t) {
  switch (t) {
    case Theme::kCrisis: return {{90, 60, 40}, {230, 170, 90}, {150, 100, 60}, {110, 70, 40}, {230, 40, 30}};
    case Theme::kEnd: return {{20, 10, 30}, {120, 40, 40}, {60, 30, 40}, {35, 20, 25}, {250, 200, 60}};
    case Theme::kVictory: return {{30, 70, 160}, {170, 210, 250}, {60, 140, 80}, {40, 110, 50}, {250, 220, 80}};
    default: return {{20, 50, 120}, {140, 190, 240}, {80, 120, 150}, {50, 90, 60}, {240, 240, 240}};
  }
}

rvfenc::Rgb mix(rvfenc::Rgb a, rvfenc::Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Hill height (row of its top) at picture column x of a layer panned by
// `offset` pixels.
int hill(int x, double offset, int base, double amp, double f) {
  const double u = x + offset;
  return base - static_cast<int>(amp * (0.6 * std::sin(u * f) + 0.4 * std::sin(u * f * 2.7 + 1.3)));
}

constexpr int kFarSpeed = 2, kNearSpeed = 5;  // pixels a frame
constexpr int kEmblemDx = 6, kEmblemDy = -1;

// The caption band's pixels (true where the text is), drawn once.
std::vector<uint8_t> caption_mask(int w, int h, const char* caption, int scale) {
  art::Canvas c(w, h, 0);
  const int tw = art::Canvas::TextWidth(caption, scale);
  c.Text((w - tw) / 2, (h - 5 * scale) / 2, caption, 1, scale);
  return c.px;
}

rvfenc::Picture rvf6_scene(Theme theme, const std::vector<uint8_t>& mask, int t) {
  constexpr int W = RVF6_WIDTH, H = RVF6_HEIGHT, kBand = 56;
  const Colours c = colours(theme);
  rvfenc::Picture p(W * H);
  const int sun_x = 380 - t / 2, sun_y = 90 + t / 4;
  const int ex = 40 + kEmblemDx * t, ey = 250 + kEmblemDy * t;
  for (int x = 0; x < W; ++x) {
    const int far = hill(x, kFarSpeed * t, 230, 40, 0.013);
    const int near = hill(x, kNearSpeed * t, 300, 35, 0.021);
    for (int y = 0; y < H - kBand; ++y) {
      rvfenc::Rgb px;
      if (y >= near) px = mix(c.near_hill, {0, 0, 0}, std::min(0.5, (y - near) / 300.0));
      else if (y >= far) px = mix(c.far_hill, c.sky_low, 0.25 * (y - far) / 40.0);
      else px = mix(c.sky_top, c.sky_low, y / 230.0);
      const int dx = x - sun_x, dy = y - sun_y;
      if (y < far && dx * dx + dy * dy < 26 * 26) px = {250, 240, 200};
      // The emblem: a disc with a ring.
      const int ux = x - ex, uy = y - ey, d2 = ux * ux + uy * uy;
      if (d2 < 28 * 28) px = d2 > 22 * 22 ? rvfenc::Rgb{250, 250, 250} : c.emblem;
      p[y * W + x] = px;
    }
  }
  for (int y = H - kBand; y < H; ++y)
    for (int x = 0; x < W; ++x)
      p[y * W + x] = mask[(y - (H - kBand)) * W + x] ? rvfenc::Rgb{250, 250, 250} : rvfenc::Rgb{16, 24, 60};
  return p;
}

// The sound: a short motif over a low drone, per theme.
std::vector<int16_t> soundtrack(Theme theme, size_t total) {
  std::vector<int16_t> out(total, 0);
  static const int motifs[4][6] = {{0, 3, 7, 3, 10, 7}, {0, -2, -5, -7, -5, -9}, {0, 4, 7, 12, 7, 16}, {0, 5, 9, 12, 9, 5}};
  const int* m = motifs[static_cast<int>(theme)];
  const double beat = 0.25;
  size_t at = 0;
  for (int i = 0; at < total; ++i) {
    const auto n = mkdata::note(261.63 * std::pow(2.0, m[i % 6] / 12.0), beat, kRate, 0.3, true);
    for (size_t k = 0; k < n.size() && at + k < total; ++k) out[at + k] = n[k];
    at += n.size();
  }
  for (size_t k = 0; k < total; ++k) {
    const double drone = 2500 * std::sin(2 * 3.14159265358979 * 65.4 * k / kRate);
    out[k] = static_cast<int16_t>(std::clamp(out[k] + drone, -32767.0, 32767.0));
  }
  return out;
}

std::vector<uint8_t> rvf6_clip(Theme theme, const char* caption, int frames, int start = 0) {
  const auto mask = caption_mask(RVF6_WIDTH, 56, caption, 6);
  rvfenc::Rvf6Encoder enc(70);
  rvfenc::RvfWriter w("RVF6", RVF6_WIDTH, RVF6_HEIGHT);
  const auto table = rvfenc::dpcm_table();
  const auto pcm = soundtrack(theme, static_cast<size_t>(frames) * kSoundPerFrame);
  int16_t state[2] = {0, 0};
  const std::vector<std::pair<int, int>> motion{{kFarSpeed, 0}, {kNearSpeed, 0}, {-kEmblemDx, -kEmblemDy}, {1, 0}, {0, -1}};
  for (int t = 0; t < frames; ++t) {
    if (t == 0) w.delta_table(table);
    w.sound(rvfenc::encode_dpcm(pcm.data() + static_cast<size_t>(t) * kSoundPerFrame, kSoundPerFrame, 1, table, state));
    const auto scene = rvf6_scene(theme, mask, start + t);
    w.picture(t % 45 == 0 ? enc.intra(scene) : enc.inter(scene, motion));
    w.end_frame();
  }
  return w.finish();
}

// The UBB2 demo: a world map panning under a title, in the disc's palette.
std::vector<uint8_t> ubb2_demo(int frames) {
  constexpr int W = 320, H = 240;
  rvfenc::RvfWriter w("UBB2", W, H);
  const auto table = rvfenc::dpcm_table();
  const uint32_t per_frame = kRate * 2 / 25;  // 12.5 frames a second: 1764 codes, mono
  const auto pcm = soundtrack(Theme::kDemo, static_cast<size_t>(frames) * per_frame);
  int16_t state[2] = {0, 0};
  std::vector<uint8_t> prev(W * H, 0);
  for (int t = 0; t < frames; ++t) {
    art::Canvas c(W, H, art::kDarkBlue);
    // Land masses: blobs on a grid, panning left.
    for (int y = 40; y < 200; ++y)
      for (int x = 0; x < W; ++x) {
        const double u = (x + 3 * t) * 0.035, v = y * 0.05;
        const double land = std::sin(u) * std::cos(v * 1.3) + 0.5 * std::sin(u * 2.1 + v);
        if (land > 0.35) c.Set(x, y, land > 0.9 ? art::kSand : art::kDarkGreen);
      }
    for (int x = 0; x < W; x += 40) c.Box((x - 3 * t) % W < 0 ? (x - 3 * t) % W + W : (x - 3 * t) % W, 40, 1, 160, art::kGrey);
    c.Box(0, 0, W, 36, art::kBlack);
    c.Label(W / 2, 18, "KALVENOR", art::kYellow, 4);
    c.Box(0, 204, W, 36, art::kBlack);
    c.Label(W / 2, 222, "LE MONDE EN 2010", art::kWhite, 2);
    c.Diamond(60 + 4 * t % 200, 120, 10, 10, art::kRed, art::kWhite);
    if (t == 0) {
      const auto pal = art::Palette();  // blue, green, red, 0
      std::vector<uint8_t> rgb6(768);
      for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) rgb6[3 * i + k] = static_cast<uint8_t>(pal[4 * i + 2 - k] >> 2);
      w.palette(0, 256, rgb6.data());
      w.delta_table(table);
    }
    w.sound(rvfenc::encode_dpcm(pcm.data() + static_cast<size_t>(t) * per_frame, per_frame, 1, table, state));
    w.picture(rvfenc::encode_ubb2(prev.data(), c.px.data(), W, H));
    prev = c.px;
    w.end_frame();
  }
  return w.finish();
}

}  // namespace

std::vector<std::string> mkdata::clip_names() {
  std::vector<std::string> names;
  for (const ClipSpec& s : kClips) names.push_back(s.name);
  return names;
}

std::vector<uint8_t> mkdata::clip_file(const std::string& name) {
  for (size_t i = 0; i < std::size(kClips); ++i)
    if (name == kClips[i].name) return rvf6_clip(kClips[i].theme, kClips[i].caption, 24, 9 * static_cast<int>(i % 3));
  return {};
}

std::vector<uint8_t> mkdata::demo_rvf6() { return rvf6_clip(Theme::kDemo, "KALVENOR", 90); }
std::vector<uint8_t> mkdata::demo_ubb2() { return ubb2_demo(75); }

namespace {

mkdata::Step clips("70-clips", [](const mkdata::Context& c) {
  for (const std::string& name : mkdata::clip_names())
    if (!c.write(c.disc + "/Crvf/" + name + "fr.rvf", mkdata::clip_file(name))) return false;
  if (!c.write(c.disc + "/Demos/Kalvenor.rvf", mkdata::demo_rvf6())) return false;
  return c.write(c.disc + "/Demos/Planete.rvf", mkdata::demo_ubb2());
});

}  // namespace
