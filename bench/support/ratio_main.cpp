// main of every benchmark program: runs the benchmarks, then prints the
// ratios declared with KV_RATIO beside their goals, and beside each the
// machine's load (the one-minute load average) when its runs ended: a
// ratio read on a loaded machine says so.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "ratio.h"

namespace kv::bench {

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> r;
  return r;
}

namespace {

struct Measure {
  double bytes_per_second = 0, items_per_second = 0, seconds_per_iteration = 0;
  double load = -1;  // the one-minute load average when the run ended
  std::map<std::string, double> counters;
};

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// The console reporter, keeping what each run measured.
class Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Measure> runs;

  void ReportRuns(const std::vector<Run>& report) override {
    ConsoleReporter::ReportRuns(report);
    for (const Run& r : report) {
      if (r.error_occurred || r.iterations == 0) continue;
      // With repetitions, the median stands for the name.
      std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      Measure m;
      auto get = [&](const char* key) {
        auto it = r.counters.find(key);
        return it == r.counters.end() ? 0.0 : double(it->second);
      };
      for (const auto& [key, c] : r.counters) m.counters[key] = double(c);
      if (r.GetAdjustedRealTime() > 0)
        m.counters.emplace("cpu_share", r.GetAdjustedCPUTime() / r.GetAdjustedRealTime());
      m.bytes_per_second = get("bytes_per_second");
      m.items_per_second = get("items_per_second");
      m.seconds_per_iteration = r.GetAdjustedRealTime() /
                                benchmark::GetTimeUnitMultiplier(r.time_unit);
      m.load = LoadAverage();
      runs[name] = m;
    }
  }
};

// Speed of `a` relative to `b` (> 1: a is faster).
bool Speed(const Measure& a, const Measure& b, double* out) {
  if (a.bytes_per_second > 0 && b.bytes_per_second > 0) {
    *out = a.bytes_per_second / b.bytes_per_second;
  } else if (a.items_per_second > 0 && b.items_per_second > 0) {
    *out = a.items_per_second / b.items_per_second;
  } else if (a.seconds_per_iteration > 0 && b.seconds_per_iteration > 0) {
    *out = b.seconds_per_iteration / a.seconds_per_iteration;
  } else {
    return false;
  }
  return true;
}

}  // namespace
}  // namespace kv::bench

int main(int argc, char** argv) {
  using namespace kv::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!Ratios().empty()) {
    std::printf("\n%-40s %-32s %8s %10s %8s  %s\n", "benchmark", "beside", "ratio", "goal", "", "load");
    for (const Ratio& r : Ratios()) {
      if (!r.counter.empty()) {
        auto a = reporter.runs.find(r.name);
        if (a == reporter.runs.end() || !a->second.counters.count(r.counter)) continue;
        double v = a->second.counters.at(r.counter);
        bool met = r.kind == Faster ? v >= r.goal : v <= r.goal;
        std::printf("%-40s %-32s %8.3g %3s %5.3g  %-6s  %.1f\n", r.name.c_str(), r.counter.c_str(), v,
                    r.kind == Faster ? ">=" : "<=", r.goal, met ? "met" : "MISSED", a->second.load);
        continue;
      }
      auto a = reporter.runs.find(r.name), b = reporter.runs.find(r.peer);
      if (a == reporter.runs.end() || b == reporter.runs.end()) continue;  // filtered out
      double speed = 0;
      if (!Speed(a->second, b->second, &speed)) continue;
      double ratio = r.kind == Faster ? speed : 1.0 / speed;
      bool met = r.kind == Faster ? ratio >= r.goal : ratio <= r.goal;
      std::printf("%-40s %-32s %8.2f %3s %5.2f  %-6s  %.1f/%.1f\n", r.name.c_str(), r.peer.c_str(), ratio,
                  r.kind == Faster ? ">=" : "<=", r.goal, met ? "met" : "MISSED", a->second.load, b->second.load);
    }
  }
  benchmark::Shutdown();
  return 0;
}
