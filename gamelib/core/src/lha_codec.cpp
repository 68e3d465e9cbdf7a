// -lh5- coder.  Block layout (all bit fields most significant bit first):
//   16 bits  number of codes in the block
//   the code-length tree (19 symbols, 5-bit count; lengths of 0-6 in 3
//   bits, 7 and more as 3 ones then ones ending with a zero; after the
//   third length a 2-bit count of zero lengths), then the 510 character/
//   length code lengths (9-bit count, coded with that tree: 0 = one zero,
//   1 = 3-18 zeros (4 bits), 2 = 20 and more zeros (9 bits), k = length
//   k - 2), then the position tree (14 symbols for -lh5-, 4-bit count,
//   lengths as for the first tree).  A tree of one symbol is a count of 0
//   and the symbol.  Codes are canonical: shorter codes first, then by
//   symbol.  Characters are codes 0-255, a match of length 3-256 code
//   253 + length, followed by its distance - 1 as its bit length (code)
//   and the bits below the top one.
#include "lha_codec.h"

#include <algorithm>
#include <cstring>

namespace vorn::lha {
namespace {

// Code 256 + length - 3 for a match, so the top code 509 is length 256.
constexpr int kNC = 510;  // 256 characters + match lengths 3..256
// Symbols 0 to 2 are zero runs, 3 to 18 the lengths 1 to 16.
constexpr int kNT = 19;
constexpr int kTBit = 5;
constexpr int kCBit = 9;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
// Every code length, and so every decoder table, stops at 16 bits.
constexpr int kMaxLen = 16;

uint16_t g_crc_table[256];
// Filled during static initialisation, before crc16 can run: each entry is its byte shifted right
// eight times, xoring the constant whenever the low bit falls out.
bool g_crc_ready = [] {
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i;
    for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xA001 : r >> 1;
    g_crc_table[i] = static_cast<uint16_t>(r);
  }
  return true;
}();

// ---- Huffman code lengths and codes -------------------------------------

// Code lengths (at most 16) for the frequencies; 0 for unused symbols.
// Returns the number of used symbols.
int make_lengths(const std::vector<uint32_t>& freq, std::vector<uint8_t>* len) {
  int n = static_cast<int>(freq.size());
  len->assign(n, 0);
  std::vector<int> used;
  for (int i = 0; i < n; ++i)
    if (freq[i]) used.push_back(i);
  // With 0 or 1 used symbols all lengths stay 0; the caller writes the single-symbol form instead.
  if (used.size() < 2) return static_cast<int>(used.size());
  // Plain Huffman depths with a node heap.
  struct Node {
    uint64_t w;
    int left, right;
  };
  std::vector<Node> nodes;
  std::vector<int> heap;
  // The heap pops the smallest weight first, ties going to the lower node index, so equal input
  // gives equal trees.
  auto cmp = [&](int a, int b) { return nodes[a].w > nodes[b].w || (nodes[a].w == nodes[b].w && a > b); };
  for (int s : used) {
    // A leaf has left -1 and keeps its symbol in right.
    nodes.push_back({freq[s], -1, s});
    heap.push_back(static_cast<int>(nodes.size()) - 1);
  }
  std::make_heap(heap.begin(), heap.end(), cmp);
  while (heap.size() > 1) {
    std::pop_heap(heap.begin(), heap.end(), cmp);
    int a = heap.back();
    heap.pop_back();
    std::pop_heap(heap.begin(), heap.end(), cmp);
    int b = heap.back();
    heap.pop_back();
    nodes.push_back({nodes[a].w + nodes[b].w, a, b});
    heap.push_back(static_cast<int>(nodes.size()) - 1);
    std::push_heap(heap.begin(), heap.end(), cmp);
  }
  std::vector<int> count(64, 0);
  std::vector<std::pair<int, int>> stack = {{heap[0], 0}};
  while (!stack.empty()) {
    auto [i, d] = stack.back();
    stack.pop_back();
    if (nodes[i].left < 0) {
      // Leaves deeper than 16 are counted at 16; the Kraft fix below makes that valid.
      ++count[std::min(d, kMaxLen)];
    } else {
      stack.push_back({nodes[i].left, d + 1});
      stack.push_back({nodes[i].right, d + 1});
    }
  }
  // Bring the lengths within 16 bits (Kraft sum back to exactly 1).
  uint32_t cum = 0;
  // The Kraft sum scaled by 2^16; depths cut to 16 can push it above 2^16.
  for (int i = kMaxLen; i > 0; --i) cum += static_cast<uint32_t>(count[i]) << (kMaxLen - i);
  // Each pass drops one 16-bit leaf and moves one shorter leaf a level down as two, keeping the
  // leaf count and lowering the sum by exactly 1; a sum of 2^16 + 2 takes two passes.
  while (cum != (1u << kMaxLen)) {
    --count[kMaxLen];
    for (int i = kMaxLen - 1; i > 0; --i) {
      if (count[i]) {
        --count[i];
        count[i + 1] += 2;
        break;
      }
    }
    --cum;
  }
  // Rarest symbols get the longest codes.
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });
  size_t k = 0;
  for (int l = kMaxLen; l > 0; --l)
    for (int c = 0; c < count[l]; ++c) (*len)[used[k++]] = static_cast<uint8_t>(l);
  return static_cast<int>(used.size());
}

