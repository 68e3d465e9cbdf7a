// The five music tracks, Musiques/Music1.apc to Music5.apc.  Each track is
// composed here: a key, a tempo and a form of sections (intro, themes A, B,
// C, ending), each section with its own chord progression, a tune built
// from a two-bar motif over those chords, and its own drum, bass and
// arpeggio patterns; a theme that comes back comes back varied.  The score
// is played on generated instruments (lead, pad, bass, plucked arpeggio,
// kick, snare, hi-hat), 22050 Hz stereo, and encoded to APC with the game's
// own encoder.  Everything is integer or plain double arithmetic driven by
// a fixed-seed generator: the same bytes on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/mkdata.h"
#include "mkdata/music.h"
#include "vorn/adpcm.h"

namespace {

constexpr int kSteps = 16;  // sixteenths in a bar (4/4)

// xorshift64: the composer's dice.
struct Dice {
  uint64_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 32);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
};

uint64_t Mix(uint64_t h, int64_t v) {  // FNV-1a over the value's bytes
  for (int i = 0; i < 8; ++i) {
    h ^= static_cast<uint8_t>(v >> (8 * i));
    h *= 0x100000001B3ull;
  }
  return h;
}
constexpr uint64_t kFnv = 0xCBF29CE484222325ull;

// ---- harmony -----------------------------------------------------------------

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};

// Four bars of chords, as the scale degree of each chord's root (0 = the
// tonic); an eight-bar section plays its progression, then the next one.
constexpr int kProgressions[][4] = {
    {0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 4, 5, 3}, {1, 4, 0, 5},
    {3, 4, 2, 5}, {0, 6, 5, 4}, {5, 6, 0, 0}, {0, 2, 3, 4}, {3, 0, 4, 4},
};
constexpr int kNbProgressions = static_cast<int>(std::size(kProgressions));

// ---- rhythm ------------------------------------------------------------------

// Drum patterns: one bit per sixteenth (bit 0 = the downbeat).
struct Drums {
  uint16_t kick, snare, hat;
};
constexpr Drums kDrums[] = {
    {0x0000, 0x0000, 0x0000},  // 0 none
    {0x0101, 0x1010, 0x5555},  // 1 backbeat, hi-hat on eighths
    {0x0401, 0x0100, 0x5555},  // 2 half time
    {0x1111, 0x1010, 0x4444},  // 3 four on the floor, off-beat hi-hat
    {0x0909, 0x1010, 0xD555},  // 4 syncopated kick
    {0x0101, 0xF000, 0x1111},  // 5 march: a roll into the next bar
    {0x0181, 0x1000, 0x9999},  // 6 light shuffle
    {0x0001, 0x0000, 0x1111},  // 7 a pulse: kick on one, hi-hat on the beats
};
// Bass patterns: per sixteenth, -1 nothing, else the chord tone (0 root,
// 1 third, 2 fifth, 3 octave) that starts there; a note lasts to the next.
constexpr int8_t kBass[][kSteps] = {
    {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 0 whole notes
    {0, -1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1},   // 1 halves
    {0, -1, 3, -1, 0, -1, 3, -1, 0, -1, 3, -1, 0, -1, 3, -1},         // 2 octaves on eighths
    {0, -1, -1, -1, -1, -1, 2, -1, 0, -1, -1, -1, 1, -1, -1, -1},     // 3 walking
    {0, -1, -1, 0, -1, -1, 2, -1, -1, -1, 0, -1, 3, -1, -1, -1},      // 4 syncopated
};
// Arpeggio patterns: per sixteenth, -1 nothing, else the chord tone.
constexpr int8_t kArps[][kSteps] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 0 none
    {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3},                  // 1 rising sixteenths
    {0, -1, 2, -1, 3, -1, 2, -1, 1, -1, 2, -1, 3, -1, 2, -1},          // 2 eighths up and down
    {0, -1, -1, 2, -1, -1, 3, -1, -1, 2, -1, -1, 1, -1, 2, -1},        // 3 dotted
    {3, -1, -1, -1, 2, -1, -1, -1, 1, -1, -1, -1, 0, -1, -1, -1},      // 4 falling quarters
};

