// The read-ahead ring against slow sources: every block delivered once, in
// order, across the ring's end; the ends of a video; refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "vorn/gl_streaming.h"

namespace {

using vorn::stream::kRingBytes;
using vorn::stream::ReadRing;
using vorn::stream::Source;

// Frame blocks of the given lengths, each filled with a pattern of its
// index and position.
std::vector<uint8_t> blocks_of(const std::vector<uint32_t>& lengths) {
  std::vector<uint8_t> data;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const uint32_t n = lengths[i];
    for (int k = 0; k < 4; ++k) data.push_back(static_cast<uint8_t>(n >> (8 * k)));
    for (uint32_t at = 4; at < n; ++at) data.push_back(static_cast<uint8_t>(i * 31 + at * 7));
  }
  return data;
}

bool block_ok(const uint8_t* b, size_t index, uint32_t length) {
  const uint32_t word = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  if (word != length) return false;
  for (uint32_t at = 4; at < length; ++at)
    if (b[at] != static_cast<uint8_t>(index * 31 + at * 7)) return false;
  return true;
}

// A source over memory that gives its bytes slowly: at most `step` bytes
// at a time, yielding in between, and at most `limit` bytes in all.
struct SlowSource {
  const std::vector<uint8_t>* data;
  size_t at = 0;
  uint32_t step = 700;
  size_t limit = SIZE_MAX;
  std::atomic<int> rewinds{0};
  Source source() {
    Source s;
    s.read = [this](uint8_t* out, uint32_t bytes) {
      uint32_t done = 0;
      while (done < bytes && at < std::min(limit, data->size())) {
        const size_t n = std::min<size_t>({step, bytes - done, std::min(limit, data->size()) - at});
        std::memcpy(out + done, data->data() + at, n);
        at += n;
        done += static_cast<uint32_t>(n);
        std::this_thread::yield();
      }
      return done;
    };
    s.rewind = [this] {
      at = 0;
      ++rewinds;
      return true;
    };
    return s;
  }
};

// Takes every block until the end; the lengths met.
std::vector<uint32_t> play(ReadRing& ring, const std::vector<uint32_t>& expected, size_t* wrong) {
  std::vector<uint32_t> seen;
  *wrong = 0;
  bool first = true;
  for (;;) {
    const uint8_t* b = ring.next_block();
    if (!b) break;
    const size_t index = seen.size() % expected.size();
    if (!block_ok(b, index, ring.block_length())) ++*wrong;
    seen.push_back(ring.block_length());
    if (!first) ring.count_frame();
    first = false;
    if (!ring.skip_block()) break;
  }
  return seen;
}

TEST(ReadRing, DeliversEveryBlockOnceInOrderAcrossTheRingsEnd) {
  // The first two blocks end 2 bytes before the ring's end: the third's
  // length word is split by it, and the third block itself runs past it.
  std::vector<uint32_t> lengths{0x40000, 0x3FFFE, 0x30000};
  uint32_t seed = 12345;
  for (int i = 0; i < 150; ++i) {
    seed = seed * 1103515245 + 12345;
    lengths.push_back(8 + (seed >> 8) % 90000);
  }
  const auto data = blocks_of(lengths);
  ASSERT_GT(data.size(), 6u * kRingBytes);
  SlowSource slow{&data};
  ReadRing ring;
  ASSERT_TRUE(ring.start(slow.source(), static_cast<uint32_t>(data.size()), 0x40000,
                         static_cast<uint32_t>(lengths.size() - 1)));
  size_t wrong = 0;
  const auto seen = play(ring, lengths, &wrong);
  ring.stop();
  EXPECT_EQ(seen, lengths);
  EXPECT_EQ(wrong, 0u);
}

TEST(ReadRing, AShortVideoIsReadOverAndEndsByItsFrameCount) {
  const std::vector<uint32_t> lengths{1000, 3000, 500};
  const auto data = blocks_of(lengths);
  SlowSource slow{&data};
  ReadRing ring;
  // 7 blocks after the first: the file's blocks come round again.
  ASSERT_TRUE(ring.start(slow.source(), static_cast<uint32_t>(data.size()), 3000, 7));
  size_t wrong = 0;
  const auto seen = play(ring, lengths, &wrong);
  ring.stop();
  EXPECT_EQ(seen, (std::vector<uint32_t>{1000, 3000, 500, 1000, 3000, 500, 1000, 3000}));
  EXPECT_EQ(wrong, 0u);
  EXPECT_GE(slow.rewinds.load(), 1);
}

