// The video clips: rvf/<name>fr.rvf (the game's coded name "Crvf\<name>fr.rvf",
// "C" being the disc's location code) for every clip of the game's clip
// table (RVF6, 512 x 408, one second, with a DPCM sound track), and two
// longer demo videos, Demos/Kalvenor.rvf (RVF6) and Demos/Planete.rvf
// (UBB2, 320 x 240).
//
// Each clip is a generated news scene of its family (economy, disasters,
// environment, wars, science, chronicle, the ends of the game): a sky, far
// hills, near hills panning, a moving emblem, and the clip's title in a
// band at the bottom.  The moving part of a family is encoded once; each
// clip only codes its own title band into the first frame.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "drawing_art.h"
#include "mkdata/clips.h"
#include "mkdata/mkdata.h"
#include "mkdata/sounds.h"
#include "rvfenc/rvfenc.h"
#include "shell/cinema.h"
#include "vorn/gl_codecs.h"

namespace {

constexpr uint32_t kRate = 22050;
constexpr int kFps = 15;
constexpr uint32_t kSoundPerFrame = kRate / kFps;  // 1470 codes: mono
constexpr int kClipFrames = 15;
constexpr int kQuality = 65;
constexpr int kBand = 56;  // title band rows, a multiple of 8
constexpr int kBandRow = RVF6_HEIGHT - kBand;

enum class Theme { kEconomy, kCrisis, kEnvironment, kWar, kScience, kChronicle, kEnd, kVictory, kDemo };

Theme theme_of(const std::string& name) {
  if (name == "SKE25" || name == "SKE26" || name == "SKE27") return Theme::kEnd;
  if (name == "SKE37") return Theme::kVictory;
  static const std::pair<const char*, Theme> prefixes[] = {{"ECO", Theme::kEconomy}, {"EFS", Theme::kCrisis},
                                                           {"ENV", Theme::kEnvironment}, {"GUE", Theme::kWar},
                                                           {"SCI", Theme::kScience}};
  for (auto [p, t] : prefixes)
    if (name.rfind(p, 0) == 0) return t;
  return Theme::kChronicle;
}

struct Colours {
  rvfenc::Rgb sky_top, sky_low, far_hill, near_hill, emblem;
};

Colours colours(Theme t) {
  switch (t) {
    case Theme::kEconomy: return {{40, 60, 90}, {200, 190, 170}, {110, 110, 120}, {70, 75, 85}, {60, 160, 220}};
    case Theme::kCrisis: return {{90, 60, 40}, {230, 170, 90}, {150, 100, 60}, {110, 70, 40}, {230, 40, 30}};
    case Theme::kEnvironment: return {{50, 90, 110}, {190, 220, 200}, {70, 130, 110}, {40, 95, 70}, {120, 200, 90}};
    case Theme::kWar: return {{40, 30, 30}, {170, 90, 60}, {90, 70, 60}, {55, 45, 40}, {200, 30, 30}};
    case Theme::kScience: return {{10, 20, 50}, {60, 110, 170}, {40, 60, 100}, {25, 40, 70}, {80, 230, 240}};
    case Theme::kChronicle: return {{40, 80, 150}, {220, 200, 160}, {100, 120, 90}, {70, 90, 60}, {240, 240, 240}};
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

constexpr int kNearSpeed = 4;  // pixels a frame
constexpr int kEmblemDx = 6, kEmblemDy = -1;

// A title in the capitals of the block font, accented ones too (CP1252).
std::string Capitals(const std::string& text) {
  std::string caps;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const bool small = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
    caps.push_back(small ? static_cast<char>(b - 32) : ch);
  }
  return caps;
}

// The caption band's pixels (true where the text is), drawn once.
std::vector<uint8_t> caption_mask(int w, int h, const std::string& text, int scale) {
  const std::string caps = Capitals(text);
  while (scale > 1 && art::Canvas::TextWidth(caps, scale) > w - 16) --scale;
  art::Canvas c(w, h, 0);
  const int tw = art::Canvas::TextWidth(caps, scale);
  c.Text((w - tw) / 2, (h - 5 * scale) / 2, caps, 1, scale);
  return c.px;
}

// The letters of a clip's name before its number: its series ("ECO").
std::string series_of(const std::string& name) {
  size_t n = 0;
  while (n < name.size() && std::isalpha(static_cast<unsigned char>(name[n]))) ++n;
  return name.substr(0, n);
}

rvfenc::Rgb band_pixel(uint8_t text) { return text ? rvfenc::Rgb{250, 250, 250} : rvfenc::Rgb{16, 24, 60}; }

rvfenc::Picture rvf6_scene(Theme theme, const std::vector<uint8_t>& mask, int t) {
  constexpr int W = RVF6_WIDTH, H = RVF6_HEIGHT;
  const Colours c = colours(theme);
  rvfenc::Picture p(W * H);
  const int sun_x = 380, sun_y = 90;
  const int ex = 40 + kEmblemDx * t, ey = 250 + kEmblemDy * t;
  for (int x = 0; x < W; ++x) {
    const int far = hill(x, 0, 230, 40, 0.013);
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
    for (int x = 0; x < W; ++x) p[y * W + x] = band_pixel(mask[(y - (H - kBand)) * W + x]);
  return p;
}

// The sound: a short motif over a low drone, per theme.
std::vector<int16_t> soundtrack(Theme theme, size_t total) {
  std::vector<int16_t> out(total, 0);
  static const int motifs[4][6] = {{0, 3, 7, 3, 10, 7}, {0, -2, -5, -7, -5, -9}, {0, 4, 7, 12, 7, 16}, {0, 5, 9, 12, 9, 5}};
  const int* m = motifs[static_cast<int>(theme) % 4];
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

const std::vector<std::pair<int, int>> kMotion{{kNearSpeed, 0}, {-kEmblemDx, -kEmblemDy}, {0, 0}};

constexpr int kDemoRvf6Frames = 60;

// The RVF6 demo's pictures.
std::vector<rvfenc::Picture> rvf6_demo_pictures() {
  const auto mask = caption_mask(RVF6_WIDTH, kBand, "KALVENOR", 6);
  std::vector<rvfenc::Picture> out;
  for (int t = 0; t < kDemoRvf6Frames; ++t) out.push_back(rvf6_scene(Theme::kDemo, mask, t));
  return out;
}

// A whole clip encoded frame by frame (the demo).
std::vector<uint8_t> rvf6_clip(Theme theme, const std::vector<rvfenc::Picture>& pictures) {
  const int frames = static_cast<int>(pictures.size());
  rvfenc::Rvf6Encoder enc(kQuality);
  rvfenc::RvfWriter w("RVF6", RVF6_WIDTH, RVF6_HEIGHT);
  const auto table = rvfenc::dpcm_table();
  const auto pcm = soundtrack(theme, static_cast<size_t>(frames) * kSoundPerFrame);
  int16_t state[2] = {0, 0};
  for (int t = 0; t < frames; ++t) {
    if (t == 0) w.delta_table(table);
    w.sound(rvfenc::encode_dpcm(pcm.data() + static_cast<size_t>(t) * kSoundPerFrame, kSoundPerFrame, 1, table, state));
    const auto& scene = pictures[static_cast<size_t>(t)];
    w.picture(t % 45 == 0 ? enc.intra(scene) : enc.inter(scene, kMotion));
    w.end_frame();
  }
  return w.finish();
}

// A family's clip without its title: the symbols of the first frame's
// blocks above the band, the later frames and the sound.
struct Family {
  std::vector<std::vector<uint8_t>> head;
  std::vector<std::vector<uint8_t>> frames;  // frames[0] is rebuilt per clip
  std::vector<std::vector<uint8_t>> sound;
};

const Family& family(Theme theme) {
  static std::map<Theme, Family> made;
  auto it = made.find(theme);
  if (it != made.end()) return it->second;
  Family f;
  const std::vector<uint8_t> blank(static_cast<size_t>(RVF6_WIDTH) * kBand, 0);
  rvfenc::Rvf6Encoder enc(kQuality);
  enc.set_still_band(kBandRow);
  const auto table = rvfenc::dpcm_table();
  const auto pcm = soundtrack(theme, static_cast<size_t>(kClipFrames) * kSoundPerFrame);
  int16_t state[2] = {0, 0};
  for (int t = 0; t < kClipFrames; ++t) {
    f.sound.push_back(
        rvfenc::encode_dpcm(pcm.data() + static_cast<size_t>(t) * kSoundPerFrame, kSoundPerFrame, 1, table, state));
    const auto scene = rvf6_scene(theme, blank, t);
    if (t == 0) {
      f.head = rvfenc::rvf6_block_symbols(scene, kQuality, 0, kBandRow / 8);
      f.frames.push_back(enc.intra(scene));
    } else {
      f.frames.push_back(enc.inter(scene, kMotion));
    }
  }
  return made.emplace(theme, std::move(f)).first->second;
}

std::vector<uint8_t> game_clip(Theme theme, const std::string& title, int scale) {
  const Family& f = family(theme);
  // The first frame: the family's blocks, then the band with the title.
  const auto mask = caption_mask(RVF6_WIDTH, kBand, title, scale);
  rvfenc::Picture band(static_cast<size_t>(RVF6_WIDTH) * RVF6_HEIGHT);
  for (size_t i = 0; i < mask.size(); ++i) band[kBandRow * RVF6_WIDTH + i] = band_pixel(mask[i]);
  std::vector<std::vector<uint8_t>> blocks = f.head;
  const auto tail = rvfenc::rvf6_block_symbols(band, kQuality, kBandRow / 8, RVF6_HEIGHT / 8);
  blocks.insert(blocks.end(), tail.begin(), tail.end());
  rvfenc::RvfWriter w("RVF6", RVF6_WIDTH, RVF6_HEIGHT);
  for (int t = 0; t < kClipFrames; ++t) {
    if (t == 0) w.delta_table(rvfenc::dpcm_table());
    w.sound(f.sound[t]);
    w.picture(t == 0 ? rvfenc::rvf6_intra_payload(kQuality, blocks) : f.frames[t]);
    w.end_frame();
  }
  return w.finish();
}

constexpr int kUbbWidth = 320, kUbbHeight = 240, kDemoUbbFrames = 50;

// The UBB2 demo's pictures: a world map panning under a title, in the
// disc's palette.
std::vector<std::vector<uint8_t>> ubb2_demo_pictures() {
  constexpr int W = kUbbWidth, H = kUbbHeight;
  std::vector<std::vector<uint8_t>> out;
  for (int t = 0; t < kDemoUbbFrames; ++t) {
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
    out.push_back(std::move(c.px));
  }
  return out;
}

std::vector<uint8_t> ubb2_demo(const std::vector<std::vector<uint8_t>>& pictures) {
  constexpr int W = kUbbWidth, H = kUbbHeight;
  const int frames = static_cast<int>(pictures.size());
  rvfenc::RvfWriter w("UBB2", W, H);
  const auto table = rvfenc::dpcm_table();
  const uint32_t per_frame = kRate * 2 / 25;  // 12.5 frames a second: 1764 codes, mono
  const auto pcm = soundtrack(Theme::kDemo, static_cast<size_t>(frames) * per_frame);
  int16_t state[2] = {0, 0};
  std::vector<uint8_t> prev(W * H, 0);
  for (int t = 0; t < frames; ++t) {
    if (t == 0) {
      const auto pal = art::Palette();  // blue, green, red, 0
      std::vector<uint8_t> rgb6(768);
      for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) rgb6[3 * i + k] = static_cast<uint8_t>(pal[4 * i + 2 - k] >> 2);
      w.palette(0, 256, rgb6.data());
      w.delta_table(table);
    }
    const auto& px = pictures[static_cast<size_t>(t)];
    w.sound(rvfenc::encode_dpcm(pcm.data() + static_cast<size_t>(t) * per_frame, per_frame, 1, table, state));
    w.picture(rvfenc::encode_ubb2(prev.data(), px.data(), W, H));
    prev = px;
    w.end_frame();
  }
  return w.finish();
}

}  // namespace

std::vector<std::string> mkdata::clip_names() {
  std::vector<std::string> names;
  for (const SFli& f : TableDesFli) names.push_back(f.Nom);
  return names;
}

std::vector<uint8_t> mkdata::clip_file(const std::string& name) {
  for (const SFli& f : TableDesFli)
    if (name == f.Nom) return game_clip(theme_of(name), f.Titre ? f.Titre : "", mkdata::clip_title_scale(name));
  return {};
}

int mkdata::clip_title_scale(const std::string& name) {
  // The largest at which every title of the series fits the band's width.
  const std::string series = series_of(name);
  int scale = 4;
  for (const SFli& f : TableDesFli)
    if (f.Titre && series_of(f.Nom) == series)
      while (scale > 1 && art::Canvas::TextWidth(Capitals(f.Titre), scale) > RVF6_WIDTH - 16) --scale;
  return scale;
}

std::vector<uint8_t> mkdata::demo_rvf6() { return rvf6_clip(Theme::kDemo, rvf6_demo_pictures()); }
std::vector<uint8_t> mkdata::demo_ubb2() { return ubb2_demo(ubb2_demo_pictures()); }
std::vector<rvfenc::Picture> mkdata::demo_rvf6_pictures() { return rvf6_demo_pictures(); }
std::vector<std::vector<uint8_t>> mkdata::demo_ubb2_pictures() { return ubb2_demo_pictures(); }

namespace {

mkdata::Step clips("70-clips", [](const mkdata::Context& c) {
  for (const std::string& name : mkdata::clip_names())
    if (!c.write(c.disc + "/rvf/" + name + "fr.rvf", mkdata::clip_file(name))) return false;
  if (!c.write(c.disc + "/Demos/Kalvenor.rvf", mkdata::demo_rvf6())) return false;
  return c.write(c.disc + "/Demos/Planete.rvf", mkdata::demo_ubb2());
});

}  // namespace