// Two-bar rhythms of the tune: start and length of each note, in
// sixteenths.
struct Onset {
  int start, length;
};
const std::vector<Onset> kMotifRhythms[] = {
    {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}, {16, 6}, {22, 2}, {24, 8}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}, {16, 8}, {24, 4}, {28, 4}},
    {{0, 6}, {6, 2}, {8, 6}, {14, 2}, {16, 4}, {20, 4}, {24, 8}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 8}, {16, 3}, {19, 3}, {22, 2}, {24, 8}},
    {{0, 8}, {8, 4}, {12, 4}, {16, 12}, {28, 4}},
    {{2, 2}, {4, 2}, {6, 4}, {10, 2}, {12, 4}, {18, 2}, {20, 2}, {22, 2}, {24, 8}},
};
constexpr int kNbMotifRhythms = static_cast<int>(std::size(kMotifRhythms));

// ---- the plans of the five tracks ---------------------------------------------

struct SectionPlan {
  char name;
  int bars;
  int progression[2];  // the first four bars, the next four
  int drums, bass, arp;
  bool lead, pad;
  int motif_rhythm;    // -1: the section has no tune of its own
  int transpose;       // semitones
};

struct TrackPlan {
  int tonic;  // MIDI note of the key's tonic, in the bass's octave
  const int* scale;
  double bpm;
  uint64_t seed;
  std::vector<SectionPlan> sections;
};

const TrackPlan& Plan(int index) {
  static const std::array<TrackPlan, mkdata::kMusicTracks> plans = {{
      // 1: D minor, stately.
      {38, kMinor, 92, 0x6B61'6C76'656E'6F72ull,
       {{'I', 2, {6, 6}, 0, 0, 4, false, true, -1, 0},
        {'A', 8, {6, 2}, 2, 1, 0, true, true, 0, 0},
        {'B', 8, {3, 9}, 1, 3, 2, true, true, 3, 0},
        {'A', 8, {6, 2}, 1, 2, 1, true, true, 0, 0},
        {'C', 4, {7, 7}, 7, 0, 3, true, true, 4, 0},
        {'O', 2, {1, 1}, 0, 0, 4, false, true, -1, 0}}},
      // 2: F major, brisk.
      {41, kMajor, 104, 0x7472'6169'7465'7321ull,
       {{'I', 2, {1, 1}, 7, 1, 2, false, true, -1, 0},
        {'A', 8, {0, 3}, 1, 2, 0, true, true, 1, 0},
        {'B', 8, {4, 5}, 4, 4, 2, true, false, 5, 0},
        {'C', 8, {2, 8}, 2, 0, 3, true, true, 2, 0},
        {'A', 8, {0, 3}, 1, 2, 1, true, true, 1, 2},
        {'O', 2, {1, 1}, 0, 0, 4, false, true, -1, 2}}},
      // 3: A dorian, driving.
      {45, kDorian, 120, 0x6D61'7263'6865'7321ull,
       {{'I', 4, {6, 6}, 3, 0, 1, false, false, -1, 0},
        {'A', 8, {6, 7}, 3, 4, 1, true, false, 3, 0},
        {'B', 8, {8, 9}, 4, 2, 2, true, true, 0, 0},
        {'A', 8, {6, 7}, 3, 4, 3, true, true, 3, 0},
        {'C', 8, {3, 4}, 5, 3, 0, true, true, 1, 0},
        {'B', 4, {8, 8}, 4, 2, 2, true, true, 0, 0},
        {'O', 2, {6, 6}, 7, 0, 4, false, true, -1, 0}}},
      // 4: E minor, calm.
      {40, kMinor, 80, 0x6E75'6974'2D65'7374ull,
       {{'I', 2, {2, 2}, 0, 0, 3, false, true, -1, 0},
        {'A', 8, {2, 6}, 7, 1, 3, true, true, 4, 0},
        {'B', 4, {9, 9}, 6, 3, 2, true, true, 2, 0},
        {'A', 8, {2, 6}, 6, 1, 1, true, true, 4, 0},
        {'C', 4, {5, 5}, 2, 0, 4, true, true, 3, 0},
        {'O', 2, {2, 2}, 0, 0, 4, false, true, -1, 0}}},
      // 5: G mixolydian, festive.
      {43, kMixolydian, 112, 0x766F'7465'7321'2121ull,
       {{'I', 2, {8, 8}, 5, 1, 2, false, true, -1, 0},
        {'A', 8, {1, 0}, 6, 2, 2, true, true, 5, 0},
        {'B', 8, {3, 4}, 3, 4, 1, true, false, 1, 0},
        {'A', 8, {1, 0}, 1, 3, 2, true, true, 5, 0},
        {'C', 8, {9, 5}, 2, 0, 3, true, true, 2, 0},
        {'O', 4, {1, 1}, 5, 1, 4, false, true, -1, 0}}},
  }};
  return plans[static_cast<size_t>(index)];
}

