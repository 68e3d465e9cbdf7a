// LZ packer and unpacker, packed files.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string_view>

#include "compat/bytes.h"
#include "libsvc_testutil.h"
#include "pack_reference.h"

namespace {

using libsvc::WorkDir;

// dst holds the source length plus 4 bytes, that is the source plus one flag word, the most a
// packed stream may take. GL_PackLZW returns the stream's length; 0 means the data was stored (see
// IncompressibleAndTinyDataIsStored), which gives an empty vector. The header is copied out when
// asked for.
std::vector<uint8_t> pack(const std::vector<uint8_t>& src, PackedFileHeader* h = nullptr) {
  std::vector<uint8_t> dst(src.size() + 4);
  PackedFileHeader hd;
  DWORD n = GL_PackLZW(&hd, src.data(), dst.data(), static_cast<DWORD>(src.size()));
  if (h) *h = hd;
  dst.resize(n);
  return dst;
}

// Runs the bounded unpacker with room for cap bytes. A negative result, meaning the stream was
// refused, becomes the marker {0xDE, 0xAD}, which the broken-stream tests expect.
std::vector<uint8_t> unpack(const std::vector<uint8_t>& stream, size_t cap) {
  std::vector<uint8_t> out(cap);
  int32_t n =
      GL_UnpackLZWSafe(stream.data(), static_cast<DWORD>(stream.size()), out.data(), static_cast<DWORD>(cap));
  if (n < 0) return {0xDE, 0xAD};
  out.resize(static_cast<size_t>(n));
  return out;
}

// One decoded item. A literal has length 1 and distance 0.
struct Item {
  bool literal;
  size_t len, dist;
};

// Lists the items of a stream (32 flag bits per word, see pack.cpp).
std::vector<Item> items(const std::vector<uint8_t>& s) {
  // Decodes a stream the way the unpacker does. A 32-bit little-endian flag word is read only when
  // the previous one is used up, so it stands just before the bytes of the item that needs its
  // first bit. Bits are taken from the top. s.at() throws rather than reading past the end.
  std::vector<Item> out;
  size_t ip = 0;
  uint32_t flags = 0;
  int nbits = 0;
  auto bit = [&] {
    if (nbits == 0) {
      flags = compat::load_le32(&s.at(ip));
      ip += 4;
      nbits = 32;
    }
    uint32_t b = flags >> 31;
    flags <<= 1;
    --nbits;
    return b;
  };
  for (;;) {
    // Flag 1 is a literal: one source byte follows.
    if (bit()) {
      out.push_back({true, 1, 0});
      ++ip;
    } else if (bit() == 0) {
      uint32_t n = bit() << 1;
      n |= bit();
      out.push_back({false, n + 2, 256u - s.at(ip++)});
    } else {
      uint32_t w = s.at(ip) | (s.at(ip + 1) << 8);
      ip += 2;
      size_t len = (w & 7) ? (w & 7) + 2 : 0;
      if (!len) {
        uint8_t c = s.at(ip++);
        if (c == 0) return out;
        len = c + 2u;
      }
      out.push_back({false, len, 8192 - (w >> 3)});
    }
  }
}

// Empty when both streams are the same, else where they part: the item,
// its place in the source, and what each stream holds there.
std::string first_difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  // An empty stream, stored or too long, cannot be decoded, so only the sizes are reported.
  if (got == want) return "";
  if (got.empty() || want.empty())
    return "stream of " + std::to_string(got.size()) + " bytes, expected " + std::to_string(want.size());
  auto a = items(got), b = items(want);
  size_t at = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].literal != b[i].literal || a[i].len != b[i].len || a[i].dist != b[i].dist)
      return "item " + std::to_string(i) + " at byte " + std::to_string(at) + ": length " +
             std::to_string(a[i].len) + " distance " + std::to_string(a[i].dist) + ", expected length " +
             std::to_string(b[i].len) + " distance " + std::to_string(b[i].dist);
    // Sums the lengths of the items before the first difference, giving its byte offset in the
    // source.
    at += a[i].len;
  }
  return "same items, streams of " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         " bytes";
}

