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
// A step reports each file it writes with Context::wrote; the run prints a
// line for each step with the count of its files (and, with `files`, a
// line for each file).
//
// A whole run (no --only) leaves a stamp in the disc folder: the build that
// wrote the disc (mkdata and the programs it copies, each by size and
// time), the two folders, and every file written with its size.  The next
// whole run by the same build into the same folders writes nothing while
// those files are there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mkdata {

struct Context {
  std::string disc;     // host folder of the data disc (the "C" location code)
  std::string install;  // host folder of the install folder ("D1", "D2")
  bool verbose = true;  // a line for each step, with what it wrote
  bool files = false;   // a line for each file written
  // Writes bytes to disc- or install-relative path (forward slashes),
  // creating folders; logs the file.  The file is written whole beside its
  // name and renamed over it (compat::replace_host_file): a failure (a full
  // disk) or a kill leaves it as it was, and what a killed run left beside
  // it goes at the next write.  The files of a run reach the disk together,
  // flushed once at its end.  False on failure (reported, with why).
  bool write(const std::string& host_path, const std::vector<uint8_t>& bytes) const;
  bool write(const std::string& host_path, const std::string& bytes) const;
  void wrote(const std::string& host_path, size_t bytes) const;
  // Writes a file of the install folder (path relative to it, forward
  // slashes): into the install folder, where the game started from the
  // build finds it, and onto the disc under the same name, where the
  // installer copies it from.
  bool write_install(const std::string& rel, const std::vector<uint8_t>& bytes) const;
  bool write_install(const std::string& rel, const std::string& bytes) const;

  // What this run wrote: every host path, and the install folder's files
  // (relative), in order.
  mutable std::vector<std::string> written{};
  mutable std::vector<std::string> install_files{};
  mutable uintmax_t bytes_written = 0;
};

using StepFn = std::function<bool(const Context&)>;

struct Step {
  Step(const char* name, StepFn fn);
};

// Runs every registered step, or only those named; false when one failed.
// A whole run does nothing when the stamp shows the disc up to date, and
// leaves a new stamp; a partial run removes the stamp.
bool run_all(const Context& ctx, const std::vector<std::string>& only = {});
std::vector<std::string> step_names();

// The files of the build the disc comes from: mkdata itself, then the
// programs and libraries it copies onto the disc (host paths).
std::vector<std::string> build_files();

// The stamp's name in the disc folder.
inline constexpr const char* kStampName = ".mkdata-stamp";

// CR LF text lines, as every text file of the disc has them.
std::string crlf(const std::vector<std::string>& lines);

}  // namespace mkdata