// ---- the score ---------------------------------------------------------------

enum Instrument { kLead, kPad, kBassI, kPluck, kKick, kSnare, kHat };

struct Note {
  int start, length;  // sixteenths from the start of the track
  int midi;
  Instrument instrument;
  double velocity;
};

struct Composition {
  mkdata::MusicScore score;
  std::vector<Note> notes;
};

int MidiOf(const TrackPlan& t, int degree, int octave_base) {
  const int o = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int d = degree - 7 * o;
  return octave_base + 12 * o + t.scale[d];
}

// The chord tones (0 root, 1 third, 2 fifth, 3 octave) as scale degrees.
int ChordDegree(int root, int tone) { return root + (tone == 3 ? 7 : 2 * tone); }

// The chord tone nearest to a degree, on the chord of `root`.
int NearestChordDegree(int degree, int root) {
  int best = degree, gap = 99;
  for (int o = -2; o <= 3; ++o)
    for (int tone = 0; tone < 3; ++tone) {
      const int c = ChordDegree(root, tone) + 7 * o;
      if (std::abs(c - degree) < gap) gap = std::abs(c - degree), best = c;
    }
  return best;
}

struct TuneNote {
  int start, length, degree;
};

// A two-bar motif over two chords, as scale degrees around the upper
// octave; strong beats land on chord tones.
std::vector<TuneNote> Motif(Dice& dice, int rhythm, const int roots[2]) {
  std::vector<TuneNote> m;
  int degree = NearestChordDegree(7 + dice.below(5) - 2, roots[0]);
  for (const Onset& o : kMotifRhythms[rhythm]) {
    const int root = roots[o.start / kSteps];
    if (!m.empty()) degree += dice.below(5) - 2;
    if (o.start % 8 == 0) degree = NearestChordDegree(degree, root);
    degree = std::clamp(degree, 3, 12);
    m.push_back({o.start, o.length, degree});
  }
  return m;
}

// The motif moved onto two other chords: shifted by the roots' distance,
// strong beats back on chord tones.
std::vector<TuneNote> Follow(std::vector<TuneNote> m, const int from[2], const int to[2]) {
  for (TuneNote& n : m) {
    const int half = n.start / kSteps;
    n.degree = std::clamp(n.degree + to[half] - from[half], 2, 13);
    if (n.start % 8 == 0) n.degree = NearestChordDegree(n.degree, to[half]);
  }
  return m;
}

// The same tune, varied for its `round`-th return: some notes move by a
// step, some long notes split in two, the last one settles on the chord.
std::vector<TuneNote> Vary(const std::vector<TuneNote>& m, Dice& dice, int round, const int roots[2]) {
  std::vector<TuneNote> v;
  for (const TuneNote& n : m) {
    TuneNote a = n;
    if (dice.chance(25 + 10 * round)) a.degree = std::clamp(a.degree + (dice.chance(50) ? 1 : -1), 2, 13);
    if (a.start % 8 == 0) a.degree = NearestChordDegree(a.degree, roots[a.start / kSteps]);
    if (a.length >= 4 && dice.chance(40)) {
      const int h = a.length / 2;
      v.push_back({a.start, h, a.degree});
      v.push_back({a.start + h, a.length - h, std::clamp(a.degree + (dice.chance(50) ? 1 : 2), 2, 13)});
    } else {
      v.push_back(a);
    }
  }
  return v;
}

