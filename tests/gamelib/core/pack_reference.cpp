// The LZ stream as the packing rules give it, step by step, with nothing
// taken from the packer:
//  - at each position p, the key is the two bytes at p (little-endian); the
//    positions of a key are chained, newest first, from a table of 65,536
//    heads;
//  - the chain is walked for the longest match (at most 257 bytes, cut at
//    the end of the source) at most 8,192 bytes back, a candidate replacing
//    the best only when strictly longer (the nearest of equal ones wins),
//    the walk stopping at a match of 257; then p joins its chain;
//  - a length below 2, or 2 more than 256 back, is a literal; 2 to 5 within
//    256 a short match; up to 9 a long match with its length in the word,
//    10 to 257 a long match with a length byte; the positions a match
//    covers join their chains unsearched;
//  - flag words fill from the bottom behind a sentinel bit, stand where
//    their first bit is needed, and the last holds its bits at the top;
//  - every byte and every flag word after the first costs its size from a
//    budget of the source's length: a stream that does not fit is nothing.
// Candidates further than 8,192 back are passed over as the rules say;
// since a chain runs newest first, the walk stops at the first of them.
#include "pack_reference.h"

namespace packref {
namespace {

constexpr size_t kLongest = 257;
constexpr size_t kWindow = 8192;

class Stream {
 public:
  explicit Stream(size_t budget) : budget_(budget), out_(4, 0) {}

  void Flag(uint32_t bit) {
    if (word_ >> 32) {  // the sentinel at the top: the word is whole
      Store();
      Spend(4);
      at_ = out_.size();
      out_.resize(out_.size() + 4);
      word_ = 1;
    }
    word_ = (word_ << 1) | bit;
  }
  void Byte(uint8_t b) {
    Spend(1);
    out_.push_back(b);
  }
  // The stream with its last word, or nothing when it did not fit.
  std::vector<uint8_t> Finish() {
    if (over_) return {};
    int bits = 0;
    while (word_ >> (bits + 1)) ++bits;  // below the sentinel
    word_ = (word_ & ((uint64_t{1} << bits) - 1)) << (32 - bits);
    word_ |= uint64_t{1} << 32;
    Store();
    return out_;
  }

 private:
  void Spend(size_t n) {
    if (n > budget_) over_ = true;
    else budget_ -= n;
  }
  void Store() {
    const uint32_t w = static_cast<uint32_t>(word_);
    for (int i = 0; i < 4; ++i) out_[at_ + i] = static_cast<uint8_t>(w >> (8 * i));
  }
  size_t budget_;
  bool over_ = false;
  std::vector<uint8_t> out_;
  size_t at_ = 0;       // where the current word stands
  uint64_t word_ = 1;   // the sentinel, then the bits
};

}  // namespace

std::vector<uint8_t> pack_by_the_rules(const std::vector<uint8_t>& src) {
  const size_t n = src.size();
  std::vector<int32_t> heads(65536, -1), chains(n, -1);
  auto key = [&](size_t p) { return src[p] | (src[p + 1] << 8); };
  auto join = [&](size_t p) {
    if (p + 1 >= n) return;  // the last byte has no key
    chains[p] = heads[key(p)];
    heads[key(p)] = static_cast<int32_t>(p);
  };
  Stream s(n);
  size_t p = 0;
  while (p < n) {
    size_t len = 0, dist = 0;
    if (p + 1 < n) {
      const size_t limit = std::min(n - p, kLongest);
      for (int32_t c = heads[key(p)]; c >= 0 && len < limit; c = chains[c]) {
        const size_t d = p - static_cast<size_t>(c);
        if (d > kWindow) break;
        // Longer than the best only if it also matches at the best's length.
        if (len > 0 && src[c + len] != src[p + len]) continue;
        size_t l = 0;
        while (l < limit && src[c + l] == src[p + l]) ++l;
        if (l > len) len = l, dist = d;
      }
      join(p);
    }
    if (len < 2 || (len == 2 && dist > 256)) {
      s.Flag(1);
      s.Byte(src[p]);
      ++p;
      continue;
    }
    if (len <= 5 && dist <= 256) {
      s.Flag(0);
      s.Flag(0);
      s.Flag(static_cast<uint32_t>((len - 2) >> 1));
      s.Flag(static_cast<uint32_t>((len - 2) & 1));
      s.Byte(static_cast<uint8_t>(256 - dist));
    } else {
      const uint32_t w = static_cast<uint32_t>((kWindow - dist) << 3) | (len <= 9 ? static_cast<uint32_t>(len - 2) : 0);
      s.Flag(0);
      s.Flag(1);
      s.Byte(static_cast<uint8_t>(w));
      s.Byte(static_cast<uint8_t>(w >> 8));
      if (len > 9) s.Byte(static_cast<uint8_t>(len - 2));
    }
    for (size_t q = p + 1; q < p + len; ++q) join(q);
    p += len;
  }
  s.Flag(0);  // the end: a long match of length byte 0
  s.Flag(1);
  s.Byte(0);
  s.Byte(0);
  s.Byte(0);
  return s.Finish();
}

}  // namespace packref
