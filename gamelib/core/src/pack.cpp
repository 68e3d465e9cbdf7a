// LZ packing: packed files and the bare streams of COMPRESS archive members.
//
// Stream format (written and read here, and nowhere else):
// - Flag bits come in 32-bit little-endian words, taken most significant
//   bit first; all 32 bits of a word carry flags.  The first word is the
//   first 4 bytes of the stream; each later word stands where its first bit
//   is needed, after the bytes of the items the previous word described.
//   The last word holds its pending bits at the top, the rest 0.
// - Items: 1 = literal byte; 0 0 n1 n0 b = short match, length n + 2
//   (2-5), distance 256 - b (1-256); 0 1 w16 = long match, distance
//   8192 - (w >> 3) (1-8192), length (w & 7) + 2 when w & 7 is non-zero,
//   else one more byte c: length c + 2 (3-257), c = 0 ends the stream.
//   So the end item is 0 1 and the bytes 0 0 0.
// - Matches copy byte by byte and may overlap what they write.
//
// The packer's budget is the source length plus the first flag word: a
// stream of at most length + 4 bytes is a success (exactly length + 4
// included); a longer one is abandoned and the data stored instead.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "compat/bytes.h"
#include "libsvc_internal.h"

namespace vorn {
namespace {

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

}  // namespace

// The search finds, among the earlier positions at most 8,192 bytes back,
// the longest match (at most 257 bytes), the nearest of equal ones, without
// walking every position that shares its first bytes.  It climbs:
//  - the nearest position sharing 3 bytes (a chain of positions by the
//    hash of their first 3 bytes, newest first) gives a first match, of
//    `best` bytes, and no nearer position matches that far;
//  - a longer match shares the best + 1 bytes at p, so each 5-byte gram
//    within them at the same offset: the chain of the gram with the fewest
//    recent positions (counts kept per hash; among the last 16 offsets) is
//    walked from the current match on, newest first, for the nearest
//    position matching best + 1 bytes (below 5 bytes the 3-byte chain
//    serves);
//  - it repeats until no position matches further: the last found is the
//    nearest of the longest.
// With no 3-byte match the answer is 2 bytes at the nearest position
// sharing 2 (a direct table), or nothing.  Every position is linked, even
// within a match: a chain at an offset must hold each position's gram.
namespace {

constexpr size_t kMask = kMaxDist - 1;
// A stretch of equal bytes this long below a chain position is skipped whole.
constexpr size_t kDeep = 16;
constexpr int kHashBits = 14;

// The first K bytes at s, as a little-endian number.
template <int K>
inline uint64_t gram(const uint8_t* s) {
  if constexpr (K == 3) {
    return s[0] | (uint32_t{s[1]} << 8) | (uint32_t{s[2]} << 16);
  } else {
    return compat::load_le32(s) | (uint64_t{s[4]} << 32);
  }
}

// Positions by the hash of their first K bytes, newest first, in a ring
// indexed by position; with kCounted, how many linked positions of the
// last 8,192 have each hash.
template <int K, bool kCounted>
struct Grams {
  int32_t head[1 << kHashBits];
  int32_t ring[kMaxDist];
  uint16_t count[kCounted ? 1 << kHashBits : 1];
  uint16_t hashes[kCounted ? kMaxDist : 1];  // by position, to expire it

  static uint32_t hash_of(uint64_t v) {
    return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
  }
  static uint32_t hash(const uint8_t* s) { return hash_of(gram<K>(s)); }
  void clear() {
    std::memset(head, 0xFF, sizeof head);
    std::memset(count, 0, sizeof count);
  }
  void link(size_t q, uint32_t k) {
    ring[q & kMask] = head[k];
    head[k] = static_cast<int32_t>(q);
    if constexpr (kCounted) {
      if (q >= kMaxDist) --count[hashes[q & kMask]];
      hashes[q & kMask] = static_cast<uint16_t>(k);
      ++count[k];
    }
  }
  uint32_t recent(const uint8_t* s) const { return count[hash(s)]; }
};

}  // namespace

struct LzTables {
  int32_t head2[65536];  // by the two bytes at a position
  Grams<3, false> g3;
  Grams<5, true> g5;
};

namespace {

struct Search {
  const uint8_t* src;
  size_t length;
  LzTables* t;

