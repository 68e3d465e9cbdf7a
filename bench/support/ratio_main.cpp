// main of every benchmark program: runs the benchmarks, then prints the
// goals declared with KV_RATIO and KV_GOAL beside what was measured, the
// records declared with KV_RECORD, and beside each the machine's load (the
// one-minute load average) when its runs ended: a figure read on a loaded
// machine says so.  A goal missed, a run that failed, a goal whose run did
// not run and a figure with neither a goal nor a record print MISSED, with
// the reason, and the program ends with 1.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "ratio.h"

namespace kv::bench {

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> r;
  return r;
}

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

namespace {

struct Measure {
  double bytes_per_second = 0, items_per_second = 0, seconds_per_iteration = 0;
  double load = -1;  // the one-minute load average when the run ended
  std::map<std::string, double> counters;
  std::set<std::string> printed;  // the counters the console shows
};

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// The console reporter, keeping what each run measured, and why a run
// failed.
class Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Measure> runs;
  std::map<std::string, std::string> failed;

  void ReportRuns(const std::vector<Run>& report) override {
    ConsoleReporter::ReportRuns(report);
    for (const Run& r : report) {
      std::string name = r.run_name.str();
      if (r.error_occurred) {
        failed[name] = r.error_message;
        continue;
      }
      if (r.iterations == 0) continue;
      // With repetitions, the median stands for the name.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
      Measure m;
      auto get = [&](const char* key) {
        auto it = r.counters.find(key);
        return it == r.counters.end() ? 0.0 : double(it->second);
      };
      for (const auto& [key, c] : r.counters) {
        m.counters[key] = double(c);
        m.printed.insert(key);
      }
      if (r.GetAdjustedRealTime() > 0)
        m.counters.emplace("cpu_share", r.GetAdjustedCPUTime() / r.GetAdjustedRealTime());
      m.bytes_per_second = get("bytes_per_second");
      m.items_per_second = get("items_per_second");
      // The run's own clock: the wall clock only for a run that asks for it.
      const bool wall = r.run_name.time_type.find("real_time") != std::string::npos ||
                        r.run_name.time_type.find("manual_time") != std::string::npos;
      m.seconds_per_iteration = (wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) /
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

// Whether every benchmark ran (no filter given).
bool Everything() {
  const std::string f = benchmark::GetBenchmarkFilter();
  return f.empty() || f == "." || f == "all";
}

class Table {
 public:
  int missed = 0;

  Table() { std::printf("\n%-40s %-32s %8s %10s %8s  %s\n", "benchmark", "beside", "figure", "goal", "", "load"); }

  void Goal(const Ratio& r, double value, bool met, const std::string& load) {
    if (!met) ++missed;
    std::printf("%-40s %-32s %8.3g %3s %6.3g %-7s %s\n", r.name.c_str(), Beside(r).c_str(), value,
                r.kind == Faster ? ">=" : "<=", r.goal, met ? "met" : "MISSED", load.c_str());
  }
  void Figure(const std::string& name, const std::string& beside, double value, const std::string& load) {
    std::printf("%-40s %-32s %8.3g %10s %-7s %s\n", name.c_str(), beside.c_str(), value, "record", "", load.c_str());
  }
  void Missed(const std::string& name, const std::string& beside, const std::string& why) {
    ++missed;
    std::printf("%-40s %-32s %8s %10s MISSED  %s\n", name.c_str(), beside.c_str(), "-", "", why.c_str());
  }
  static std::string Beside(const Ratio& r) {
    if (!r.peer.empty()) return r.peer;
    return r.counter.empty() ? "time" : r.counter;
  }
};

std::string Load(double load) {
  char s[16];
  std::snprintf(s, sizeof s, "%.1f", load);
  return s;
}

// One line for a goal or a record.
void Judge(const Ratio& r, const Reporter& reporter, Table& table) {
  // A run that failed says why, under each of its goals.
  for (const std::string& run : {r.name, r.peer})
    if (reporter.failed.count(run)) return table.Missed(r.name, Table::Beside(r), "the run failed: " + reporter.failed.at(run));
  auto a = reporter.runs.find(r.name), b = reporter.runs.find(r.peer);
  if (a == reporter.runs.end() || (!r.peer.empty() && b == reporter.runs.end())) {
    if (Everything()) table.Missed(r.name, Table::Beside(r), "did not run");
    return;
  }
  const Measure& m = a->second;
  if (r.kind == Record && r.counter.empty()) return table.Figure(r.name, "time (s)", m.seconds_per_iteration, Load(m.load));
  if (r.peer.empty()) {
    if (!m.counters.count(r.counter)) return table.Missed(r.name, r.counter, "the run has no such figure");
    const double v = m.counters.at(r.counter);
    if (r.kind == Record) return table.Figure(r.name, r.counter, v, Load(m.load));
    return table.Goal(r, v, r.kind == Faster ? v >= r.goal : v <= r.goal, Load(m.load));
  }
  double speed = 0;
  if (!Speed(m, b->second, &speed)) return table.Missed(r.name, r.peer, "no time or rate to compare");
  const double ratio = r.kind == Faster ? speed : 1.0 / speed;
  table.Goal(r, ratio, r.kind == Faster ? ratio >= r.goal : ratio <= r.goal, Load(m.load) + "/" + Load(b->second.load));
}

}  // namespace
}  // namespace kv::bench

int main(int argc, char** argv) {
  using namespace kv::bench;
  // Without a window, unless a benchmark names the sdl2 host itself.
  setenv("COMPAT_HOST", "headless", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Table table;
  // What the goals and records name: the runs of a ratio, or a run whose
  // time is a record, with their rates (their time in other units); a
  // counter by its own goal or record.
  std::set<std::string> named_runs;
  std::set<std::pair<std::string, std::string>> named_figures;
  for (const Ratio& r : Ratios()) {
    named_runs.insert(r.name);
    if (!r.peer.empty()) named_runs.insert(r.peer);
    if (!r.peer.empty() || r.counter.empty()) {
      for (const std::string& run : {r.name, r.peer})
        for (const char* rate : {"bytes_per_second", "items_per_second"}) named_figures.insert({run, rate});
    } else {
      named_figures.insert({r.name, r.counter});
    }
    Judge(r, reporter, table);
  }
  // What ran or failed without a goal or a record.
  for (const auto& [name, why] : reporter.failed)
    if (!named_runs.count(name)) table.Missed(name, "", "the run failed: " + why);
  for (const auto& [name, m] : reporter.runs) {
    if (!named_runs.count(name)) table.Missed(name, "time", "no goal nor record");
    for (const std::string& counter : m.printed)
      if (!named_figures.count({name, counter})) table.Missed(name, counter, "no goal nor record");
  }
  benchmark::Shutdown();
  return table.missed ? 1 : 0;
}
