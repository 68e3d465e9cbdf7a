// The packer as it stood before its search climbed through grams: four
// hash chains (of 2, 3, 4 and 16 bytes), each walked whole.  Its streams
// are the ones the packer must still write, byte for byte.
#include "pack_reference.h"

#include <cstring>
#include <memory>

#include "compat/bytes.h"

namespace packref {
namespace {

#define KV_INLINE __attribute__((always_inline))

constexpr size_t kMaxLen = 257;
constexpr size_t kMaxDist = 8192;

struct Writer {
  uint8_t* dst;
  size_t pos = 4;  // the first flag word is reserved at 0
  size_t budget;   // what may still be written after the first flag word
  bool over = false;
  size_t flag_at = 0;
  uint32_t flags = 0;
  int nbits = 0;

  bool spend(size_t n) {
    if (over) return false;
    if (n > budget) {
      over = true;
      return false;
    }
    budget -= n;
    return true;
  }
  void bit(uint32_t b) {
    if (nbits == 32) {
      store_word();
      if (!spend(4)) return;
      flag_at = pos;
      pos += 4;
      flags = 0;
      nbits = 0;
    }
    flags = (flags << 1) | b;
    ++nbits;
  }
  void byte(uint8_t v) {
    if (!spend(1)) return;
    dst[pos++] = v;
  }
  void store_word() {
    if (over) return;
    uint32_t w = nbits == 32 ? flags : nbits == 0 ? 0 : flags << (32 - nbits);
    compat::store_le32(dst + flag_at, w);
  }
};

inline uint32_t key_at(const uint8_t* s, size_t p) { return s[p] | (static_cast<uint32_t>(s[p + 1]) << 8); }

// Length of the common prefix of a and b, at most limit.
inline size_t match_length(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t l = 0;
  while (l + 8 <= limit) {
    uint64_t x = compat::load_le64(a + l) ^ compat::load_le64(b + l);
    if (x) return l + (static_cast<size_t>(__builtin_ctzll(x)) >> 3);
    l += 8;
  }
  while (l < limit && a[l] == b[l]) ++l;
  return l;
}

// Positions are chained by their first 2 bytes (the head only) and by a
// hash of their first 3, 4 and 16 bytes; a match of 16 or more is in the
// 16-byte chain, else one of 4 to 15 in the 4-byte chain, else the nearest
// sharing 3, else 2 bytes.
struct LzTables {
  static constexpr size_t kRing = kMaxDist;
  int32_t head2[65536], head3[65536], head4[65536], head16[65536];
  int32_t ring3[kRing], ring4[kRing], ring16[kRing];
};

size_t pack_tables(const uint8_t* src, size_t length, uint8_t* dst, LzTables* t) {
  std::memset(t->head2, 0xFF, sizeof t->head2);
  std::memset(t->head3, 0xFF, sizeof t->head3);
  std::memset(t->head4, 0xFF, sizeof t->head4);
  std::memset(t->head16, 0xFF, sizeof t->head16);
  constexpr size_t kMask = LzTables::kRing - 1;
  auto hash3 = [src](size_t q) {
    uint32_t v = src[q] | (uint32_t{src[q + 1]} << 8) | (uint32_t{src[q + 2]} << 16);
    return (v * 2654435761u) >> 16;
  };
  auto hash4 = [src](size_t q) { return (compat::load_le32(src + q) * 2654435761u) >> 16; };
  auto hash16 = [src](size_t q) {
    uint64_t v = compat::load_le64(src + q) * 0x9E3779B97F4A7C15ull ^
                 compat::load_le64(src + q + 8) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<uint32_t>(v >> 48);
  };
  Writer w{dst, 4, length};
  size_t p = 0;
  auto link = [&](size_t q) KV_INLINE {
    const int32_t here = static_cast<int32_t>(q);
    if (q + 16 <= length) {  // the usual case: every key, from two loads
      const uint64_t v = compat::load_le64(src + q);
      const uint32_t k3 = ((static_cast<uint32_t>(v) & 0xFFFFFF) * 2654435761u) >> 16;
      const uint32_t k4 = (static_cast<uint32_t>(v) * 2654435761u) >> 16;
      const uint32_t k16 = static_cast<uint32_t>(
          (v * 0x9E3779B97F4A7C15ull ^ compat::load_le64(src + q + 8) * 0xC2B2AE3D27D4EB4Full) >> 48);
      const size_t slot = q & kMask;
      t->head2[v & 0xFFFF] = here;
      t->ring3[slot] = t->head3[k3];
      t->head3[k3] = here;
      t->ring4[slot] = t->head4[k4];
      t->head4[k4] = here;
      t->ring16[slot] = t->head16[k16];
      t->head16[k16] = here;
      return;
    }
    if (q + 1 >= length) return;  // the last byte has no key
    t->head2[key_at(src, q)] = here;
    if (q + 3 > length) return;
    uint32_t k = hash3(q);
    t->ring3[q & kMask] = t->head3[k];
    t->head3[k] = here;
    if (q + 4 > length) return;
    k = hash4(q);
    t->ring4[q & kMask] = t->head4[k];
    t->head4[k] = here;
  };
  // Longest match of at least `min` bytes along one chain, nearest on ties.
  auto walk = [&](int32_t c, const int32_t* ring, size_t min, size_t limit, size_t* len, size_t* dist) KV_INLINE {
    size_t best = min - 1;
    const uint8_t* b = src + p;
    for (; c >= 0; c = ring[static_cast<size_t>(c) & kMask]) {
      size_t d = p - static_cast<size_t>(c);
      if (d > kMaxDist) break;  // newest first: the rest are further
      const uint8_t* a = src + c;
      if (a[best] != b[best]) continue;  // cannot be longer
      size_t l = match_length(a, b, limit);
      if (l > best) {
        best = l;
        *dist = d;
        if (l == limit) break;
      }
    }
    if (*dist) *len = best;
    return *dist != 0;
  };
  while (p < length && !w.over) {
    size_t best_len = 0, best_dist = 0;
    if (p + 1 < length) {
      size_t limit = length - p < kMaxLen ? length - p : kMaxLen;
      bool found = (limit >= 16 && walk(t->head16[hash16(p)], t->ring16, 16, limit, &best_len, &best_dist)) ||
                   (limit >= 4 && walk(t->head4[hash4(p)], t->ring4, 4, limit, &best_len, &best_dist));
      if (!found && limit >= 3) {
        for (int32_t c = t->head3[hash3(p)]; c >= 0; c = t->ring3[static_cast<size_t>(c) & kMask]) {
          size_t d = p - static_cast<size_t>(c);
          if (d > kMaxDist) break;
          if (src[c] == src[p] && src[c + 1] == src[p + 1] && src[c + 2] == src[p + 2]) {
            best_len = 3;
            best_dist = d;
            found = true;
            break;
          }
        }
      }
      if (!found) {
        int32_t c = t->head2[key_at(src, p)];
        if (c >= 0 && p - static_cast<size_t>(c) <= kMaxDist) {
          best_len = 2;
          best_dist = p - static_cast<size_t>(c);
        }
      }
      link(p);
    }
    if (best_len < 2 || (best_len == 2 && best_dist > 256)) {
      w.bit(1);
      w.byte(src[p]);
      ++p;
      continue;
    }
    if (best_len <= 5 && best_dist <= 256) {
      uint32_t n = static_cast<uint32_t>(best_len - 2);
      w.bit(0);
      w.bit(0);
      w.bit(n >> 1);
      w.bit(n & 1);
      w.byte(static_cast<uint8_t>(256 - best_dist));
    } else {
      uint32_t word = static_cast<uint32_t>(kMaxDist - best_dist) << 3;
      w.bit(0);
      w.bit(1);
      if (best_len <= 9) {
        word |= static_cast<uint32_t>(best_len - 2);
        w.byte(static_cast<uint8_t>(word));
        w.byte(static_cast<uint8_t>(word >> 8));
      } else {
        w.byte(static_cast<uint8_t>(word));
        w.byte(static_cast<uint8_t>(word >> 8));
        w.byte(static_cast<uint8_t>(best_len - 2));
      }
    }
    for (size_t q = p + 1; q < p + best_len; ++q) link(q);
    p += best_len;
  }
  // End item.
  w.bit(0);
  w.bit(1);
  w.byte(0);
  w.byte(0);
  w.byte(0);
  if (w.over) return 0;
  w.store_word();
  return w.pos;
}

}  // namespace

std::vector<uint8_t> four_chain_pack(const std::vector<uint8_t>& src) {
  auto t = std::make_unique<LzTables>();
  std::vector<uint8_t> out(src.size() + 4);
  out.resize(pack_tables(src.data(), src.size(), out.data(), t.get()));
  return out;
}

}  // namespace packref