// The first zero is a literal. The other 999 are three matches of 257 at distance 1 and one of 228
// (length byte 0xE2 = 226, plus 2): 1 + 771 + 228 = 1000. The 11 flag bits 10101010101, put at the
// top of the word, give 0xAAA00000. Stored length: 4 + 1 + 9 + 3 + 3 = 20.
TEST(Pack, ThousandZerosAreOneLiteralThenLongMatchesOfDistanceOne) {
  std::vector<uint8_t> zeros(1000, 0);
  PackedFileHeader h;
  auto s = pack(zeros, &h);
  // Flags 1 01 01 01 01 01 at the top of the only word.
  const std::vector<uint8_t> expect = {0x00, 0x00, 0xA0, 0xAA,  // flag word 0xAAA00000
                                       0x00,                    // literal
                                       0xF8, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF,  // 3 x 257
                                       0xF8, 0xFF, 0xE2,                                      // 228
                                       0x00, 0x00, 0x00};                                     // end
  EXPECT_EQ(s, expect);
  EXPECT_EQ(h.header_size, 36u);
  EXPECT_STREQ(h.signature, "LZWVORN");
  EXPECT_EQ(h.magic256, 256u);
  EXPECT_EQ(h.method, 1u);
  EXPECT_EQ(h.original_length, 1000u);
  EXPECT_EQ(h.stored_length, 20u);
  EXPECT_EQ(unpack(s, 1000), zeros);
}

// Every packed stream must match its header's stored length. It must unpack to the input through
// both the bounded and the plain unpacker, and no item may exceed 257 bytes or reach more than
// 8192 back.
TEST(Pack, RoundTripsOfEveryKindOfInput) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"text", libsvc::text_like(20000)},
      {"binary", libsvc::binary_like(30000)},
      {"long runs", std::vector<uint8_t>(5000, 0x55)},
      {"run then text",
       [] {
         auto v = std::vector<uint8_t>(600, 9);
         auto t = libsvc::text_like(3000, 5);
         v.insert(v.end(), t.begin(), t.end());
         return v;
       }()},
  };
  for (auto& c : cases) {
    PackedFileHeader h;
    auto s = pack(c.data, &h);
    ASSERT_GT(s.size(), 0u) << c.what;
    EXPECT_EQ(h.stored_length, s.size()) << c.what;
    EXPECT_EQ(unpack(s, c.data.size()), c.data) << c.what;
    EXPECT_EQ(GL_UnpackLZW(s.data(), std::vector<uint8_t>(c.data.size()).data()), c.data.size()) << c.what;
    for (auto& it : items(s)) {
      EXPECT_LE(it.len, 257u);
      EXPECT_LE(it.dist, 8192u);
    }
  }
}