Composition Compose(int index) {
  const TrackPlan& t = Plan(index);
  Composition c;
  c.score.seconds_per_bar = 4 * 60.0 / t.bpm;
  Dice dice{t.seed};
  std::vector<std::pair<char, std::vector<TuneNote>>> themes;  // each letter's first tune
  int bar = 0;
  for (const SectionPlan& s : t.sections) {
    mkdata::MusicSection out{s.name, bar, s.bars, kFnv, kFnv, kFnv};
    std::vector<int> roots(static_cast<size_t>(s.bars));
    for (int b = 0; b < s.bars; ++b) roots[static_cast<size_t>(b)] = kProgressions[s.progression[(b / 4) % 2] % kNbProgressions][b % 4];
    // Harmony, bass, arpeggio and drums, bar by bar.
    for (int b = 0; b < s.bars; ++b) {
      const int root = roots[static_cast<size_t>(b)];
      const int at = (bar + b) * kSteps;
      const bool last = b == s.bars - 1;
      out.harmony = Mix(Mix(out.harmony, root), s.transpose);
      if (s.pad)
        for (int tone = 0; tone < 3; ++tone) {
          int m = MidiOf(t, ChordDegree(root, tone), t.tonic + 12) + s.transpose;
          while (m < 52) m += 12;
          while (m > 67) m -= 12;
          c.notes.push_back({at, kSteps, m, kPad, 1.0});
        }
      const int8_t* bass = kBass[s.bass];
      for (int k = 0; k < kSteps; ++k) {
        if (bass[k] < 0) continue;
        int len = 1;
        while (k + len < kSteps && bass[k + len] < 0) ++len;
        const int m = MidiOf(t, ChordDegree(root, bass[k]), t.tonic) + s.transpose;
        c.notes.push_back({at + k, len, m, kBassI, k == 0 ? 1.0 : 0.8});
        out.rhythm = Mix(Mix(out.rhythm, k), bass[k]);
      }
      const int8_t* arp = kArps[s.arp];
      for (int k = 0; k < kSteps; ++k)
        if (arp[k] >= 0) {
          const int m = MidiOf(t, ChordDegree(root, arp[k]), t.tonic + 24) + s.transpose;
          c.notes.push_back({at + k, 2, m, kPluck, k % 4 == 0 ? 1.0 : 0.75});
          out.rhythm = Mix(Mix(out.rhythm, 100 + k), arp[k]);
        }
      const Drums& d = kDrums[s.drums];
      // The last bar of a section fills: the snare doubles on its last beat.
      const uint16_t snare = last && s.drums != 0 && s.name != 'O' ? static_cast<uint16_t>(d.snare | 0xA000) : d.snare;
      for (int k = 0; k < kSteps; ++k) {
        const double accent = k % 4 == 0 ? 1.0 : 0.7;
        if (d.kick >> k & 1) c.notes.push_back({at + k, 2, 0, kKick, accent});
        if (snare >> k & 1) c.notes.push_back({at + k, 2, 0, kSnare, accent});
        if (d.hat >> k & 1) c.notes.push_back({at + k, 1, 0, kHat, accent});
      }
      out.rhythm = Mix(Mix(Mix(out.rhythm, d.kick), snare), d.hat);
    }
    // The tune: a motif over the first two bars, followed onto the next
    // chords; a returning theme comes back varied.
    if (s.lead && s.motif_rhythm >= 0) {
      auto theme = std::find_if(themes.begin(), themes.end(), [&](auto& p) { return p.first == s.name; });
      const int rounds = static_cast<int>(std::count_if(c.score.sections.begin(), c.score.sections.end(),
                                                        [&](const mkdata::MusicSection& m) { return m.name == s.name; }));
      const int first[2] = {roots[0], roots[1]};
      std::vector<TuneNote> motif;
      if (theme == themes.end()) {
        motif = Motif(dice, s.motif_rhythm % kNbMotifRhythms, first);
        themes.push_back({s.name, motif});
      } else {
        motif = Vary(theme->second, dice, rounds, first);
      }
      for (int b = 0; b + 1 < s.bars; b += 2) {
        const int here[2] = {roots[static_cast<size_t>(b)], roots[static_cast<size_t>(b + 1)]};
        std::vector<TuneNote> phrase = b == 0 ? motif : Follow(motif, first, here);
        if (b == 4 && s.bars == 8) phrase = Vary(phrase, dice, rounds + 1, here);
        if (b + 2 >= s.bars && !phrase.empty()) {  // the section's cadence: the last note on the root
          TuneNote& end = phrase.back();
          end.degree = NearestChordDegree(end.degree, here[1]);
        }
        for (const TuneNote& n : phrase) {
          const int m = MidiOf(t, n.degree, t.tonic + 24) + s.transpose;
          c.notes.push_back({(bar + b) * kSteps + n.start, n.length, m, kLead, n.start % 8 == 0 ? 1.0 : 0.85});
          out.melody = Mix(Mix(Mix(out.melody, b * kSteps + n.start), n.length), m);
        }
      }
    }
    c.score.sections.push_back(out);
    bar += s.bars;
  }
  c.score.bars = bar;
  return c;
}