// Canonical codes: each length starts where the previous one ended, doubled, and symbols take
// codes in order within a length. Lengths A 1, B 2, C 2 give A 0, B 10, C 11.
void make_codes(const std::vector<uint8_t>& len, std::vector<uint16_t>* code) {
  uint16_t count[18] = {}, start[18] = {};
  for (uint8_t l : len) ++count[l];
  count[0] = 0;
  for (int i = 1; i <= 16; ++i) start[i + 1] = static_cast<uint16_t>((start[i] + count[i]) << 1);
  code->assign(len.size(), 0);
  for (size_t i = 0; i < len.size(); ++i)
    if (len[i]) (*code)[i] = start[len[i]]++;
}

// ---- bit output -------------------------------------------------------------

struct BitWriter {
  // Bits go out most significant first. Bytes past limit are dropped and over is set, but bits
  // still count, so callers check over.
  std::vector<uint8_t>* out;
  size_t limit;
  uint32_t acc = 0;
  int bits = 0;
  bool over = false;
  void put(int n, uint32_t v) {
    for (int i = n - 1; i >= 0; --i) {
      acc = (acc << 1) | ((v >> i) & 1);
      if (++bits == 8) {
        if (out->size() >= limit)
          over = true;
        else
          out->push_back(static_cast<uint8_t>(acc));
        acc = 0;
        bits = 0;
      }
    }
  }
  void flush() {
    // Pads the last byte with zero bits.
    if (bits) put(8 - bits, 0);
  }
};

struct Tree {
  std::vector<uint8_t> len;
  std::vector<uint16_t> code;
  int used = 0;
  // The highest used symbol, which is the only one when used is 1.
  int root = 0;  // the symbol, when only one is used
};

Tree build(const std::vector<uint32_t>& freq) {
  Tree t;
  t.used = make_lengths(freq, &t.len);
  for (size_t i = 0; i < freq.size(); ++i)
    if (freq[i]) t.root = static_cast<int>(i);
  make_codes(t.len, &t.code);
  return t;
}

// Trailing zero lengths are dropped and the count written in nbit bits. A length of 7 or more is 3
// ones then k - 7 more ones and a zero: 9 is written 111110.
void write_pt_len(BitWriter& w, const Tree& t, int nbit, int special) {
  int n = static_cast<int>(t.len.size());
  while (n > 0 && t.len[n - 1] == 0) --n;
  w.put(nbit, n);
  int i = 0;
  while (i < n) {
    int k = t.len[i++];
    if (k <= 6)
      w.put(3, k);
    else
      w.put(k - 3, 0xFFFEu);  // k - 4 ones, then a zero
    // After the third length a 2-bit count of the zero lengths at indices 3 to 5 lets the reader
    // skip them.
    if (i == special) {
      while (i < 6 && t.len[i] == 0) ++i;
      w.put(2, i - 3);
    }
  }
}