// The items a full walk of the two-byte chains chooses (the longest match
// at most 8,192 back, the nearest of equal ones), as the packer must.
std::vector<Item> full_search_items(const std::vector<uint8_t>& src) {
  // chains has one slot per position (plus one). key is the two bytes at q, little-endian. link
  // puts q at the head of its key's chain; the last byte has no second byte, so it never joins.
  std::vector<Item> out;
  std::vector<int32_t> heads(65536, -1), chains(src.size() + 1, -1);
  const size_t n = src.size();
  auto key = [&](size_t q) { return src[q] | (uint32_t{src[q + 1]} << 8); };
  auto link = [&](size_t q) {
    if (q + 1 >= n) return;
    chains[q] = heads[key(q)];
    heads[key(q)] = static_cast<int32_t>(q);
  };
  size_t p = 0;
  while (p < n) {
    size_t best = 0, dist = 0;
    if (p + 1 < n) {
      size_t limit = std::min<size_t>(n - p, 257);
      // Chains run newest first, so the first candidate more than 8192 back ends the walk: every
      // one after it is older still.
      for (int32_t c = heads[key(p)]; c >= 0; c = chains[static_cast<size_t>(c)]) {
        if (p - static_cast<size_t>(c) > 8192) break;
        size_t l = 0;
        while (l < limit && src[static_cast<size_t>(c) + l] == src[p + l]) ++l;
        // Only a strictly longer match replaces the best, so of equal lengths the nearer one,
        // found first, wins. Reaching limit (the remaining bytes, at most 257) ends the walk,
        // since nothing can be longer.
        if (l > best) {
          best = l;
          dist = p - static_cast<size_t>(c);
          if (l == limit) break;
        }
      }
      link(p);
    }
    // A match of 2 more than 256 back becomes a literal, because only the short form, whose byte
    // reaches 256 back, can hold length 2.
    if (best < 2 || (best == 2 && dist > 256)) {
      out.push_back({true, 1, 0});
      ++p;
      continue;
    }
    out.push_back({false, best, dist});
    // The positions a match covers join their chains without being searched.
    for (size_t q = p + 1; q < p + best; ++q) link(q);
    p += best;
  }
  return out;
}

// The packer's items must equal those of the exhaustive search on text, records, a run and a 160 x
// 200 picture. The picture has a gradient in its first 60 rows, a flat band in the next 60, then a
// sparse pattern.
TEST(Pack, ChoosesTheItemsOfTheFullSearch) {
  std::vector<std::vector<uint8_t>> inputs = {
      libsvc::text_like(40000), libsvc::binary_like(40000), std::vector<uint8_t>(3000, 7)};
  // A picture: gradients, flat areas and a repeated pattern.
  std::vector<uint8_t> picture;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 160; ++x)
      picture.push_back(static_cast<uint8_t>(y < 60 ? x / 8 : y < 120 ? 5 : (x * y) % 7 == 0 ? 200 : x % 13));
  inputs.push_back(picture);
  // Short inputs, where the end cuts matches.
  for (size_t len = 0; len < 40; ++len) {
    auto t = libsvc::text_like(len, static_cast<uint32_t>(len));
    // Folding short texts onto three letters makes overlapping matches that the end of the input
    // cuts off.
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>('a' + t[i] % 3);
    inputs.push_back(t);
  }
  for (const auto& in : inputs) {
    auto s = pack(in);
    // A stored result has no items to compare.
    if (s.empty()) continue;  // stored
    auto got = items(s);
    auto want = full_search_items(in);
    ASSERT_EQ(got.size(), want.size()) << in.size();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].literal, want[i].literal) << in.size() << " item " << i;
      EXPECT_EQ(got[i].len, want[i].len) << in.size() << " item " << i;
      EXPECT_EQ(got[i].dist, want[i].dist) << in.size() << " item " << i;
    }
  }
}

// Byte for byte the stream of the packing rules, on every distinct file of
// the sample disc: pictures of both depths, sprite banks, maps, saved
// games, sounds, videos, texts.
TEST(Pack, SameStreamAsThePackingRulesOnEverySampleFile) {
  kvtest::TempDir dir("pack");
  ASSERT_TRUE(kvtest::sample_disc(dir / "disc", dir / "install"));
  // Under the sanitizers, two files of each kind, their first 16 KB.
  const size_t cap = kvtest::kSanitizers ? 16384 : SIZE_MAX;
  std::map<std::string, int> kinds;
  std::set<size_t> seen;
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file()) continue;
    std::string kind = e.path().extension().string();
    for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (kvtest::kSanitizers && ++kinds[kind] > 2) continue;
    auto data = kvtest::read_file(e.path().string());
    if (data.size() > cap) data.resize(cap);
    const size_t key = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    // Files with the same content, judged by a hash of their bytes, are packed only once.
    if (!seen.insert(key).second) continue;
    ++files;
    ASSERT_EQ(first_difference(pack(data), packref::pack_by_the_rules(data)), "") << e.path();
  }
  // The walk must have compared enough distinct files to mean something.
  EXPECT_GT(files, kvtest::kSanitizers ? 20u : 100u);
}

