// The sample disc's soundtrack: five tracks composed by a small generator
// (sections with their own chords, tunes and beats) and played on
// generated instruments, the same bytes on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

constexpr int kMusicTracks = 5;
constexpr uint32_t kMusicRate = 22050;

// One section of a track as composed: where it stands, and what tells its
// tune, its chords and its beat apart from the other sections'.
struct MusicSection {
  char name;           // 'I' intro, 'A', 'B', 'C' the themes, 'O' ending
  int first_bar, bars;
  uint64_t melody;     // a digest of the lead's notes (pitch and place)
  uint64_t harmony;    // a digest of the chords, bar by bar
  uint64_t rhythm;     // a digest of the drum and bass patterns
};

struct MusicScore {
  double seconds_per_bar = 0;
  int bars = 0;
  std::vector<MusicSection> sections;
};

// The score of track `index` (0-4).
MusicScore music_score(int index);
// Its sound: 16-bit stereo PCM at kMusicRate, interleaved.
std::vector<int16_t> music_pcm(int index);
// The track as the disc holds it: an APC file (empty on an encoder error,
// reported).
std::vector<uint8_t> music_track(int index);

}  // namespace mkdata