// Number of significant bits: 5 gives 3, 0 gives 0.
int bit_length(uint32_t p) {
  int c = 0;
  while (p) {
    p >>= 1;
    ++c;
  }
  return c;
}

struct Code {
  uint16_t c;    // character or 253 + length
  uint16_t pos;  // distance - 1 of a match
};

// Position frequencies are counted by the bit length of distance - 1; with a 13-bit window that is
// at most 13, within np = 14.
void write_block(BitWriter& w, const std::vector<Code>& codes, int np, int pbit) {
  std::vector<uint32_t> cfreq(kNC, 0), pfreq(np, 0);
  for (auto& k : codes) {
    ++cfreq[k.c];
    if (k.c >= 256) ++pfreq[bit_length(k.pos)];
  }
  w.put(16, static_cast<uint32_t>(codes.size()));
  Tree c = build(cfreq);
  if (c.used > 1) {
    // Frequencies of the length codes, then the length tree.
    std::vector<uint32_t> tfreq(kNT, 0);
    int n = kNC;
    while (n > 0 && c.len[n - 1] == 0) --n;
    for (int i = 0; i < n;) {
      int k = c.len[i++];
      if (k == 0) {
        int count = 1;
        while (i < n && c.len[i] == 0) ++i, ++count;
        // Zero runs: 1 or 2 as that many symbol 0, 3 to 18 as symbol 1 and 4 bits, 19 as symbol 0
        // then a run of 18, 20 or more as symbol 2 and 9 bits. The writing loop below must match
        // this exactly.
        if (count <= 2)
          tfreq[0] += count;
        else if (count <= 18)
          ++tfreq[1];
        else if (count == 19)
          ++tfreq[0], ++tfreq[1];
        else
          ++tfreq[2];
      } else {
        ++tfreq[k + 2];
      }
    }
    Tree t = build(tfreq);
    if (t.used > 1) {
      write_pt_len(w, t, kTBit, 3);
    } else {
      // A one-symbol length tree: count 0, then the symbol.
      w.put(kTBit, 0);
      w.put(kTBit, t.root);
    }
    w.put(kCBit, n);
    for (int i = 0; i < n;) {
      int k = c.len[i++];
      if (k == 0) {
        int count = 1;
        while (i < n && c.len[i] == 0) ++i, ++count;
        if (count <= 2) {
          // With a one-symbol length tree all its lengths are 0, so these puts write no bits,
          // matching a reader that consumes none in that case.
          for (int j = 0; j < count; ++j) w.put(t.len[0], t.code[0]);
        } else if (count <= 18) {
          w.put(t.len[1], t.code[1]);
          w.put(4, count - 3);
        } else if (count == 19) {
          w.put(t.len[0], t.code[0]);
          w.put(t.len[1], t.code[1]);
          w.put(4, 15);
        } else {
          w.put(t.len[2], t.code[2]);
          w.put(kCBit, count - 20);
        }
      } else {
        w.put(t.len[k + 2], t.code[k + 2]);
      }
    }
  } else {
    // One character code: a length tree of one symbol 0, then a count of 0 and the symbol.
    w.put(kTBit, 0);
    w.put(kTBit, 0);
    w.put(kCBit, 0);
    w.put(kCBit, c.root);
  }
  Tree p = build(pfreq);
  if (p.used > 1) {
    // Special -1 never matches, so no zero-run field is written for positions.
    write_pt_len(w, p, pbit, -1);
  } else {
    w.put(pbit, 0);
    w.put(pbit, p.root);
  }
  for (auto& k : codes) {
    w.put(c.len[k.c], c.code[k.c]);
    if (k.c >= 256) {
      int b = bit_length(k.pos);
      w.put(p.len[b], p.code[b]);
      // The bits below the top one: distance - 1 of 100 has 7 bits, written as code 7 and the 6
      // bits of 36.
      if (b > 1) w.put(b - 1, k.pos);
    }
  }
}