// ---- the instruments ------------------------------------------------------------

constexpr int kTable = 4096;
const std::array<float, kTable>& Sine() {
  static const std::array<float, kTable> t = [] {
    std::array<float, kTable> s{};
    for (int i = 0; i < kTable; ++i) s[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * 3.14159265358979323846 * i / kTable));
    return s;
  }();
  return t;
}

struct Oscillator {
  const float* table = Sine().data();
  uint32_t phase = 0, step = 0;
  explicit Oscillator(double hz) : step(static_cast<uint32_t>(std::lround(hz * 4294967296.0 / mkdata::kMusicRate))) {}
  float next(uint32_t step_now) {
    const float v = table[phase >> 20];
    phase += step_now;
    return v;
  }
  float next() { return next(step); }
};

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Mixer {
  std::vector<float> left, right;
  void add(size_t at, float v, float pan) {  // pan: 0 left, 1 right
    if (at >= left.size()) return;
    left[at] += v * (1 - pan);
    right[at] += v * pan;
  }
};

// A tone of a few partials with an attack, a decay towards a sustain level
// and a release after the note ends.
struct Voice {
  std::array<double, 4> partials;  // levels of harmonics 1 to 4
  double attack, decay, sustain, release;  // seconds, seconds, level, seconds
  double vibrato;  // depth (fraction of the pitch), after 0.2 s
  double level;
  float pan;
};

