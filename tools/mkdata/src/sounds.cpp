// Sample sounds: a few short WAV files in the wave-out format (22050 Hz,
// 16 bits, stereo) under Sons/, and the tone and WAV functions the music step
// and later sound families share.
#include <cmath>
#include <cstring>

#include "mkdata/mkdata.h"
#include "mkdata/sounds.h"

namespace mkdata {

// Builds a mono tone of seconds*rate samples (truncated, so 0.05 s at 22050 Hz gives 1102), shaped
// by a short attack and an exponential decay.
std::vector<int16_t> note(double freq, double seconds, uint32_t rate, double level, bool partials) {
  const size_t n = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> out(n);
  const double pi2 = 2 * 3.14159265358979323846;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    // The envelope rises linearly over the first 10 ms, then decays to exp(-3), about 5%, at the
    // tone's end.
    double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / seconds);
    double v = std::sin(pi2 * freq * t);
    // The weights 0.6 + 0.25 + 0.15 sum to 1, so the mix never exceeds the plain sine's range of
    // ±32767*level.
    if (partials) v = 0.6 * v + 0.25 * std::sin(pi2 * 2 * freq * t) + 0.15 * std::sin(pi2 * 1.5 * freq * t);
    out[i] = static_cast<int16_t>(std::lround(32767.0 * level * env * v));
  }
  return out;
}

// Writes a 44-byte little-endian PCM header and then the samples, which must already be
// interleaved when channels is 2.
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> w;
  w.reserve(44 + data);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size counts what follows this field: the 36 remaining header bytes plus the data.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second: for 22050 Hz stereo, 22050*2*2 = 88200.
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return w;
}

}  // namespace mkdata

namespace {

// Puts each mono sample on both the left and the right channel, doubling the length.
std::vector<int16_t> stereo(const std::vector<int16_t>& mono) {
  std::vector<int16_t> out;
  out.reserve(mono.size() * 2);
  for (int16_t s : mono) {
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

std::vector<int16_t> then(std::vector<int16_t> a, const std::vector<int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

static mkdata::Step sounds("41-sounds", [](const mkdata::Context& c) {
  const uint32_t rate = 22050;
  struct Sound {
    const char* name;
    std::vector<int16_t> mono;
  } list[] = {
      {"Sons/Clic.wav", mkdata::note(1760, 0.05, rate, 0.4, false)},
      {"Sons/Bip.wav", mkdata::note(880, 0.15, rate, 0.4, false)},
      {"Sons/Gong.wav", then(mkdata::note(392, 0.4, rate, 0.5, true), mkdata::note(262, 0.8, rate, 0.5, true))},
  };
  // The first failed write ends the step with false; files written before it are kept.
  for (const auto& s : list)
    if (!c.write(c.disc + "/" + s.name, mkdata::wav_file(stereo(s.mono), rate, 2))) return false;
  return true;
});
