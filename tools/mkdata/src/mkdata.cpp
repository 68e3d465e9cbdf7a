#include "mkdata/mkdata.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace mkdata {
namespace {
std::map<std::string, StepFn>& registry() {
  static std::map<std::string, StepFn> steps;
  return steps;
}
}  // namespace

Step::Step(const char* name, StepFn fn) { registry()[name] = std::move(fn); }

std::vector<std::string> step_names() {
  std::vector<std::string> out;
  for (auto& [name, fn] : registry()) out.push_back(name);
  return out;
}

bool run_all(const Context& ctx, const std::vector<std::string>& only) {
  for (auto& [name, fn] : registry()) {
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    if (ctx.verbose) std::printf("mkdata: %s\n", name.c_str());
    if (!fn(ctx)) {
      std::fprintf(stderr, "mkdata: step %s failed\n", name.c_str());
      return false;
    }
  }
  return true;
}

bool Context::write(const std::string& host_path, const std::string& bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(host_path).parent_path(), ec);
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "mkdata: cannot write %s\n", host_path.c_str());
    return false;
  }
  wrote(host_path, bytes.size());
  return true;
}

bool Context::write(const std::string& host_path, const std::vector<uint8_t>& bytes) const {
  return write(host_path, std::string(bytes.begin(), bytes.end()));
}

void Context::wrote(const std::string& host_path, size_t bytes) const {
  if (verbose) std::printf("  wrote %s (%zu bytes)\n", host_path.c_str(), bytes);
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace mkdata