  // The nearest position c < cb (and within the window from lo) whose
  // first best + 1 bytes are p's, through the chain of p's K-byte gram at
  // offset j (j + K <= best + 1); SIZE_MAX when there is none.  cb is the
  // nearest position matching best bytes, and matches no further.
  //
  // The chain holds no position from p - j on (their gram lies at or after
  // p), but none of them can match further than cb: if c = p - e (e <= j <
  // best) and cb = p - d (d < e) matched best + 1 and best bytes, the bytes
  // from cb to p + best would repeat every e and every d bytes, hence
  // every gcd(d, e) (Fine and Wilf); gcd < d would make p - gcd match
  // further than cb though nearer, and gcd = d would make cb itself match
  // best + 1 bytes.
  template <int K, bool kCounted>
  size_t next_match(const Grams<K, kCounted>& g, size_t p, size_t lo, size_t cb, size_t best,
                    size_t j) const {
    const uint8_t* b = src + p;
    const size_t need = best + 1;
    // The current match shares the gram when it lies within its best bytes.
    int32_t x = j + K <= best && cb + j < p ? g.ring[(cb + j) & kMask] : g.head[g.hash(b + j)];
    const uint64_t want = gram<K>(b + j);
    if (want == (want & 0xFF) * (~uint64_t{0} >> (64 - 8 * K) & 0x0101010101))
      return next_in_stretches(g, x, p, lo, cb, best, j, want);
    for (; x >= 0 && static_cast<size_t>(x) >= lo + j; x = g.ring[static_cast<size_t>(x) & kMask]) {
      if (static_cast<size_t>(x) >= cb + j) continue;
      const size_t c = static_cast<size_t>(x) - j;
      if (src[c + best] != b[best] || gram<K>(src + x) != want) continue;
      if (match_length(src + c, b, need) == need) return c;
    }
    return SIZE_MAX;
  }

  // next_match for a gram of one byte X repeated.  Its chain goes through
  // every stretch of X [s, e) position by position, and within a stretch
  // only one start can do: a match takes in the stretch of X in p's bytes
  // around offset j, [a, eb), so its start is fixed by s when a > 0, by e
  // when that stretch ends before need, else it is the nearest allowed.
  // Deep in a long stretch (looked at every kDeep steps), that one is tried
  // and the walk goes on below s.
  template <int K, bool kCounted>
  size_t next_in_stretches(const Grams<K, kCounted>& g, int32_t x, size_t p, size_t lo, size_t cb, size_t best,
                           size_t j, uint64_t want) const {
    const uint8_t* b = src + p;
    const size_t need = best + 1;
    const uint8_t X = b[j];
    const uint64_t xs = X * 0x0101010101010101ull;
    size_t a = SIZE_MAX, eb = 0;  // found when first needed
    size_t steps = 0;
    for (; x >= 0 && static_cast<size_t>(x) >= lo + j; x = g.ring[static_cast<size_t>(x) & kMask]) {
      const size_t at = static_cast<size_t>(x);
      if (++steps % kDeep == 0 && at >= lo + kDeep && src[at] == X && compat::load_le64(src + at - kDeep) == xs &&
          compat::load_le64(src + at - kDeep / 2) == xs && gram<K>(src + at) == want) {
        if (a == SIZE_MAX) {
          a = stretch_start(p + j, X, p) - p;
          eb = stretch_end(p + j, X, p + need) - p;
        }
        // Starts from `bound` on were walked or lie at cb or later.
        const size_t bound = std::min(cb, at - j + 1);
        const size_t s = stretch_start(at, X, lo);
        const size_t e = stretch_end(at, X, bound + need);
        // A start out of range wraps and is refused; the comparison settles
        // the rest.
        const size_t c = a > 0 ? s - a : eb < need ? e - eb : std::min(e - need, bound - 1);
        if (c < bound && c >= lo && match_length(src + c, b, need) == need) return c;
        if (s < lo + j) break;
        x = static_cast<int32_t>(s);  // the walk goes on from s's link
        continue;
      }
      if (at >= cb + j) continue;
      const size_t c = at - j;
      if (src[c + best] != b[best] || gram<K>(src + at) != want) continue;
      if (match_length(src + c, b, need) == need) return c;
    }
    return SIZE_MAX;
  }