// The same on generated data: noise, runs and periodic stretches of every
// period and length (the packer leaves most of a periodic stretch out of
// its chains), text, records, and their mixtures, long and short.
TEST(Pack, SameStreamAsThePackingRulesOnRandomData) {
  // The fixed seed makes every case reproducible from its number.
  std::mt19937 rng(23);
  auto piece = [&](std::vector<uint8_t>& v, size_t n) {
    switch (rng() % 7) {
      case 0: {  // a run
        v.insert(v.end(), n, static_cast<uint8_t>(rng()));
        break;
      }
      case 1: {  // a period of 2 to 300 bytes, broken now and then
        const size_t d = 2 + rng() % 299;
        // Half of the periodic pieces break about once in 5000 bytes; the others break once in 10
        // to 69.
        const uint32_t breaks = rng() % 2 ? 5000 : 10 + rng() % 60;
        auto unit = libsvc::noise(d, static_cast<uint32_t>(rng()));
        for (size_t i = 0; i < n; ++i)
          v.push_back(rng() % breaks == 0 ? static_cast<uint8_t>(rng()) : unit[i % d]);
        break;
      }
      case 2: {  // an earlier stretch again, up to 9,000 bytes back
        if (v.empty()) break;
        // Starts up to 9,000 bytes back, beyond the 8,192-byte window, so some repeats are out of
        // reach. Copying byte by byte lets the copy overlap its own new bytes.
        const size_t from = v.size() - 1 - rng() % std::min<size_t>(v.size(), 9000);
        for (size_t i = 0; i < n; ++i) v.push_back(v[from + i]);
        break;
      }
      case 3: {
        auto t = libsvc::text_like(n, static_cast<uint32_t>(rng()));
        v.insert(v.end(), t.begin(), t.end());
        break;
      }
      case 4: {
        auto t = libsvc::binary_like(n, static_cast<uint32_t>(rng()));
        v.insert(v.end(), t.begin(), t.end());
        break;
      }
      case 5: {  // two or three letters: matches of every length overlap everywhere
        const uint32_t letters = 2 + rng() % 2;
        for (size_t i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>('a' + rng() % letters));
        break;
      }
      default: {
        auto t = libsvc::noise(n, static_cast<uint32_t>(rng()));
        v.insert(v.end(), t.begin(), t.end());
        break;
      }
    }
  };
  const int cases = kvtest::kSanitizers ? 60 : 300;
  for (int c = 0; c < cases; ++c) {
    std::vector<uint8_t> data;
    // Cases cycle through sizes below 40, below 3,000 and below 60,000. Odd cases build from
    // pieces of up to 600 bytes, even ones from pieces of up to 20,000; the resize trims the last
    // piece.
    const size_t target = c % 3 == 0 ? rng() % 40 : c % 3 == 1 ? rng() % 3000 : rng() % 60000;
    while (data.size() < target) piece(data, 1 + rng() % (c % 2 ? 600 : 20000));
    data.resize(target);
    ASSERT_EQ(first_difference(pack(data), packref::pack_by_the_rules(data)), "")
        << "case " << c << ", " << target << " bytes";
  }
}