// ---- bit input ---------------------------------------------------------------

struct BitReader {
  // A left-aligned 64-bit buffer refilled to more than 56 bits; bytes past the end read as zero
  // and are counted in overrun.
  const uint8_t* p;
  size_t n;
  size_t pos = 0;
  uint64_t buf = 0;  // left-aligned
  int cnt = 0;
  size_t overrun = 0;
  void fill() {
    while (cnt <= 56) {
      uint64_t b = 0;
      if (pos < n)
        b = p[pos];
      else
        ++overrun;
      ++pos;
      buf |= b << (56 - cnt);
      cnt += 8;
    }
  }
  uint32_t peek(int k) {
    fill();
    // peek(0) returns 0 directly, as shifting a 64-bit value by 64 is undefined.
    return k ? static_cast<uint32_t>(buf >> (64 - k)) : 0;
  }
  // Callers peek first, so at least k bits are in the buffer.
  void skip(int k) {
    buf <<= k;
    cnt -= k;
  }
  uint32_t get(int k) {
    uint32_t v = peek(k);
    skip(k);
    return v;
  }
};

// Canonical decoding table: a 10-bit direct table, then the slow path.
struct Decoder {
  // first[l] is the first code of length l and offset[l] its index in sorted; codes of up to 10
  // bits are decoded from the fast table, longer ones by scanning lengths 11 to 16.
  std::vector<uint8_t> len;
  uint16_t count[17] = {};
  uint32_t first[17] = {};
  uint16_t offset[17] = {};
  std::vector<uint16_t> sorted;
  std::vector<uint16_t> fast;  // (symbol << 5) | length, or 0xFFFF
  int single = -1;
  static constexpr int kFast = 10;

  bool set(const std::vector<uint8_t>& lengths) {
    len = lengths;
    std::memset(count, 0, sizeof count);
    for (uint8_t l : len) {
      if (l > 16) return false;
      ++count[l];
    }
    count[0] = 0;
    uint32_t code = 0, kraft = 0;
    uint16_t off = 0;
    for (int l = 1; l <= 16; ++l) {
      first[l] = code;
      offset[l] = off;
      off = static_cast<uint16_t>(off + count[l]);
      code = (code + count[l]) << 1;
      kraft += static_cast<uint32_t>(count[l]) << (16 - l);
    }
    // Over-subscribed sets are refused; incomplete ones are accepted, and codes missing from them
    // read as -1.
    if (kraft > (1u << 16)) return false;  // over-subscribed
    sorted.assign(off, 0);
    uint16_t fill[17];
    std::memcpy(fill, offset, sizeof fill);
    for (size_t s = 0; s < len.size(); ++s)
      if (len[s]) sorted[fill[len[s]]++] = static_cast<uint16_t>(s);
    fast.assign(1u << kFast, 0xFFFF);
    for (int l = 1; l <= kFast; ++l)
      for (uint32_t i = 0; i < count[l]; ++i) {
        uint32_t c = first[l] + i;
        uint16_t v = static_cast<uint16_t>((sorted[offset[l] + i] << 5) | l);
        // A code of length l fills 2^(10 - l) slots: the 3-bit code 101 fills the 128 slots from
        // 1010000000 to 1011111111.
        uint32_t lo = c << (kFast - l), hi = (c + 1) << (kFast - l);
        for (uint32_t k = lo; k < hi && k < fast.size(); ++k) fast[k] = v;
      }
    single = -1;
    return true;
  }
  // With a single symbol, read returns it and consumes no bits.
  void set_single(int symbol) { single = symbol; }
  // -1 when no code matches.
  int read(BitReader& r) {
    if (single >= 0) return single;
    uint16_t f = fast[r.peek(kFast)];
    if (f != 0xFFFF) {
      r.skip(f & 31);
      return f >> 5;
    }
    uint32_t bits = r.peek(16);
    for (int l = kFast + 1; l <= 16; ++l) {
      uint32_t c = bits >> (16 - l);
      // Unsigned: a code below first[l] wraps to a large value and fails the test.
      if (c - first[l] < count[l]) {
        r.skip(l);
        return sorted[offset[l] + (c - first[l])];
      }
    }
    return -1;
  }
};