void PlayTone(Mixer& mix, size_t at, size_t length, double hz, const Voice& v, double velocity, float detune = 1.0f) {
  const size_t tail = static_cast<size_t>(v.release * mkdata::kMusicRate);
  std::array<Oscillator, 4> osc = {Oscillator(hz * detune), Oscillator(2 * hz * detune), Oscillator(3 * hz * detune),
                                   Oscillator(4 * hz * detune)};
  Oscillator lfo(5.5);
  const double rate = mkdata::kMusicRate;
  const double fall = v.decay > 0 ? std::exp(-1.0 / (v.decay * rate)) : 0.0;
  const double let_go = std::exp(-5.0 / std::max(1.0, v.release * rate));
  double env = 0, held = 0;
  const size_t attack = std::max<size_t>(1, static_cast<size_t>(v.attack * rate));
  const size_t vib_from = static_cast<size_t>(0.2 * rate);
  size_t partials = 4;
  while (partials > 0 && v.partials[partials - 1] <= 0) --partials;
  std::array<float, 4> levels{};
  for (size_t p = 0; p < partials; ++p) levels[p] = static_cast<float>(v.partials[p]);
  const size_t end = std::min(length + tail, at < mix.left.size() ? mix.left.size() - at : 0);
  float* left = mix.left.data() + at;
  float* right = mix.right.data() + at;
  for (size_t i = 0; i < end; ++i) {
    if (i < length) {
      env = i < attack ? static_cast<double>(i) / attack : v.sustain + (env - v.sustain) * fall;
      held = env;
    } else {
      held *= let_go;
    }
    const double e = (i < length ? env : held) * v.level * velocity;
    uint32_t bend = 0;
    if (v.vibrato > 0) {
      const float w = lfo.next();
      if (i > vib_from) bend = static_cast<uint32_t>(static_cast<int32_t>(w * v.vibrato * osc[0].step));
    }
    float s = 0;
    for (size_t p = 0; p < partials; ++p)
      if (levels[p] > 0) s += levels[p] * osc[p].next(osc[p].step + bend * static_cast<uint32_t>(p + 1));
    const float x = static_cast<float>(e) * s;
    left[i] += x * (1 - v.pan);
    right[i] += x * v.pan;
  }
}

constexpr Voice kLeadVoice = {{1.0, 0.35, 0.18, 0.08}, 0.015, 0.12, 0.75, 0.12, 0.004, 0.20, 0.42f};
constexpr Voice kPadVoice = {{1.0, 0.25, 0.0, 0.0}, 0.35, 0.6, 0.8, 0.5, 0.0, 0.045, 0.0f};
constexpr Voice kBassVoice = {{1.0, 0.5, 0.2, 0.0}, 0.005, 0.6, 0.45, 0.06, 0.0, 0.26, 0.5f};
constexpr Voice kPluckVoice = {{1.0, 0.45, 0.2, 0.06}, 0.003, 0.18, 0.0, 0.15, 0.0, 0.10, 0.68f};

// Drums: a falling sine (kick), noise and a tone (snare), filtered noise
// (hi-hat); the noise from the composer's own dice.
void PlayDrum(Mixer& mix, size_t at, Instrument kind, double velocity, Dice& noise) {
  const double rate = mkdata::kMusicRate;
  if (kind == kKick) {
    const size_t n = static_cast<size_t>(0.32 * rate);
    const float* sine = Sine().data();
    const double fall_pitch = std::exp(-1 / (0.035 * rate)), fall_level = std::exp(-1 / (0.11 * rate));
    double phase = 0, sweep = 75, level = 0.5 * velocity;
    for (size_t i = 0; i < n; ++i, sweep *= fall_pitch, level *= fall_level) {
      phase += (45 + sweep) / rate;
      mix.add(at + i, static_cast<float>(level) * sine[static_cast<size_t>(phase * kTable) % kTable], 0.5f);
    }
  } else if (kind == kSnare) {
    const size_t n = static_cast<size_t>(0.25 * rate);
    Oscillator body(185);
    const double fall_hiss = std::exp(-1 / (0.07 * rate)), fall_tone = std::exp(-1 / (0.045 * rate));
    double hiss_level = 0.26, tone_level = 0.2;
    for (size_t i = 0; i < n; ++i, hiss_level *= fall_hiss, tone_level *= fall_tone) {
      const double hiss = (static_cast<int32_t>(noise.next()) / 2147483648.0) * hiss_level;
      const double tone = body.next() * tone_level;
      mix.add(at + i, static_cast<float>(velocity * (hiss + tone)), 0.55f);
    }
  } else {
    const size_t n = static_cast<size_t>(0.07 * rate);
    const double fall = std::exp(-1 / (0.022 * rate));
    double before = 0, level = velocity * 0.09;
    for (size_t i = 0; i < n; ++i, level *= fall) {
      const double white = static_cast<int32_t>(noise.next()) / 2147483648.0;
      mix.add(at + i, static_cast<float>(level * (white - before)), 0.7f);
      before = white;
    }
  }
}

