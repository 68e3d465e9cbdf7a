// Playback of the demo videos without pacing (no sound device, no timer
// waits): frames per second per codec through the whole player (block
// read, chunk walk, decode, buffer flip), headless, divided by the
// processor time of the whole process (the player's reading thread counts
// with it).  A clip needs 4 x its own frame rate (15 a second for RVF6,
// 12.5 for UBB2), leaving room for the sound and the screen; the goals are
// a few times short of what was measured (270-340 x and 1,400-1,560 x), so
// that a regression shows: 100 x and 400 x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "mkdata/clips.h"
#include "ratio.h"
#include "vorn/gl.h"
#include "vorn/gl_video.h"

namespace {

std::string write_demo(const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = "/tmp/bench_video_" + std::to_string(getpid()) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

void play(benchmark::State& state, const std::string& path, double clip_fps) {
  GL_SetErrorMode(3);
  int64_t frames = 0;
  for (auto _ : state) {
    uint8_t header[RVF_HEADER_SIZE];
    GL_OpenRvf(header, path.c_str(), 15);
    GL_InitRvfScreen();
    while (GL_load_one_block_ubb() >= 0) {
      GL_search_blocks();
      GL_dcpt_one_frame_ubb();
      GL_FlipScreen();
      ++frames;
    }
    GL_FreeRvfScreen();
    GL_CloseRvf();
  }
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / clip_fps, benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}

void BM_PlayRvf6Demo(benchmark::State& state) { play(state, write_demo("k.rvf", mkdata::demo_rvf6()), 15); }
void BM_PlayUbb2Demo(benchmark::State& state) { play(state, write_demo("p.rvf", mkdata::demo_ubb2()), 12.5); }
BENCHMARK(BM_PlayRvf6Demo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlayUbb2Demo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

KV_GOAL("BM_PlayRvf6Demo/process_time", "x_real_time", kv::bench::Faster, 100);
KV_GOAL("BM_PlayUbb2Demo/process_time", "x_real_time", kv::bench::Faster, 400);