// Mirrors write_pt_len; a zero count means a single symbol, which must be below nn.
bool read_pt_len(BitReader& r, Decoder* d, int nn, int nbit, int special) {
  int n = static_cast<int>(r.get(nbit));
  if (n == 0) {
    int c = static_cast<int>(r.get(nbit));
    if (c >= nn) return false;
    d->set_single(c);
    return true;
  }
  if (n > nn) return false;
  std::vector<uint8_t> len(nn, 0);
  int i = 0;
  while (i < n) {
    int c = static_cast<int>(r.get(3));
    if (c == 7) {
      while (r.get(1)) {
        // Lengths above 16 are refused.
        if (++c > 16) return false;
      }
    }
    len[i++] = static_cast<uint8_t>(c);
    if (i == special) {
      int z = static_cast<int>(r.get(2));
      while (z-- > 0 && i < nn) len[i++] = 0;
    }
  }
  return d->set(len);
}

bool read_c_len(BitReader& r, const Decoder& t, Decoder* d) {
  int n = static_cast<int>(r.get(kCBit));
  if (n == 0) {
    int c = static_cast<int>(r.get(kCBit));
    if (c >= kNC) return false;
    d->set_single(c);
    return true;
  }
  if (n > kNC) return false;
  std::vector<uint8_t> len(kNC, 0);
  // A copy, as read is not const.
  Decoder tt = t;
  int i = 0;
  while (i < n) {
    int c = tt.read(r);
    if (c < 0) return false;
    if (c <= 2) {
      int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(r.get(4)) + 3 : static_cast<int>(r.get(kCBit)) + 20;
      // A zero run longer than the lengths still to come is refused.
      if (zeros > n - i) return false;
      while (zeros-- > 0) len[i++] = 0;
    } else {
      // Symbols 3 to 18 are lengths 1 to 16.
      len[i++] = static_cast<uint8_t>(c - 2);
    }
  }
  return d->set(len);
}

}  // namespace