TEST(ReadRing, EndsWhereTheDataEnds) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    uint32_t claimed;  // bytes the header announces
    size_t limit;      // bytes the source really has
    size_t blocks;     // blocks delivered
    bool refused;
  };
  auto with_zero = blocks_of({100, 200, 300});
  with_zero.insert(with_zero.end(), 4, 0);
  const auto more = blocks_of({100, 200, 300, 400});
  auto with_long = blocks_of({100, 200});
  with_long.insert(with_long.end(), {0x00, 0x20, 0x00, 0x00});  // 8192 > largest
  with_long.resize(with_long.size() + 9000);
  const Case cases[] = {
      {"zero length word", with_zero, static_cast<uint32_t>(with_zero.size()), SIZE_MAX, 3, false},
      {"file shorter than its header says", more, static_cast<uint32_t>(more.size()) + 50000, SIZE_MAX, 4, false},
      {"source that dries up mid-block", more, static_cast<uint32_t>(more.size()), 700, 3, false},
      {"block longer than the largest", with_long, static_cast<uint32_t>(with_long.size()), SIZE_MAX, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlowSource slow{&c.data};
    slow.limit = c.limit;
    ReadRing ring;
    ASSERT_TRUE(ring.start(slow.source(), c.claimed, 4000, 1000));
    size_t n = 0;
    while (const uint8_t* b = ring.next_block()) {
      EXPECT_EQ(b[0] | b[1] << 8, static_cast<int>(100 * (n + 1)));
      ++n;
      ring.count_frame();
      if (!ring.skip_block()) break;
    }
    EXPECT_EQ(n, c.blocks);
    EXPECT_EQ(ring.refused_block(), c.refused);
    ring.stop();
  }
}

TEST(ReadRing, RefusesALargestBlockItCannotHoldAndStartsOver) {
  const auto data = blocks_of({100});
  SlowSource slow{&data};
  ReadRing ring;
  EXPECT_FALSE(ring.start(slow.source(), 100, kRingBytes, 0));
  EXPECT_FALSE(ring.start(slow.source(), 100, kRingBytes - vorn::stream::kMinRefill + 1, 0));
  EXPECT_FALSE(ring.start(slow.source(), 100, 4, 0));
  // Started, stopped and started again on the same ring.
  for (int pass = 0; pass < 2; ++pass) {
    SlowSource again{&data};
    ASSERT_TRUE(ring.start(again.source(), 100, 100, 0));
    const uint8_t* b = ring.next_block();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ring.block_length(), 100u);
    EXPECT_FALSE(ring.skip_block());  // frame count 0: the first block only
    EXPECT_EQ(ring.next_block(), nullptr);
    ring.stop();
  }
}

TEST(ReadRing, OneReaderStepPerWakeUpAndTheRefillWaitsFor16KB) {
  // A ring held full: the reader is woken for each block taken, but reads
  // only once 16 KB are free.
  std::vector<uint32_t> lengths(600, 1024);
  const auto data = blocks_of(lengths);
  SlowSource slow{&data};
  slow.step = 1 << 20;
  ReadRing ring;
  ASSERT_TRUE(ring.start(slow.source(), static_cast<uint32_t>(data.size()), 1024, 599));
  ASSERT_NE(ring.next_block(), nullptr);
  const size_t after_first_fill = slow.at;
  EXPECT_EQ(after_first_fill, kRingBytes);
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(ring.skip_block());
    ASSERT_NE(ring.next_block(), nullptr);
    ring.count_frame();
  }
  // 15 KB taken: nothing read yet.
  for (int i = 0; i < 100; ++i) std::this_thread::yield();
  EXPECT_EQ(slow.at, after_first_fill);
  ASSERT_TRUE(ring.skip_block());
  while (slow.at == after_first_fill) std::this_thread::yield();
  EXPECT_EQ(slow.at, after_first_fill + 16 * 1024);
  ring.stop();
}

}  // namespace
