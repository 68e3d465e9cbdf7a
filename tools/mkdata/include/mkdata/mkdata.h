// The sample data disc writer.
//
// Every family of sample data (sprite banks, maps, music, scripts...) is one
// step, registered from its own source file:
//
//   static mkdata::Step step("40-music", [](const mkdata::Context& c) {
//     ...write files under c.disc / c.install...
//     return true;
//   });
//
// Steps run in the order of their names, so a prefix number orders them.
// A step reports each file it writes with Context::wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkdata {

struct Context {
  std::string disc;     // host folder of the data disc (the "C" location code)
  std::string install;  // host folder of the install folder ("D1", "D2")
  bool verbose = true;
  // Writes bytes to disc- or install-relative path (forward slashes),
  // creating folders; logs the file.  False on failure (already reported).
  bool write(const std::string& host_path, const std::vector<uint8_t>& bytes) const;
  bool write(const std::string& host_path, const std::string& bytes) const;
  void wrote(const std::string& host_path, size_t bytes) const;
};

using StepFn = std::function<bool(const Context&)>;

struct Step {
  Step(const char* name, StepFn fn);
};

// Runs every registered step; false when one failed.
bool run_all(const Context& ctx, const std::vector<std::string>& only = {});
std::vector<std::string> step_names();

// CR LF text lines, as every text file of the disc has them.
std::string crlf(const std::vector<std::string>& lines);

}  // namespace mkdata
