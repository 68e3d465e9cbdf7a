#include "mkdata/mkdata.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <compat/cp1252.h>
#include <compat/host_files.h>

namespace mkdata {
namespace {

namespace fs = std::filesystem;

std::map<std::string, StepFn>& registry() {
  static std::map<std::string, StepFn> steps;
  return steps;
}

std::string stamp_path(const Context& ctx) { return ctx.disc + "/" + kStampName; }

// Writes the file whole beside its name, then renames it over it
// (compat::replace_host_file, which first clears what a killed run left
// beside it): a run cut short (a full disk, a kill) leaves the file as it
// was.  Mend: the files reach the disk together, at one flush at the end
// of the run (each flushed on its own and its folder looked through
// again for every file, a disc took seven times the system's time).
bool replace(const std::string& host_path, const std::string& bytes) {
  return compat::replace_host_file(host_path, bytes, compat::Flush::kLater);
}

// Why a file could not be written, in the file layer's words.
const char* Why(int error) { return compat::host_file_error_text(error, compat::HostFileAct::Write); }

std::string absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

// The stamp's first lines: the build (each file by size and modification
// time) and the two folders.  Empty when a file of the build is missing.
std::string stamp_header(const Context& ctx) {
  std::string out = "mkdata stamp 1\n";
  for (const std::string& f : build_files()) {
    struct stat st;
    if (::stat(f.c_str(), &st) != 0) return {};
    char line[64];
    std::snprintf(line, sizeof line, "build %lld %lld.%09ld ", static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    out += line + f + "\n";
  }
  return out + "disc " + absolute(ctx.disc) + "\ninstall " + absolute(ctx.install) + "\n";
}

// A line for each file of the disc.
constexpr size_t kLargestStamp = 16u << 20;

// Whether the stamp names this build and these folders, and every file it
// lists is there with its size.
bool up_to_date(const Context& ctx, const std::string& header) {
  const std::string stamp = compat::read_host_file(stamp_path(ctx), kLargestStamp).bytes;
  if (header.empty() || stamp.compare(0, header.size(), header) != 0) return false;
  std::istringstream files(stamp.substr(header.size()));
  std::string word, path;
  uintmax_t size = 0;
  size_t count = 0;
  while (files >> word >> size && files.get() == ' ' && std::getline(files, path)) {
    std::error_code ec;
    if (word != "file" || fs::file_size(path, ec) != size || ec) return false;
    ++count;
  }
  return files.eof() && count > 0;
}

// Writes the stamp, or says why it cannot.
void write_stamp(const Context& ctx, const std::string& header) {
  std::string text = header;
  for (const std::string& written : ctx.written) {
    const std::string path = absolute(written);
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || path.find('\n') != std::string::npos) {
      std::fprintf(stderr, "mkdata: cannot write %s (it cannot list %s)\n", stamp_path(ctx).c_str(), path.c_str());
      return;
    }
    text += "file " + std::to_string(size) + " " + path + "\n";
  }
  if (!replace(stamp_path(ctx), text))
    std::fprintf(stderr, "mkdata: cannot write %s (%s)\n", stamp_path(ctx).c_str(), Why(errno));
}

}  // namespace

Step::Step(const char* name, StepFn fn) { registry()[name] = std::move(fn); }

std::vector<std::string> step_names() {
  std::vector<std::string> out;
  for (auto& [name, fn] : registry()) out.push_back(name);
  return out;
}

bool run_all(const Context& ctx, const std::vector<std::string>& only) {
  const std::string header = only.empty() ? stamp_header(ctx) : std::string();
  if (up_to_date(ctx, header)) {
    std::printf("mkdata: %s is up to date (written by this build); nothing to write\n", ctx.disc.c_str());
    return true;
  }
  std::error_code ec;
  fs::remove(stamp_path(ctx), ec);
  size_t count = 0, number = 0;
  for (auto& [name, fn] : registry())
    count += only.empty() || std::find(only.begin(), only.end(), name) != only.end();
  for (auto& [name, fn] : registry()) {
    if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
    ++number;
    if (ctx.files) std::printf("mkdata: %s\n", name.c_str());
    const size_t files = ctx.written.size();
    const uintmax_t bytes = ctx.bytes_written;
    if (!fn(ctx)) {
      std::fprintf(stderr, "mkdata: step %s failed\n", name.c_str());
      return false;
    }
    if (ctx.verbose) {
      const size_t n = ctx.written.size() - files;
      std::printf("mkdata: [%zu/%zu] %s: %zu %s, %.1f MB\n", number, count, name.c_str(), n, n == 1 ? "file" : "files",
                  static_cast<double>(ctx.bytes_written - bytes) / 1e6);
    }
    std::fflush(stdout);
  }
  if (!compat::flush_replaced_files()) {
    std::fprintf(stderr, "mkdata: cannot put the files written on the disk (%s)\n", Why(errno));
    return false;
  }
  // Without a stamp the next run writes everything again: only a lost time.
  if (!header.empty()) write_stamp(ctx, header);
  return true;
}

bool Context::write(const std::string& host_path, const std::string& bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(host_path).parent_path(), ec);
  if (!replace(host_path, bytes)) {
    std::fprintf(stderr, "mkdata: cannot write %s (%s)\n", host_path.c_str(), Why(errno));
    return false;
  }
  wrote(host_path, bytes.size());
  return true;
}

bool Context::write(const std::string& host_path, const std::vector<uint8_t>& bytes) const {
  return write(host_path, std::string(bytes.begin(), bytes.end()));
}

void Context::wrote(const std::string& host_path, size_t bytes) const {
  written.push_back(host_path);
  bytes_written += bytes;
  if (files) std::printf("  wrote %s (%zu bytes)\n", host_path.c_str(), bytes);
}

bool Context::write_install(const std::string& rel, const std::string& bytes) const {
  if (!write(install + "/" + rel, bytes) || !write(disc + "/" + rel, bytes)) return false;
  install_files.push_back(rel);
  return true;
}

bool Context::write_install(const std::string& rel, const std::vector<uint8_t>& bytes) const {
  return write_install(rel, std::string(bytes.begin(), bytes.end()));
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace mkdata
