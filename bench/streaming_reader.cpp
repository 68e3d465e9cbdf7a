// The read-ahead ring of the installer build's players: the rate at which
// the player takes whole frame blocks, from a file and from a slow pipe,
// each beside a plain read of the same bytes.  From a file the ring's
// work is the processor time of the whole process (its reading thread
// with the player's); from a slow source, which paces both readers, the
// wall time the player waits on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ratio.h"
#include "vorn/gl.h"
#include "vorn/gl_streaming.h"

namespace {

constexpr uint32_t kLargest = 60000;

// Frame blocks of 6 KB to 60 KB, 16 MB in all.
const std::vector<uint8_t>& blocks() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d;
    uint32_t seed = 7;
    while (d.size() < (16u << 20)) {
      seed = seed * 1103515245 + 12345;
      const uint32_t n = 6000 + (seed >> 8) % (kLargest - 6000);
      for (int k = 0; k < 4; ++k) d.push_back(static_cast<uint8_t>(n >> (8 * k)));
      d.resize(d.size() + n - 4, static_cast<uint8_t>(seed));
    }
    return d;
  }();
  return data;
}

uint32_t block_count() {
  const auto& d = blocks();
  uint32_t n = 0;
  for (size_t at = 0; at + 4 <= d.size(); ++n) at += d[at] | d[at + 1] << 8 | d[at + 2] << 16;
  return n;
}

const std::string& file_path() {
  static const std::string path = [] {
    std::string p = "/tmp/bench_streaming_" + std::to_string(getpid()) + ".rvf";
    FILE* f = std::fopen(p.c_str(), "wb");
    std::vector<uint8_t> header(64, 0);
    std::fwrite(header.data(), 1, header.size(), f);
    std::fwrite(blocks().data(), 1, blocks().size(), f);
    std::fclose(f);
    std::atexit([] { std::remove(("/tmp/bench_streaming_" + std::to_string(getpid()) + ".rvf").c_str()); });
    return p;
  }();
  return path;
}

// Takes every block; the bytes taken.
size_t drain(vorn::stream::ReadRing& ring) {
  size_t bytes = 0;
  while (const uint8_t* b = ring.next_block()) {
    benchmark::DoNotOptimize(b[ring.block_length() - 1]);
    bytes += ring.block_length();
    ring.count_frame();
    if (!ring.skip_block()) break;
  }
  return bytes;
}

void BM_RingFromFile(benchmark::State& state) {
  GL_SetErrorMode(3);
  const std::string& path = file_path();
  size_t bytes = 0;
  for (auto _ : state) {
    HANDLE h = GL_FileOpen(path.c_str(), GL_FILE_READ);
    GL_FileMoveIn(h, 64);
    vorn::stream::Source s;
    s.read = [h](uint8_t* at, uint32_t n) {
      uint32_t done = 0;
      while (done < n) {
        const uint32_t piece = std::min(vorn::stream::kPiece, n - done);
        const DWORD got = GL_FileRead(h, at + done, piece);
        done += got;
        if (got < piece) break;
      }
      return done;
    };
    vorn::stream::ReadRing ring;
    ring.start(s, static_cast<uint32_t>(blocks().size()), kLargest, block_count() - 1);
    bytes += drain(ring);
    ring.stop();
    GL_FileClose(h);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_PlainReadFromFile(benchmark::State& state) {
  GL_SetErrorMode(3);
  const std::string& path = file_path();
  std::vector<uint8_t> buffer(65536);
  size_t bytes = 0;
  for (auto _ : state) {
    HANDLE h = GL_FileOpen(path.c_str(), GL_FILE_READ);
    GL_FileMoveIn(h, 64);
    while (const DWORD got = GL_FileRead(h, buffer.data(), static_cast<DWORD>(buffer.size()))) bytes += got;
    GL_FileClose(h);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// A pipe fed at about 64 MB/s in 4 KB writes (a slow drive).
struct SlowPipe {
  int fds[2] = {-1, -1};
  std::thread writer;
  SlowPipe() {
    if (pipe(fds) != 0) return;
    writer = std::thread([fd = fds[1]] {
      const auto& d = blocks();
      const auto t0 = std::chrono::steady_clock::now();
      for (size_t at = 0; at < d.size();) {
        const size_t n = std::min<size_t>(4096, d.size() - at);
        const ssize_t w = write(fd, d.data() + at, n);
        if (w <= 0) break;
        at += static_cast<size_t>(w);
        const auto due = t0 + std::chrono::microseconds(at / 64);
        while (std::chrono::steady_clock::now() < due) std::this_thread::yield();
      }
      close(fd);
    });
  }
  ~SlowPipe() {
    close(fds[0]);
    if (writer.joinable()) writer.join();
  }
  uint32_t read(uint8_t* at, uint32_t n) {
    uint32_t done = 0;
    while (done < n) {
      const ssize_t r = ::read(fds[0], at + done, n - done);
      if (r <= 0) break;
      done += static_cast<uint32_t>(r);
    }
    return done;
  }
};

void BM_RingFromSlowPipe(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    SlowPipe pipe;
    vorn::stream::Source s;
    s.read = [&pipe](uint8_t* at, uint32_t n) { return pipe.read(at, n); };
    vorn::stream::ReadRing ring;
    ring.start(s, static_cast<uint32_t>(blocks().size()), kLargest, block_count() - 1);
    bytes += drain(ring);
    ring.stop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_PlainReadFromSlowPipe(benchmark::State& state) {
  std::vector<uint8_t> buffer(65536);
  size_t bytes = 0;
  for (auto _ : state) {
    SlowPipe pipe;
    while (const uint32_t got = pipe.read(buffer.data(), static_cast<uint32_t>(buffer.size()))) bytes += got;
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_RingFromFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlainReadFromFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RingFromSlowPipe)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainReadFromSlowPipe)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// From a file the ring costs a copy at most; from a slow source it keeps
// up with the source.
KV_RATIO("BM_RingFromFile/process_time", "BM_PlainReadFromFile/process_time", kv::bench::Faster, 0.5);
KV_RATIO("BM_RingFromSlowPipe/iterations:2/real_time", "BM_PlainReadFromSlowPipe/iterations:2/real_time", kv::bench::Faster, 0.9);

}  // namespace