// The same where stretches of one byte (and of two alternating bytes)
// meet every boundary: the window's far end, the end of the input, the
// start of the input, the longest match, each other with one byte between.
TEST(Pack, SameStreamAsThePackingRulesAroundStretchesOfOneByte) {
  auto stretch = [](std::vector<uint8_t>& v, size_t n, uint8_t x) { v.insert(v.end(), n, x); };
  auto text = [](std::vector<uint8_t>& v, size_t n, uint32_t seed) {
    auto t = libsvc::text_like(n, seed);
    v.insert(v.end(), t.begin(), t.end());
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> make;
  } cases[] = {
      {"longer than the window, then shorter ones",
       [&](auto& v) {
         stretch(v, 20000, 0);
         // Lengths around the 257-byte longest match, the 256-byte short reach and the short and
         // long length limits 5 and 9, each after 40 bytes of text.
         for (size_t n : {300u, 257u, 258u, 256u, 9u, 5u, 4u, 3u}) text(v, 40, 2), stretch(v, n, 0);
       }},
      {"ends the input", [&](auto& v) { text(v, 3000, 3), stretch(v, 700, 'e'), text(v, 50, 3), stretch(v, 300, 'e'); }},
      {"starts the input, then again with the same tail",
       [&](auto& v) {
         stretch(v, 40, 'a'), v.push_back('b'), text(v, 100, 4), stretch(v, 40, 'a'), v.push_back('b');
         stretch(v, 41, 'a'), v.push_back('b'), stretch(v, 39, 'a'), v.push_back('b');
       }},
      {"starts at the window's far end",
       [&](auto& v) {
         // Each block q, 30 z's, y is 32 bytes, and the text after it is back - 32 bytes. The
         // second block therefore starts exactly `back` bytes after the first: reachable at 8192
         // and 8191, out of reach at 8193 and 8200.
         for (size_t back : {8192u, 8193u, 8191u, 8200u}) {
           v.push_back('q'), stretch(v, 30, 'z'), v.push_back('y');
           text(v, back - 32, static_cast<uint32_t>(back));
           v.push_back('q'), stretch(v, 30, 'z'), v.push_back('y');
         }
       }},
      {"between the same bytes, every length",
       [&](auto& v) {
         // Stretches of 0 to 36 sevens between the same bytes, first with n rising, then falling.
         for (size_t n = 1; n < 80; ++n) v.push_back('A'), v.push_back('B'), stretch(v, n % 37, 7), v.push_back('C');
         for (size_t n = 80; n-- > 1;) v.push_back('A'), v.push_back('B'), stretch(v, n % 37, 7), v.push_back('C');
       }},
      {"two alternating bytes", [&](auto& v) {
         for (size_t n : {5000u, 9000u, 17u, 300u, 8u})
           for (size_t i = 0; i < n; ++i) v.push_back(i % 2 ? 0x12 : 0x34);
       }},
  };
  for (auto& c : cases) {
    std::vector<uint8_t> data;
    c.make(data);
    ASSERT_EQ(first_difference(pack(data), packref::pack_by_the_rules(data)), "") << c.what;
  }
  // Stretches of a few bytes, of lengths near the boundaries, with short
  // separators: matches start and end inside stretches everywhere.
  std::mt19937 rng(41);
  // Lengths on either side of 2, 5, 9, 257 and 8192, lengthened by up to 39 in a quarter of cases.
  // Bytes 0 to 2 let neighbouring stretches share values, and 0 to 3 separator bytes of 0 to 4
  // fall between them.
  const size_t lengths[] = {1, 2, 3, 4, 5, 6, 9, 17, 255, 256, 257, 258, 259, 514, 8191, 8192, 8193};
  for (int round = 0; round < (kvtest::kSanitizers ? 4 : 20); ++round) {
    std::vector<uint8_t> data;
    while (data.size() < 60000) {
      stretch(data, lengths[rng() % std::size(lengths)] + (rng() % 4 == 0 ? rng() % 40 : 0),
              static_cast<uint8_t>(rng() % 3));
      for (uint32_t k = rng() % 4; k > 0; --k) data.push_back(static_cast<uint8_t>(rng() % 5));
    }
    ASSERT_EQ(first_difference(pack(data), packref::pack_by_the_rules(data)), "") << "round " << round;
  }
}