  // The first position from lo to x from which every byte to x is X.
  size_t stretch_start(size_t x, uint8_t X, size_t lo) const {
    const uint64_t xs = X * 0x0101010101010101ull;
    while (x >= lo + 8 && compat::load_le64(src + x - 8) == xs) x -= 8;
    while (x > lo && src[x - 1] == X) --x;
    return x;
  }

  // The first position from x to cap (and the end) whose byte is not X.
  size_t stretch_end(size_t x, uint8_t X, size_t cap) const {
    const uint64_t xs = X * 0x0101010101010101ull;
    cap = std::min(cap, length);
    while (x + 8 <= cap && compat::load_le64(src + x) == xs) x += 8;
    while (x < cap && src[x] == X) ++x;
    return x;
  }

  // The offset from first to last whose gram has the fewest recent positions.
  template <int K>
  static size_t rarest(const Grams<K, true>& g, const uint8_t* b, size_t first, size_t last) {
    size_t j = last;
    uint32_t fewest = g.recent(b + last);
    for (size_t o = first; o < last && fewest; ++o) {
      const uint32_t n = g.recent(b + o);
      if (n < fewest) fewest = n, j = o;
    }
    return j;
  }

  // Longest match at p (p + 1 < length), nearest on ties; len 0 for none.
  void find(size_t p, size_t* len, size_t* dist) const {
    const size_t limit = length - p < kMaxLen ? length - p : kMaxLen;
    const uint8_t* b = src + p;
    const size_t lo = p > kMaxDist ? p - kMaxDist : 0;
    if (limit >= 3) {
      const uint64_t want = gram<3>(b);
      int32_t c = t->g3.head[t->g3.hash(b)];
      while (c >= 0 && static_cast<size_t>(c) >= lo && gram<3>(src + c) != want) c = t->g3.ring[c & kMask];
      if (c >= 0 && static_cast<size_t>(c) >= lo) {
        size_t cb = static_cast<size_t>(c);
        size_t best = 3 + match_length(src + cb + 3, b + 3, limit - 3);
        while (best < limit) {
          size_t next;
          if (best + 1 >= 5) {
            const size_t j = rarest(t->g5, b, best > 19 ? best - 19 : 0, best - 4);
            next = next_match(t->g5, p, lo, cb, best, j);
          } else {
            next = next_match(t->g3, p, lo, cb, best, 0);
          }
          if (next == SIZE_MAX) break;
          cb = next;
          best += 1 + match_length(src + cb + best + 1, b + best + 1, limit - best - 1);
        }
        *len = best;
        *dist = p - cb;
        return;
      }
    }
    const int32_t c = t->head2[key_at(src, p)];
    if (c >= 0 && static_cast<size_t>(c) >= lo) {
      *len = 2;
      *dist = p - static_cast<size_t>(c);
    }
  }

