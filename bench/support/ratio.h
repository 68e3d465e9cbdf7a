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
// Names are benchmark run names as printed (with their arguments).  The
// comparison uses bytes per second when both runs report it, else items per
// second, else the time per iteration.
#pragma once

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