TEST(Pack, MoreThanThirtyTwoFlagsFillSecondWord) {
  // Forty distinct bytes: forty literal flags, so the second flag word
  // stands after the 32 literals of the first.
  std::vector<uint8_t> src;
  // i * 7 for i below 40 stays distinct modulo 256, so no two-byte key repeats and the first 40
  // bytes are all literals.
  for (int i = 0; i < 40; ++i) src.push_back(static_cast<uint8_t>(i * 7));
  for (int i = 0; i < 40; ++i) src.push_back(static_cast<uint8_t>(i * 7));  // then one long match
  auto s = pack(src);
  ASSERT_GT(s.size(), 0u);
  // The 33rd flag opens the second word, which stands after the 32 literal bytes counted by the
  // first.
  EXPECT_EQ(compat::load_le32(s.data()), 0xFFFFFFFFu);  // 32 literals
  EXPECT_EQ(std::vector<uint8_t>(s.begin() + 4, s.begin() + 36),
            std::vector<uint8_t>(src.begin(), src.begin() + 32));
  EXPECT_EQ(unpack(s, src.size()), src);
}

TEST(Pack, IncompressibleAndTinyDataIsStored) {
  // The case 102 becomes the two bytes {1, 1}. They cannot match, and two literals plus the three
  // bytes of the end item do not fit in a budget of 2. For each size the result is 0, method 0,
  // stored length equal to original, and dst holds a copy of the source.
  for (size_t n : {0u, 1u, 5u, 1000u, 70000u, 2u + 100u}) {
    auto src = n == 102 ? std::vector<uint8_t>{1, 1} : libsvc::noise(n);
    n = src.size();
    PackedFileHeader h;
    std::vector<uint8_t> dst(n + 4, 0xCC);
    EXPECT_EQ(GL_PackLZW(&h, src.data(), dst.data(), static_cast<DWORD>(n)), 0u) << n;
    EXPECT_EQ(h.method, 0u);
    EXPECT_EQ(h.original_length, n);
    EXPECT_EQ(h.stored_length, n);
    EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin())) << n;
  }
}

TEST(Pack, MatchesReachBackExactly8192Bytes) {
  for (size_t gap : {8192u, 8193u}) {
    // A unique noise block, packable filler, the block again `gap` bytes on.
    auto src = libsvc::text_like(gap + 64, 11);
    auto block = libsvc::noise(64, 12);
    std::copy(block.begin(), block.end(), src.begin());
    // The unique noise block appears at 0 and again `gap` bytes later, so only that copy can
    // supply matches at distance `gap`.
    std::copy(block.begin(), block.end(), src.begin() + static_cast<long>(gap));
    auto s = pack(src);
    ASSERT_GT(s.size(), 0u);
    size_t far_bytes = 0;
    for (auto& it : items(s)) far_bytes += (!it.literal && it.dist == gap) ? it.len : 0;
    EXPECT_EQ(far_bytes, gap == 8192 ? 64u : 0u) << gap;
    EXPECT_EQ(unpack(s, src.size()), src);
  }
}

TEST(Pack, RunsLongerThan257AreCut) {
  std::vector<uint8_t> src(2000, 'x');
  auto its = items(pack(src));
  size_t total = 0;
  for (auto& it : its) {
    EXPECT_LE(it.len, 257u);
    total += it.len;
  }
  EXPECT_EQ(total, 2000u);
  // 1999 bytes after the first literal need at least eight matches of at most 257.
  EXPECT_GE(its.size(), 8u);
}

// Every case must be refused rather than overrun: cut streams, a missing end item, one byte less
// room than needed, an empty stream.
TEST(Pack, BrokenStreamsAreRefusedWithoutOverrun) {
  auto good = pack(libsvc::text_like(2000));
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    size_t cap;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       2000},
      {"no end item", std::vector<uint8_t>(good.begin(), good.end() - 3), 2000},
      {"output too small", good, 1999},
      {"empty", {}, 10},
      {"match before the start", {0, 0, 0, 0x40, 0xF8, 0xFF, 0x05}, 100},  // 0 1: long match, distance 1
      {"short match before start", {0x00, 0, 0, 0, 0xFF}, 100},
  };
  for (auto& c : cases) EXPECT_EQ(unpack(c.stream, c.cap), (std::vector<uint8_t>{0xDE, 0xAD})) << c.what;
}