uint16_t crc16(uint16_t crc, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = static_cast<uint16_t>(g_crc_table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

// Greedy matching over 3-byte hash chains, at most 128 candidates within an 8192-byte window,
// written as blocks of 16384 codes. False once the output would pass limit.
bool encode(const uint8_t* src, size_t n, std::vector<uint8_t>* out, size_t limit) {
  constexpr int kDicBit = 13;
  constexpr size_t kDic = size_t{1} << kDicBit;
  constexpr int kHashBits = 15;
  constexpr int kMaxChain = 128;
  constexpr size_t kBlockCodes = 16384;
  BitWriter w{out, limit};
  std::vector<int32_t> head(size_t{1} << kHashBits, -1);
  // At least one entry, so the table exists for empty input.
  std::vector<int32_t> prev(n ? n : 1, -1);
  auto hash = [&](size_t i) {
    return ((src[i] << 10) ^ (src[i + 1] << 5) ^ src[i + 2]) & ((1u << kHashBits) - 1);
  };
  auto insert = [&](size_t i) {
    // The last two positions have no 3-byte hash.
    if (i + 2 >= n) return;
    uint32_t h = hash(i);
    prev[i] = head[h];
    head[h] = static_cast<int32_t>(i);
  };
  std::vector<Code> codes;
  codes.reserve(kBlockCodes);
  size_t i = 0;
  while (i < n) {
    size_t best = 0, best_dist = 0;
    if (i + 2 < n) {
      size_t limit_len = std::min<size_t>(kMaxMatch, n - i);
      int chain = kMaxChain;
      for (int32_t c = head[hash(i)]; c >= 0 && chain-- > 0; c = prev[c]) {
        size_t dist = i - static_cast<size_t>(c);
        // Distances of at most 8192 give distance - 1 of at most 13 bits, which the position tree
        // holds.
        if (dist > kDic) break;
        // A candidate that differs at index best cannot be longer than the current best.
        if (src[c + best] != src[i + best]) continue;
        size_t l = 0;
        while (l < limit_len && src[c + l] == src[i + l]) ++l;
        if (l > best) {
          best = l;
          best_dist = dist;
          if (l == limit_len) break;
        }
      }
    }
    if (best >= kThreshold) {
      // Code 253 + length: a match of 5 is code 258.
      codes.push_back({static_cast<uint16_t>(best + 256 - kThreshold), static_cast<uint16_t>(best_dist - 1)});
      // Every covered position enters the chains so later matches can start inside this one.
      for (size_t k = 0; k < best; ++k) insert(i + k);
      i += best;
    } else {
      codes.push_back({src[i], 0});
      insert(i);
      ++i;
    }
    // Full blocks are written as they fill, which lets encoding stop early once the limit is
    // passed.
    if (codes.size() == kBlockCodes) {
      write_block(w, codes, kDicBit + 1, 4);
      codes.clear();
      if (w.over) return false;
    }
  }
  if (!codes.empty()) write_block(w, codes, kDicBit + 1, 4);
  w.flush();
  return !w.over;
}

bool decode(const uint8_t* in, size_t n, uint32_t original, int dicbit,
            const std::function<bool(const uint8_t*, size_t)>& put) {
  const size_t dic = size_t{1} << dicbit;
  const int np = dicbit + 1;
  const int pbit = 4;  // -lh4- and -lh5- alike
  // Spaces, so distances before the first output byte copy spaces.
  std::vector<uint8_t> ring(dic, ' ');
  size_t loc = 0, pending = 0;
  uint32_t done = 0;
  BitReader r{in, n};
  Decoder pt, c, p;
  uint32_t left_in_block = 0;
  auto emit = [&](uint8_t b) -> bool {
    ring[loc] = b;
    loc = (loc + 1) & (dic - 1);
    ++pending;
    ++done;
    // The ring is handed out whenever a full window has been written since the last piece, and
    // once at the end.
    if (pending == dic || done == original) {
      // Hand out what the ring holds since the last piece (may wrap).
      size_t startp = (loc + dic - pending) & (dic - 1);
      size_t first = std::min(pending, dic - startp);
      if (!put(ring.data() + startp, first)) return false;
      if (pending > first && !put(ring.data(), pending - first)) return false;
      pending = 0;
    }
    return true;
  };
  while (done < original) {
    if (left_in_block == 0) {
      left_in_block = r.get(16);
      // A block of zero codes is refused, as it would read tables forever without output.
      if (left_in_block == 0) return false;
      if (!read_pt_len(r, &pt, kNT, kTBit, 3)) return false;
      if (!read_c_len(r, pt, &c)) return false;
      if (!read_pt_len(r, &p, np, pbit, -1)) return false;
    }
    --left_in_block;
    int sym = c.read(r);
    if (sym < 0) return false;
    if (sym < 256) {
      if (!emit(static_cast<uint8_t>(sym))) return false;
    } else {
      uint32_t len = static_cast<uint32_t>(sym - 256 + kThreshold);
      int b = p.read(r);
      if (b < 0) return false;
      // Bit lengths 0 and 1 are the value itself; otherwise the top bit plus b - 1 read bits, e.g.
      // 7 and 36 give 100.
      uint32_t pos = b <= 1 ? static_cast<uint32_t>(b) : (1u << (b - 1)) + r.get(b - 1);
      // The source is pos + 1 bytes behind the write position.
      size_t from = (loc + dic - pos - 1) & (dic - 1);
      // Byte by byte, so an overlapping match copies bytes it has just written; output stops at
      // the original size.
      for (uint32_t k = 0; k < len && done < original; ++k) {
        uint8_t v = ring[from];
        from = (from + 1) & (dic - 1);
        if (!emit(v)) return false;
      }
    }
    // fill reads up to 8 bytes ahead, so an overrun of 8 or fewer can come from that lookahead
    // alone.
    if (r.overrun > 8) return false;  // ran past the member's data
  }
  return true;
}

}  // namespace vorn::lha
