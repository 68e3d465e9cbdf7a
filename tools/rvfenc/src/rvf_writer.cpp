// The RVF container writer and the DPCM sound encoder.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "rvfenc/rvfenc.h"

namespace rvfenc {

std::vector<int16_t> dpcm_table() {
  // Steps 0, then +-1 .. +-16384 on a geometric scale: codes 1..127 up,
  // 129..255 down, 128 the largest step down.
  std::vector<int16_t> t(256);
  t[0] = 0;
  for (int i = 1; i < 128; ++i) {
    // The step is round(16384^((i - 1) / 126)): i = 1 gives 1, i = 64 gives 128 and i = 127 gives
    // 16384; the small steps repeat, e.g. i = 2 also rounds to 1.
    const double s = std::round(std::pow(16384.0, (i - 1) / 126.0));
    t[i] = static_cast<int16_t>(s);
    t[256 - i] = static_cast<int16_t>(-s);
  }
  t[128] = -16384;
  return t;
}

std::vector<uint8_t> encode_dpcm(const int16_t* samples, size_t count, int channels, const std::vector<int16_t>& table,
                                 int16_t state[2]) {
  // Codes sorted by step, for a binary search of the nearest step.
  std::vector<std::pair<int, uint8_t>> steps;
  for (int i = 0; i < 256; ++i) steps.push_back({table[i], static_cast<uint8_t>(i)});
  std::sort(steps.begin(), steps.end());
  std::vector<uint8_t> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // In stereo, even samples use state[0] and odd samples state[1].
    int16_t& pred = state[channels == 2 ? i & 1 : 0];
    const int want = samples[i] - pred;
    // lower_bound finds the smallest step at or above the wanted delta; that step and the one
    // below it are the two nearest. Equal steps sort by code, so the lowest code among equals is
    // found, and a tie in error keeps the upper candidate.
    auto it = std::lower_bound(steps.begin(), steps.end(), std::pair<int, uint8_t>{want, 0});
    int best = -1, best_err = 0;
    for (auto c : {it, it == steps.begin() ? it : it - 1}) {
      if (c == steps.end()) continue;
      const int v = pred + c->first;
      if (v < -32768 || v > 32767) continue;  // never wrap
      const int e = std::abs(v - samples[i]);
      if (best < 0 || e < best_err) best = c->second, best_err = e;
    }
    // When both candidates would overflow, code 0 (step 0) leaves the predictor unchanged.
    if (best < 0) best = 0;
    out.push_back(static_cast<uint8_t>(best));
    // The predictor follows the chosen step rather than the source sample, so errors do not
    // accumulate.
    pred = static_cast<int16_t>(pred + table[best]);
  }
  return out;
}

// The 64-byte header holds the tag at 0 and the little-endian width and height at 8 and 10; the
// frame block starts with a 4-byte placeholder for its length.
RvfWriter::RvfWriter(const char tag[4], int width, int height) : file_(64, 0) {
  std::memcpy(file_.data(), tag, 4);
  file_[6] = 0x20;  // sound format: one channel, 22050 Hz
  file_[8] = static_cast<uint8_t>(width);
  file_[9] = static_cast<uint8_t>(width >> 8);
  file_[10] = static_cast<uint8_t>(height);
  file_[11] = static_cast<uint8_t>(height >> 8);
  block_.assign(4, 0);
}

void RvfWriter::chunk(const char tag[2], uint16_t parameter, const std::vector<uint8_t>& data) {
  // The length counts the 8-byte chunk header and the data but not the padding: 5 data bytes give
  // length 13 and 3 pad bytes.
  const uint32_t length = static_cast<uint32_t>(data.size() + 8);
  for (int i = 0; i < 4; ++i) block_.push_back(static_cast<uint8_t>(length >> (8 * i)));
  block_.push_back(static_cast<uint8_t>(tag[0]));
  block_.push_back(static_cast<uint8_t>(tag[1]));
  block_.push_back(static_cast<uint8_t>(parameter));
  block_.push_back(static_cast<uint8_t>(parameter >> 8));
  block_.insert(block_.end(), data.begin(), data.end());
  while (block_.size() % 4) block_.push_back(0);
}

void RvfWriter::palette(int first, int end, const uint8_t* rgb6) {
  std::vector<uint8_t> d(2 + 3 * static_cast<size_t>(end - first));
  d[0] = static_cast<uint8_t>(first);
  // The end index is stored as a byte, so an end of 256 is written as 0.
  d[1] = static_cast<uint8_t>(end & 255);
  std::memcpy(d.data() + 2, rgb6, d.size() - 2);
  chunk("PL", 0, d);
}

void RvfWriter::delta_table(const std::vector<int16_t>& table) {
  std::vector<uint8_t> d;
  for (int16_t v : table) d.push_back(static_cast<uint8_t>(v)), d.push_back(static_cast<uint8_t>(v >> 8));
  chunk("DD", 0, d);
}

void RvfWriter::sound(const std::vector<uint8_t>& codes) { chunk("SD", 0, codes); }
void RvfWriter::picture(const std::vector<uint8_t>& payload) { chunk("IV", 0, payload); }

void RvfWriter::end_frame() {
  const uint32_t length = static_cast<uint32_t>(block_.size());
  // The block length covers its own 4-byte field and every chunk, padding included; block_ is then
  // reset for the next frame.
  for (int i = 0; i < 4; ++i) block_[i] = static_cast<uint8_t>(length >> (8 * i));
  file_.insert(file_.end(), block_.begin(), block_.end());
  largest_ = std::max(largest_, length);
  ++frames_;
  block_.assign(4, 0);
}

// The header is completed on a copy, leaving file_ untouched, so finish can be called again after
// further frames. It writes the total size at 12, the frame count minus one at 16 and the largest
// block at 28.
std::vector<uint8_t> RvfWriter::finish() {
  std::vector<uint8_t> out = file_;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(12, static_cast<uint32_t>(out.size()));
  put32(16, frames_ ? frames_ - 1 : 0);  // blocks after the first
  put32(28, largest_);
  return out;
}

}  // namespace rvfenc