std::vector<int16_t> Play(const Composition& c) {
  const double step_seconds = c.score.seconds_per_bar / kSteps;
  const size_t frames = static_cast<size_t>((c.score.bars * c.score.seconds_per_bar + 1.5) * mkdata::kMusicRate);
  Mixer mix;
  mix.left.assign(frames, 0.0f);
  mix.right.assign(frames, 0.0f);
  Dice noise{0x9E3779B97F4A7C15ull};
  for (const Note& n : c.notes) {
    const size_t at = static_cast<size_t>(std::lround(n.start * step_seconds * mkdata::kMusicRate));
    const size_t length = static_cast<size_t>(std::lround(n.length * step_seconds * mkdata::kMusicRate));
    switch (n.instrument) {
      case kLead: PlayTone(mix, at, length - length / 8, Hz(n.midi), kLeadVoice, n.velocity); break;
      case kPad:  // two voices a few cents apart, one on each side
        PlayTone(mix, at, length, Hz(n.midi), {kPadVoice.partials, kPadVoice.attack, kPadVoice.decay, kPadVoice.sustain,
                                               kPadVoice.release, 0, kPadVoice.level, 0.15f}, n.velocity, 0.9977f);
        PlayTone(mix, at, length, Hz(n.midi), {kPadVoice.partials, kPadVoice.attack, kPadVoice.decay, kPadVoice.sustain,
                                               kPadVoice.release, 0, kPadVoice.level, 0.85f}, n.velocity, 1.0023f);
        break;
      case kBassI: PlayTone(mix, at, length - length / 6, Hz(n.midi), kBassVoice, n.velocity); break;
      case kPluck: PlayTone(mix, at, length, Hz(n.midi), kPluckVoice, n.velocity); break;
      default: PlayDrum(mix, at, n.instrument, n.velocity, noise); break;
    }
  }
  // Level: the loudest sample at 0.9 of full scale; a short fade at each end.
  float peak = 1e-6f;
  for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  const double gain = 0.9 * 32767 / peak;
  const size_t fade_in = mkdata::kMusicRate / 20, fade_out = static_cast<size_t>(1.5 * mkdata::kMusicRate);
  std::vector<int16_t> pcm(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    double g = gain;
    if (i < fade_in) g *= static_cast<double>(i) / fade_in;
    if (i + fade_out > frames) g *= static_cast<double>(frames - i) / fade_out;
    pcm[2 * i] = static_cast<int16_t>(std::lround(mix.left[i] * g));
    pcm[2 * i + 1] = static_cast<int16_t>(std::lround(mix.right[i] * g));
  }
  return pcm;
}

}  // namespace

mkdata::MusicScore mkdata::music_score(int index) { return Compose(index).score; }

std::vector<int16_t> mkdata::music_pcm(int index) { return Play(Compose(index)); }

std::vector<uint8_t> mkdata::music_track(int index) {
  std::vector<int16_t> pcm = music_pcm(index);
  const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  uint32_t size = 0;
  int32_t e = Adpcm_GetAdpcmSize(bytes, &size, 1);
  std::vector<uint8_t> apc(size);
  if (e == 0) e = Adpcm_Encode(pcm.data(), bytes, apc.data(), size, kMusicRate, 1);
  if (e != 0) {
    char text[256];
    Adpcm_GetErrorString(e, text);
    std::fprintf(stderr, "mkdata: Music%d.apc: %s\n", index + 1, text);
    return {};
  }
  return apc;
}

static mkdata::Step music("40-music", [](const mkdata::Context& c) {
  for (int i = 0; i < mkdata::kMusicTracks; ++i) {
    std::vector<uint8_t> apc = mkdata::music_track(i);
    if (apc.empty()) return false;
    char name[64];
    std::snprintf(name, sizeof name, "/Musiques/Music%d.apc", i + 1);
    if (!c.write(c.disc + name, apc)) return false;
  }
  return true;
});
