// The IMA ADPCM codec of APC files: header checks, encoder, stream decoder.
//
// The decoder's whole state lives in the caller's AdpcmStream, so the two
// decode entry points are re-entrant; each stream stops at its `end`.
#include "vorn/adpcm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <compat/bytes.h>

namespace {

// The IMA ADPCM step table and index adjustments.
constexpr int32_t kStep[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int32_t kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Replacement codes when a reconstruction leaves the 16-bit range: above
// the range row A, below it row B.
constexpr uint8_t kAbove[16] = {9, 0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 15};
constexpr uint8_t kBelow[16] = {1, 2, 3, 4, 5, 6, 7, 7, 1, 0, 9, 10, 11, 12, 13, 14};

constexpr char kMagic[8] = {'V', 'O', 'R', 'N', '_', 'A', 'P', 'C'};
constexpr char kVersion[4] = {'1', '.', '2', '0'};

const char* const kNames[] = {
    "",
    "ADPCMERR_ODDPCMSIZE",
    "ADPCMERR_INVALIDPCMSIZE",
    "ADPCMERR_INVALIDPCMSIZEPTR",
    "ADPCMERR_INVALIDPCMBUFPTR",
    "ADPCMERR_INVALIDFREQUENCYPTR",
    "ADPCMERR_INVALIDADPCMSIZE",
    "ADPCMERR_INVALIDADPCMSIZEPTR",
    "ADPCMERR_INVALIDADPCMBUFPTR",
    "ADPCMERR_INVALIDSTEREOPTR",
    "ADPCMERR_INVALIDSTREAMSTRUCTPTR",
    "ADPCMERR_INVALIDFILETYPE",
    "ADPCMERR_INVALIDFILEVERS",
};

constexpr int32_t delta_of(int code, int32_t step) {
  int32_t d = step >> 3;
  if (code & 4) d += step;
  if (code & 2) d += step >> 1;
  if (code & 1) d += step >> 2;
  return (code & 8) ? -d : d;
}

constexpr int32_t next_index(int32_t index, int code) {
  index += kIndexAdjust[code & 7];
  return index < 0 ? 0 : index > 88 ? 88 : index;
}

struct Channel {
  int32_t predictor;
  int32_t index = 0;
  int32_t step = kStep[0];

  int encode(int32_t sample) {
    int32_t diff = sample - predictor;
    if (diff > 32767) diff = 32767;
    if (diff < -32768) diff = -32768;
    int code = 0;
    int32_t m = diff;
    if (m < 0) {
      code = 8;
      m = -m;
    }
    if (m >= step) {
      code |= 4;
      m -= step;
    }
    if (m >= step >> 1) {
      code |= 2;
      m -= step >> 1;
    }
    if (m >= step >> 2) code |= 1;
    int32_t p = predictor + delta_of(code, step);
    for (int guard = 0; (p > 32767 || p < -32768) && guard < 32; ++guard) {
      code = p > 32767 ? kAbove[code] : kBelow[code];
      p = predictor + delta_of(code, step);
    }
    predictor = p;
    index = next_index(index, code);
    step = kStep[index];
    return code;
  }
};

int32_t check_header(const uint8_t* h) {
  if (std::memcmp(h, kMagic, 8) != 0) return ADPCMERR_INVALIDFILETYPE;
  if (std::memcmp(h + 8, kVersion, 4) != 0) return ADPCMERR_INVALIDFILEVERS;
  return 0;
}

// One decoding step per step index and code, in one word: the low 16 bits
// are the predictor's move (modulo 2^16: the predictor is kept as a 16-bit
// sample, so only those bits count), the high 16 bits the byte offset of the
// next step index's row (clamped to 0..88).  A sample then costs one load, an
// add and a shift; the offset is the loop's critical path, a load and a shift
// (the code's part of the address is added off that path).
constexpr size_t kRowBytes = 16 * sizeof(uint32_t);
struct DecodeTables {
  uint32_t step[89 * 16];
};
constexpr DecodeTables make_decode_tables() {
  DecodeTables t{};
  for (int i = 0; i < 89; ++i)
    for (int c = 0; c < 16; ++c) {
      auto delta = static_cast<uint16_t>(delta_of(c, kStep[i]));
      auto next = static_cast<uint32_t>(next_index(i, c) * kRowBytes);
      t.step[i * 16 + c] = delta | next << 16;
    }
  return t;
}
constexpr DecodeTables kDecode = make_decode_tables();

// One channel's state, held in registers while a block decodes: the
// predictor as a 16-bit sample (it never leaves that range in a valid file; a
// broken one wraps rather than overflowing) and the offset of its step
// index's row.
struct ChannelState {
  uint16_t predictor;
  size_t row;
  explicit ChannelState(const AdpcmStream* s, int ch)
      : predictor(static_cast<uint16_t>(s->predictor[ch])),
        row(static_cast<size_t>(std::clamp(s->index[ch], 0, 88)) * kRowBytes) {}
  int16_t decode(unsigned code) {
    const char* column = reinterpret_cast<const char*>(kDecode.step + code);
    uint32_t e;
    std::memcpy(&e, column + row, sizeof e);
    predictor = static_cast<uint16_t>(predictor + e);
    row = e >> 16;
    return static_cast<int16_t>(predictor);
  }
  void store(AdpcmStream* s, int ch) const {
    auto index = static_cast<int32_t>(row / kRowBytes);
    s->predictor[ch] = static_cast<int16_t>(predictor);
    s->index[ch] = index;
    s->step[ch] = kStep[index];
  }
};

int32_t decode(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall) {
  if (!out || !*out) return ADPCMERR_INVALIDPCMBUFPTR;
  if (!s) return ADPCMERR_INVALIDSTREAMSTRUCTPTR;
  int16_t* o = *out;
  uint32_t n = wanted < s->remaining ? wanted : s->remaining;
  uint32_t done = 0;
  const uint8_t* next = s->next;
  const uint8_t* const end = s->end;
  ChannelState left(s, 0);
  if (s->stereo) {
    ChannelState right(s, 1);
    uint32_t avail = static_cast<uint32_t>(std::min<ptrdiff_t>(end - next, n));
    for (; done < avail; ++done) {
      uint8_t b = next[done];
      o[0] = left.decode(b >> 4);
      o[1] = right.decode(b & 15);
      o += 2;
    }
    next += done;
    right.store(s, 1);
  } else {
    if (done < n && s->phase != 0) {  // the low nibble left by the last call
      s->phase = 0;
      *o++ = left.decode(s->pending & 15);
      ++done;
    }
    // Whole bytes, two samples each.
    uint32_t pairs = static_cast<uint32_t>(std::min<ptrdiff_t>(end - next, (n - done) / 2));
    for (uint32_t i = 0; i < pairs; ++i) {
      uint8_t b = next[i];
      o[0] = left.decode(b >> 4);
      o[1] = left.decode(b & 15);
      o += 2;
    }
    if (pairs) s->pending = next[pairs - 1];
    next += pairs;
    done += 2 * pairs;
    if (done < n && next < end) {  // a last high nibble; the low one waits
      uint8_t b = *next++;
      s->pending = b;
      s->phase = 1;
      *o++ = left.decode(b >> 4);
      ++done;
    }
  }
  left.store(s, 0);
  s->next = next;
  if (done < n) s->remaining = done;  // the data ran out before the header's count
  s->remaining -= done;
  if (shortfall) *shortfall = wanted - done;
  *out = o;
  return 0;
}

}  // namespace

int32_t Adpcm_GetAdpcmSize(uint32_t pcm_bytes, uint32_t* adpcm_size, int32_t stereo) {
  if (pcm_bytes == 0) return ADPCMERR_INVALIDPCMSIZE;
  if (stereo && pcm_bytes % 4 != 0) return ADPCMERR_ODDPCMSIZE;
  if (!adpcm_size) return ADPCMERR_INVALIDADPCMSIZEPTR;
  *adpcm_size = pcm_bytes / 4 + 33;
  return 0;
}

int32_t Adpcm_Encode(const int16_t* samples, uint32_t pcm_bytes, uint8_t* out, uint32_t out_size,
                     uint32_t rate, int32_t stereo) {
  if (!samples) return ADPCMERR_INVALIDPCMBUFPTR;
  if (pcm_bytes == 0) return ADPCMERR_INVALIDPCMSIZE;
  if (!out) return ADPCMERR_INVALIDADPCMBUFPTR;
  if (out_size == 0 || out_size != pcm_bytes / 4 + 33) return ADPCMERR_INVALIDADPCMSIZE;
  if (stereo && pcm_bytes % 4 != 0) return ADPCMERR_ODDPCMSIZE;

  const uint32_t n = stereo ? pcm_bytes / 4 : pcm_bytes / 2;
  const int32_t first_l = n ? samples[0] : 0;
  const int32_t first_r = stereo && n ? samples[1] : 0;
  std::memset(out, 0, out_size);
  std::memcpy(out, kMagic, 8);
  std::memcpy(out + 8, kVersion, 4);
  compat::store_le32(out + 12, n);
  compat::store_le32(out + 16, rate);
  compat::store_le32(out + 20, static_cast<uint32_t>(first_l));
  compat::store_le32(out + 24, static_cast<uint32_t>(first_r));
  compat::store_le32(out + 28, stereo ? 1u : 0u);

  uint8_t* p = out + kApcHeaderSize;
  Channel left{first_l}, right{first_r};
  if (stereo) {
    for (uint32_t i = 0; i < n; ++i) {
      int hi = left.encode(samples[2 * i]);
      int lo = right.encode(samples[2 * i + 1]);
      *p++ = static_cast<uint8_t>(hi << 4 | lo);
    }
  } else {
    for (uint32_t i = 0; i < n; i += 2) {
      int hi = left.encode(samples[i]);
      int lo = i + 1 < n ? left.encode(samples[i + 1]) : 0;
      *p++ = static_cast<uint8_t>(hi << 4 | lo);
    }
  }
  return 0;
}

int32_t Adpcm_GetPcmSize(const uint8_t* header, uint32_t* pcm_bytes, uint32_t* rate, int32_t* stereo) {
  if (!header) return ADPCMERR_INVALIDADPCMBUFPTR;
  if (!pcm_bytes) return ADPCMERR_INVALIDPCMSIZEPTR;
  if (!rate) return ADPCMERR_INVALIDFREQUENCYPTR;
  if (!stereo) return ADPCMERR_INVALIDSTEREOPTR;
  if (int32_t e = check_header(header)) return e;
  *stereo = static_cast<int32_t>(compat::load_le32(header + 28) & 1);
  *pcm_bytes = compat::load_le32(header + 12) * (*stereo ? 4u : 2u);
  *rate = compat::load_le32(header + 16);
  return 0;
}

int32_t Adpcm_InitDecodeStream(const uint8_t* header, uint32_t bytes, AdpcmStream* s) {
  if (!header) return ADPCMERR_INVALIDADPCMBUFPTR;
  if (!s) return ADPCMERR_INVALIDSTREAMSTRUCTPTR;
  if (bytes < kApcHeaderSize) return ADPCMERR_INVALIDADPCMSIZE;
  if (int32_t e = check_header(header)) return e;
  s->stereo = static_cast<int32_t>(compat::load_le32(header + 28) & 1);
  s->next = header + kApcHeaderSize;
  s->end = header + bytes;
  s->phase = 0;
  s->rate = compat::load_le32(header + 16);
  s->total = s->remaining = compat::load_le32(header + 12);
  s->predictor[0] = static_cast<int16_t>(compat::load_le32(header + 20));
  s->predictor[1] = static_cast<int16_t>(compat::load_le32(header + 24));
  s->index[0] = s->index[1] = 0;
  s->step[0] = s->step[1] = kStep[0];
  s->pending = 0;
  return 0;
}

int32_t Adpcm_DecodeStream(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall) {
  return decode(out, s, wanted, shortfall);
}

int32_t Adpcm_DecodeStream_Music(int16_t** out, AdpcmStream* s, uint32_t wanted, uint32_t* shortfall) {
  return decode(out, s, wanted, shortfall);
}

void Adpcm_GetErrorString(int32_t code, char* text) {
  if (!text) return;
  const char* name = code >= 1 && code <= 12 ? kNames[code] : "Unknown Error";
  std::snprintf(text, 256, "Adpcm Error : %s", name);
}

void Adpcm_GetErrorStringFile(int32_t code, const char* file, char* text, size_t size) {
  if (!text || size == 0) return;
  char error[256];
  Adpcm_GetErrorString(code, error);
  std::snprintf(text, size, "%s\nSur le fichier : %s", error, file ? file : "");
}