  void link(size_t q) const {
    if (q + 8 <= length) {  // the usual case: every key from one load
      const uint64_t v = compat::load_le64(src + q);
      t->head2[v & 0xFFFF] = static_cast<int32_t>(q);
      t->g3.link(q, t->g3.hash_of(v & 0xFFFFFF));
      t->g5.link(q, t->g5.hash_of(v & 0xFFFFFFFFFF));
      return;
    }
    if (q + 1 >= length) return;  // the last byte has no key
    t->head2[key_at(src, q)] = static_cast<int32_t>(q);
    if (q + 3 > length) return;
    t->g3.link(q, t->g3.hash(src + q));
    if (q + 5 > length) return;
    t->g5.link(q, t->g5.hash(src + q));
  }
};

}  // namespace

size_t lz_pack_tables(const uint8_t* src, size_t length, uint8_t* dst, LzTables* t) {
  std::memset(t->head2, 0xFF, sizeof t->head2);
  t->g3.clear();
  t->g5.clear();
  const Search search{src, length, t};
  Writer w{dst, 4, length};
  size_t p = 0;
  while (p < length && !w.over) {
    size_t best_len = 0, best_dist = 0;
    if (p + 1 < length) {
      search.find(p, &best_len, &best_dist);
      search.link(p);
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
    for (size_t q = p + 1; q < p + best_len; ++q) search.link(q);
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

size_t lz_pack(const uint8_t* src, size_t length, uint8_t* dst) {
  auto t = std::make_unique<LzTables>();
  return lz_pack_tables(src, length, dst, t.get());
}

// Copies len bytes from dist bytes back, as a byte-by-byte copy would: a
// match shorter than its distance is one block; a longer one repeats its
// last dist bytes, copied in blocks of whole periods.
inline void copy_match(uint8_t* o, size_t dist, size_t len) {
  const uint8_t* s = o - dist;
  if (dist >= len) {
    std::memcpy(o, s, len);
    return;
  }
  if (dist == 1) {
    std::memset(o, *s, len);
    return;
  }
  size_t done = 0;
  while (done < len) {  // each pass doubles the period copied
    size_t n = std::min(dist + done, len - done);
    std::memcpy(o + done, s, n);
    done += n;
  }
}

int64_t lz_unpack(const uint8_t* in, size_t in_len, uint8_t* out, size_t out_cap) {
  size_t ip = 0, op = 0;
  uint32_t flags = 0;
  int nbits = 0;
  bool bad = false;
  auto bit = [&]() -> uint32_t {
    if (nbits == 0) {
      if (in_len - ip < 4) {
        bad = true;
        return 0;
      }
      flags = compat::load_le32(in + ip);
      ip += 4;
      nbits = 32;
    }
    uint32_t b = flags >> 31;
    flags <<= 1;
    --nbits;
    return b;
  };
  auto byte = [&]() -> uint32_t {
    if (ip >= in_len) {
      bad = true;
      return 0;
    }
    return in[ip++];
  };
  for (;;) {
    uint32_t b = bit();
    if (bad) return -1;
    if (b) {
      uint32_t v = byte();
      if (bad || op >= out_cap) return -1;
      out[op++] = static_cast<uint8_t>(v);
      continue;
    }
    size_t len, dist;
    if (bit() == 0) {
      uint32_t n = bit() << 1;
      n |= bit();
      uint32_t v = byte();
      len = n + 2;
      dist = 256 - v;
    } else {
      uint32_t word = byte();
      word |= byte() << 8;
      dist = kMaxDist - (word >> 3);
      if (word & 7) {
        len = (word & 7) + 2;
      } else {
        uint32_t c = byte();
        if (bad) return -1;
        if (c == 0) return static_cast<int64_t>(op);
        len = c + 2;
      }
    }
    if (bad || dist > op || len > out_cap - op) return -1;
    copy_match(out + op, dist, len);
    op += len;
  }
}

std::vector<uint8_t> pack_or_store(const std::vector<uint8_t>& data, bool* packed) {
  std::vector<uint8_t> out(data.size() + 4);
  size_t n = lz_pack(data.data(), data.size(), out.data());
  if (n == 0) {
    *packed = false;
    return data;
  }
  out.resize(n);
  *packed = true;
  return out;
}

}  // namespace vorn

namespace {

void fill_header(PackedFileHeader* h, uint32_t method, uint32_t original, uint32_t stored) {
  std::memset(h, 0, sizeof *h);
  h->header_size = GL_PACK_HEADER_SIZE;
  std::strcpy(h->signature, "LZWVORN");
  h->magic256 = 256;
  h->method = method;
  h->original_length = original;
  h->stored_length = stored;
}

// The most one stored byte can stand for: a long match of 257 bytes costs
// 3 bytes and 2 flag bits.
constexpr uint64_t kMaxRatio = 80;

}  // namespace

GL_EXPORT DWORD GL_PackLZW(PackedFileHeader* header, const void* src, void* dst, DWORD length) {
  // The search tables do not grow with the source (see lz_pack_tables).
  auto* tables = static_cast<vorn::LzTables*>(std::malloc(sizeof(vorn::LzTables)));
  if (!tables) {
    GL_QuitWithError("LZW", "erreur malloc 256 K");
    return 0;
  }
  size_t n = vorn::lz_pack_tables(static_cast<const uint8_t*>(src), length, static_cast<uint8_t*>(dst), tables);
  PackedFileHeader h;
  if (n == 0) {
    if (length) std::memcpy(dst, src, length);
    fill_header(&h, 0, length, length);
  } else {
    fill_header(&h, 1, length, static_cast<uint32_t>(n));
  }
  std::free(tables);
  if (header) *header = h;
  return static_cast<DWORD>(n);
}

GL_EXPORT DWORD GL_UnpackLZW(const void* stream, void* dst) {
  // The signature carries no sizes: the stream and destination are trusted.
  int64_t n =
      vorn::lz_unpack(static_cast<const uint8_t*>(stream), SIZE_MAX, static_cast<uint8_t*>(dst), SIZE_MAX);
  return n < 0 ? 0 : static_cast<DWORD>(n);
}

GL_EXPORT int32_t GL_UnpackLZWSafe(const void* stream, DWORD stream_length, void* dst, DWORD capacity) {
  int64_t n = vorn::lz_unpack(static_cast<const uint8_t*>(stream), stream_length, static_cast<uint8_t*>(dst),
                              capacity);
  return n < 0 ? -1 : static_cast<int32_t>(n);
}

GL_EXPORT int32_t GL_SavePackLZW(PackedFileHeader header, LPCSTR name, const void* data) {
  HANDLE h = GL_FileOpen(name, GL_FILE_CREATE);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;
  compat::ByteWriter w(GL_PACK_HEADER_SIZE);
  w.u32(header.header_size);
  w.bytes(header.signature, sizeof header.signature);
  w.u32(header.magic256);
  w.u32(header.method);
  w.u32(header.original_length);
  w.u32(header.stored_length);
  bool ok = GL_FileWrite(h, w.data().data(), static_cast<DWORD>(w.size())) == w.size();
  if (ok && header.stored_length) ok = GL_FileWrite(h, data, header.stored_length) == header.stored_length;
  GL_FileClose(h);
  return ok ? 1 : 0;
}

GL_EXPORT void* GL_LoadPackLZW(PackedFileHeader* header, LPCSTR name) {
  HANDLE h = GL_FileOpen(name, GL_FILE_READ);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return nullptr;
  uint8_t raw[GL_PACK_HEADER_SIZE];
  DWORD got = GL_FileRead(h, raw, 4);
  got += GL_FileRead(h, raw + 4, GL_PACK_HEADER_SIZE - 4);
  compat::ByteReader r(raw, got);
  PackedFileHeader hd;
  hd.header_size = r.u32();
  r.bytes(hd.signature, sizeof hd.signature);
  hd.magic256 = r.u32();
  hd.method = r.u32();
  hd.original_length = r.u32();
  hd.stored_length = r.u32();
  if (!r.ok() || std::strncmp(hd.signature, "LZWVORN", 16) != 0) {
    GL_FileClose(h);
    return nullptr;
  }
  if (header) *header = hd;
  uint64_t file_len = GL_FileGetLen(h);
  std::string why;
  if (hd.header_size != GL_PACK_HEADER_SIZE || hd.magic256 != 256 || hd.method > 1 ||
      hd.stored_length > file_len - GL_PACK_HEADER_SIZE || file_len < GL_PACK_HEADER_SIZE ||
      (hd.method == 0 && hd.stored_length != hd.original_length) ||
      (hd.method == 1 && hd.original_length > hd.stored_length * kMaxRatio)) {
    GL_FileClose(h);
    GL_QuitWithError("LoadPackLZW Error", (std::string("Fichier compressé invalide : ") + name).c_str());
    return nullptr;
  }
  void* out = std::malloc(hd.original_length ? hd.original_length : 1);
  void* stored = hd.method == 1 ? std::malloc(hd.stored_length ? hd.stored_length : 1) : out;
  if (!out || !stored) {
    std::free(out);
    if (stored != out) std::free(stored);
    GL_FileClose(h);
    GL_QuitWithError("LoadPackLZW Error", "erreur malloc");
    return nullptr;
  }
  bool ok = GL_FileRead(h, stored, hd.stored_length) == hd.stored_length;
  if (ok && hd.method == 1) {
    int64_t n = vorn::lz_unpack(static_cast<uint8_t*>(stored), hd.stored_length, static_cast<uint8_t*>(out),
                                hd.original_length);
    ok = n == static_cast<int64_t>(hd.original_length);
  }
  if (stored != out) std::free(stored);
  GL_FileClose(h);
  if (!ok) {
    std::free(out);
    GL_QuitWithError("LoadPackLZW Error", (std::string("Fichier compressé endommagé : ") + name).c_str());
    return nullptr;
  }
  return out;
}
