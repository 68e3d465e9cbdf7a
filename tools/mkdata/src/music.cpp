// The five music tracks, Musiques/Music1.apc to Music5.apc: short tunes
// (about five seconds each, 22050 Hz stereo) played on generated notes and
// encoded to APC with the game's own encoder.
#include <cmath>
#include <cstdio>
#include <vector>

#include "mkdata/mkdata.h"
#include "mkdata/sounds.h"
#include "vorn/adpcm.h"

namespace {

constexpr uint32_t kRate = 22050;

// Semitones above A3 (220 Hz); -99 is a rest.  Each tune has its own
// tempo and a bass line a fifth below every other note.
struct Tune {
  double beat;  // seconds per note
  std::vector<int> melody;
};

const Tune kTunes[5] = {
    {0.32, {3, 7, 10, 15, 14, 10, 7, 10, 12, 8, 5, 3, 7, 5, 3, -99}},
    {0.40, {0, 4, 7, 4, 5, 9, 12, 9, 7, 5, 4, 2, 0, -99}},
    {0.28, {10, 12, 14, 15, 17, 15, 14, 12, 10, 9, 7, 9, 10, -99, 10, -99, 7, 10}},
    {0.45, {-2, 3, 5, 7, 5, 3, 2, 3, -99, 7, 10, -99}},
    {0.36, {5, 9, 12, 17, 16, 12, 9, 12, 14, 10, 7, 5, -99, 5}},
};

std::vector<int16_t> render(const Tune& t) {
  std::vector<int16_t> out;  // stereo
  bool bass = false;
  for (int step : t.melody) {
    std::vector<int16_t> lead, low;
    if (step == -99) {
      lead.assign(static_cast<size_t>(t.beat * kRate), 0);
      low = lead;
    } else {
      double f = 220.0 * std::pow(2.0, step / 12.0);
      lead = mkdata::note(f, t.beat, kRate, 0.35, true);
      low = bass ? mkdata::note(f / 1.5 / 2, t.beat, kRate, 0.3, false) : std::vector<int16_t>(lead.size(), 0);
      bass = !bass;
    }
    for (size_t i = 0; i < lead.size(); ++i) {
      out.push_back(static_cast<int16_t>(lead[i] * 0.8 + low[i] * 0.5));  // left: lead
      out.push_back(static_cast<int16_t>(lead[i] * 0.5 + low[i] * 0.8));  // right: bass
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> mkdata::music_track(int index) {
  std::vector<int16_t> pcm = render(kTunes[index]);
  const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  uint32_t size = 0;
  int32_t e = Adpcm_GetAdpcmSize(bytes, &size, 1);
  std::vector<uint8_t> apc(size);
  if (e == 0) e = Adpcm_Encode(pcm.data(), bytes, apc.data(), size, kRate, 1);
  if (e != 0) {
    char text[256];
    Adpcm_GetErrorString(e, text);
    std::fprintf(stderr, "mkdata: Music%d.apc: %s\n", index + 1, text);
    return {};
  }
  return apc;
}

static mkdata::Step music("40-music", [](const mkdata::Context& c) {
  for (int i = 0; i < 5; ++i) {
    std::vector<uint8_t> apc = mkdata::music_track(i);
    if (apc.empty()) return false;
    char name[64];
    std::snprintf(name, sizeof name, "/Musiques/Music%d.apc", i + 1);
    if (!c.write(c.disc + name, apc)) return false;
  }
  return true;
});
