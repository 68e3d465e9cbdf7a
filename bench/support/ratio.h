// Goals of a benchmark program, measured in the same run: a run against
// its floor or peer, or a figure against a fixed bound.
//
// A benchmark program declares its goals with KV_RATIO and KV_GOAL, and
// the figures it prints without a goal with KV_RECORD; after the usual
// benchmark output the program's main (ratio_main.cpp) prints one line per
// goal and record: the figure, the goal, and whether it is met.  A goal
// missed, a run that failed (SkipWithError, with its reason), a goal whose
// run did not run, and a figure printed with neither a goal nor a record
// each print MISSED and make the program end with 1.  Tests never run the
// benchmarks: the lines are for the reader.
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
//   KV_RECORD("LzPack/0", "");         the run's time, printed as a record
//   KV_RECORD("LzPack/0", "ratio");    a counter printed as a record
//
// Names are benchmark run names as printed (with their arguments).  A run's
// time is its processor time (the benchmark thread's, or the whole
// process's with MeasureProcessCPUTime), which a loaded machine changes far
// less than the wall time; a run that declares UseRealTime or
// UseManualTime is timed on the wall clock, which only a run that a
// player waits on does (a save reaching the disk, a source that paces the
// reader).  A ratio compares bytes per second when both runs report them,
// else items per second, else the time per iteration (Google Benchmark
// computes the rates on the same clock).  Every run also has the figure
// "cpu_share" (processor time over real time) unless it sets its own.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kv::bench {

enum Kind {
  Faster,  // ratio = speed(name) / speed(peer); goal: at least
  Slower,  // ratio = cost(name) / cost(peer); goal: at most
  Record,  // a figure printed as it is, without a goal
};

struct Ratio {
  std::string name, peer;  // with `counter` set, or for a record, peer is empty
  Kind kind;
  double goal;
  std::string counter;  // for a record of the run's time, empty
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

// Seconds of processor time the calling thread has used.
double ThreadSeconds();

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
#define KV_RECORD(name, counter)                                              \
  static ::kv::bench::RatioRegistrar KV_RATIO_CAT(kv_ratio_, __COUNTER__) { \
    name, ::kv::bench::Record, 0, counter                                     \
  }
