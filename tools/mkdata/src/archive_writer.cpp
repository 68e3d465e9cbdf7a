// Archive and packed-file writers for mkdata steps (see archive_writer.h).
// The archive writer lays the members out in a scratch folder with a list
// file and lets GL_CreateBigFile build the archive from there; both
// library writers write in the scratch folder, whose file then takes its
// place whole.
#include "archive_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "compat/cp1252.h"
#include "compat/host_files.h"
#include "vorn/gl.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

// Error mode 3 for the library's writers, restored afterwards.
struct QuietErrors {
  QuietErrors() : old(vorn::frame::error_mode()) { GL_SetErrorMode(3); }
  ~QuietErrors() { GL_SetErrorMode(old); }
  int old;
};

// A scratch folder, removed with what it holds.  The library's writers
// write there; the file then takes its place on the disc whole, as every
// file mkdata writes (Context::write).
struct Scratch {
  Scratch() {
    char tmpl[] = "/tmp/mkdata-XXXXXX";
    if (mkdtemp(tmpl)) path = tmpl;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

// The scratch file `made` written to host_path through Context::write.
bool place(const Context& c, const fs::path& made, const std::string& host_path) {
  const compat::HostFile f = compat::read_host_file(made.string(), SIZE_MAX);
  if (f.error) {
    std::fprintf(stderr, "mkdata: cannot read back %s (%s)\n", made.c_str(), compat::host_file_error_text(f.error));
    return false;
  }
  return c.write(host_path, f.bytes);
}

}  // namespace

bool write_bigfile(const Context& c, const std::string& host_path,
                   const std::vector<ArchiveMember>& members) {
  std::error_code ec;
  Scratch scratch;
  if (scratch.path.empty()) {
    std::fprintf(stderr, "mkdata: no scratch folder for %s\n", host_path.c_str());
    return false;
  }
  const fs::path members_dir = scratch.path / "members", made = scratch.path / "archive";
  std::string list;
  for (auto& m : members) {
    std::string rel = compat::cp1252_to_utf8(m.name);
    for (char& ch : rel)
      if (ch == '\\') ch = '/';
    fs::path file = members_dir / rel;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(m.data.data()), static_cast<std::streamsize>(m.data.size()));
    list += m.name + (m.compress ? " COMPRESS" : "") + "\r\n";
  }
  fs::create_directories(members_dir, ec);
  std::ofstream(members_dir / "list.txt", std::ios::binary) << list;
  char cwd[4096];
  bool ok = getcwd(cwd, sizeof cwd) && chdir(members_dir.c_str()) == 0;
  if (ok) {
    QuietErrors quiet;
    std::fflush(stdout);
    ok = GL_CreateBigFile(compat::host_to_cp1252(made.string()).c_str(), "list.txt") == 1;
    std::fflush(stdout);
    ok = chdir(cwd) == 0 && ok;
  }
  if (!ok) {
    std::fprintf(stderr, "mkdata: cannot write the archive %s\n", host_path.c_str());
    return false;
  }
  return place(c, made, host_path);
}

bool write_packed_file(const Context& c, const std::string& host_path, const std::vector<uint8_t>& data) {
  Scratch scratch;
  if (scratch.path.empty()) {
    std::fprintf(stderr, "mkdata: no scratch folder for %s\n", host_path.c_str());
    return false;
  }
  const fs::path made = scratch.path / "packed";
  std::vector<uint8_t> packed(data.size() + 4);
  PackedFileHeader h;
  QuietErrors quiet;
  GL_PackLZW(&h, data.data(), packed.data(), static_cast<DWORD>(data.size()));
  if (GL_SavePackLZW(h, compat::host_to_cp1252(made.string()).c_str(), packed.data()) != 1) {
    std::fprintf(stderr, "mkdata: cannot write the packed file %s\n", host_path.c_str());
    return false;
  }
  return place(c, made, host_path);
}

}  // namespace mkdata