class PackedFile : public WorkDir {};

// The file is a 36-byte header, then either the stream or, when n is 0, the stored copy of the
// source that dst holds. Loading under the name in another case must still find the file. The
// returned buffer is released with std::free.
TEST_F(PackedFile, SaveAndLoadRoundTrip) {
  for (auto data : {libsvc::text_like(5000), libsvc::noise(300)}) {
    std::vector<uint8_t> dst(data.size() + 4);
    PackedFileHeader h;
    DWORD n = GL_PackLZW(&h, data.data(), dst.data(), static_cast<DWORD>(data.size()));
    ASSERT_EQ(GL_SavePackLZW(h, "Texte.pak", dst.data()), 1);
    auto bytes = kvtest::read_file(dir / "Texte.pak");
    ASSERT_EQ(bytes.size(), 36 + (n ? n : data.size()));
    EXPECT_EQ(compat::load_le32(bytes.data()), 36u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data()) + 4, 8), std::string("LZWVORN\0", 8));
    EXPECT_EQ(compat::load_le32(bytes.data() + 20), 256u);
    EXPECT_EQ(compat::load_le32(bytes.data() + 24), n ? 1u : 0u);
    PackedFileHeader back;
    void* p = GL_LoadPackLZW(&back, "TEXTE.PAK");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, data.data(), data.size()), 0);
    EXPECT_EQ(back.original_length, data.size());
    std::free(p);
  }
}

TEST_F(PackedFile, OtherSignatureGivesNull) {
  // Forty 'A' bytes do not carry the signature, so nothing is loaded.
  kvtest::write_file(dir / "x.pak", std::string(40, 'A'));
  PackedFileHeader h;
  EXPECT_EQ(GL_LoadPackLZW(&h, "x.pak"), nullptr);
}

TEST_F(PackedFile, BrokenHeadersAndStreamsAreErrors) {
  auto data = libsvc::text_like(3000);
  std::vector<uint8_t> dst(data.size() + 4);
  PackedFileHeader h;
  GL_PackLZW(&h, data.data(), dst.data(), static_cast<DWORD>(data.size()));
  GL_SavePackLZW(h, "good.pak", dst.data());
  auto good = kvtest::read_file(dir / "good.pak");
  struct Case {
    const char* what;
    size_t offset;
    // Each case overwrites one 32-bit header field: size at 0, the 256 field at 20, method at 24,
    // original length at 28, stored length at 32. At 36 a zero flag word makes the stream start
    // with a match, with nothing before it to copy from.
    uint32_t value;
  } cases[] = {{"header size", 0, 35},
               {"256 field", 20, 255},
               {"method", 24, 7},
               {"huge original", 28, 0x7FFFFFFF},
               {"stored past the end", 32, 5000},
               {"stream starting with a match", 36, 0}};
  // In mode 3 each fault returns null. Back in mode 0, a wrong 256 field ends the process with
  // code 1.
  GL_SetErrorMode(3);
  for (auto& c : cases) {
    auto bad = good;
    compat::store_le32(bad.data() + c.offset, c.value);
    kvtest::write_file(dir / "bad.pak", bad);
    EXPECT_EQ(GL_LoadPackLZW(&h, "bad.pak"), nullptr) << c.what;
  }
  GL_SetErrorMode(0);
  auto bad = good;
  compat::store_le32(bad.data() + 20, 1);
  kvtest::write_file(dir / "bad.pak", bad);
  EXPECT_EXIT(GL_LoadPackLZW(&h, "bad.pak"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
