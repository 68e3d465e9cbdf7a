// Ratios of a benchmark to its floor or peer, measured in the same run.
//
// A benchmark program declares its goals with KV_RATIO; after the usual
// benchmark output the program's main (ratio_main.cpp) prints one line per
// goal: the measured ratio, the goal, and whether it is met.  Timings are
// never asserted: the line is for the reader.
//
//   KV_RATIO("Cls/1024x768", "Memcpy/1536", kv::bench::Faster, 0.8);
//     throughput of Cls at least 0.8 x that of the memcpy
//   KV_RATIO("ApcDecode", "PlainCopy", kv::bench::Slower, 4.0);
//     time per item of ApcDecode at most 4 x that of the plain copy
//
//   KV_GOAL("IdleGame/headless", "cpu_share", kv::bench::Slower, 0.05);
//     a counter of one run against a fixed floor or ceiling
//
//   state.counters["frame_share"] = kv::bench::ShareOf(kv::bench::kFrame);
//   KV_GOAL("Present", "frame_share", kv::bench::Slower, 0.25);
//     the processor time of one iteration as a share of a budget
//
// Names are benchmark run names as printed (with their arguments).  The
// comparison uses bytes per second when both runs report it, else items per
// second, else the time per iteration.  Every run also has the counter
// "cpu_share" (processor time over real time) unless it sets its own.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kv::bench {

enum Kind {
  Faster,  // ratio = speed(name) / speed(peer); goal: at least
  Slower,  // ratio = cost(name) / cost(peer); goal: at most
};

struct Ratio {
  std::string name, peer;  // with `counter` set, peer is empty
  Kind kind;
  double goal;
  std::string counter;
};

std::vector<Ratio>& Ratios();

// Budgets a player's need gives, in seconds.
constexpr double kFrame = 1.0 / 60;  // a frame of a 60 Hz display
constexpr double kTick = 1.0 / 16;   // a tick of game time

// A counter: the processor time of one iteration over `seconds`.
inline benchmark::Counter ShareOf(double seconds) {
  return benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A counter: how many times `seconds` (the real time one iteration plays or
// mixes) its processor time fits in.
inline benchmark::Counter TimesRealTime(double seconds) {
  return benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

struct RatioRegistrar {
  RatioRegistrar(const char* name, const char* peer, Kind kind, double goal) {
    Ratios().push_back({name, peer, kind, goal, ""});
  }
  RatioRegistrar(const char* name, Kind kind, double goal, const char* counter) {
    Ratios().push_back({name, "", kind, goal, counter});
  }
};

}  // namespace kv::bench

#define KV_RATIO_CAT2(a, b) a##b
#define KV_RATIO_CAT(a, b) KV_RATIO_CAT2(a, b)
#define KV_RATIO(name, peer, kind, goal)                                      \
  static ::kv::bench::RatioRegistrar KV_RATIO_CAT(kv_ratio_, __COUNTER__) { \
    name, peer, kind, goal                                                    \
  }
#define KV_GOAL(name, counter, kind, goal)                                    \
  static ::kv::bench::RatioRegistrar KV_RATIO_CAT(kv_ratio_, __COUNTER__) { \
    name, kind, goal, counter                                                 \
  }
