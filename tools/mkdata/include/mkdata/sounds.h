// Sound functions of the sample disc: generated tones and WAV files.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

// 16-bit PCM of a note: `freq` Hz for `seconds` at `rate`, with a short
// attack and an exponential decay; `partials` adds the octave and fifth.
std::vector<int16_t> note(double freq, double seconds, uint32_t rate, double level, bool partials);
// A canonical 44-byte RIFF/WAVE header followed by the samples (interleaved
// when stereo).
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels);

}  // namespace mkdata
