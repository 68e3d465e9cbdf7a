// Archive and packed-file writers for mkdata steps (see archive_writer.h).
// The archive writer lays the members out in a scratch folder with a list
// file and lets GL_CreateBigFile build the archive from there.
#include "archive_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "compat/cp1252.h"
#include "vorn/gl.h"

namespace mkdata {
namespace {

// Error mode 3 for the library's writers, restored afterwards.
struct QuietErrors {
  QuietErrors() : old(vorn::frame::error_mode()) { GL_SetErrorMode(3); }
  ~QuietErrors() { GL_SetErrorMode(old); }
  int old;
};

std::string absolute(const std::string& p) { return std::filesystem::absolute(p).string(); }

}  // namespace

bool write_bigfile(const Context& c, const std::string& host_path,
                   const std::vector<ArchiveMember>& members) {
  namespace fs = std::filesystem;
  std::error_code ec;
  char tmpl[] = "/tmp/mkdata-big-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::fprintf(stderr, "mkdata: no scratch folder for %s\n", host_path.c_str());
    return false;
  }
  fs::path scratch = tmpl;
  std::string target = absolute(host_path);
  fs::create_directories(fs::path(target).parent_path(), ec);
  std::string list;
  for (auto& m : members) {
    std::string rel = compat::cp1252_to_utf8(m.name);
    for (char& ch : rel)
      if (ch == '\\') ch = '/';
    fs::path file = scratch / rel;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(m.data.data()), static_cast<std::streamsize>(m.data.size()));
    list += m.name + (m.compress ? " COMPRESS" : "") + "\r\n";
  }
  std::ofstream(scratch / "list.txt", std::ios::binary) << list;
  char cwd[4096];
  bool ok = getcwd(cwd, sizeof cwd) && chdir(scratch.c_str()) == 0;
  if (ok) {
    QuietErrors quiet;
    std::fflush(stdout);
    ok = GL_CreateBigFile(compat::host_to_cp1252(target).c_str(), "list.txt") == 1;
    std::fflush(stdout);
    ok = chdir(cwd) == 0 && ok;
  }
  fs::remove_all(scratch, ec);
  if (!ok) {
    std::fprintf(stderr, "mkdata: cannot write the archive %s\n", host_path.c_str());
    return false;
  }
  c.wrote(host_path, static_cast<size_t>(fs::file_size(target, ec)));
  return true;
}

bool write_packed_file(const Context& c, const std::string& host_path, const std::vector<uint8_t>& data) {
  std::error_code ec;
  std::string target = absolute(host_path);
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  std::vector<uint8_t> packed(data.size() + 4);
  PackedFileHeader h;
  QuietErrors quiet;
  GL_PackLZW(&h, data.data(), packed.data(), static_cast<DWORD>(data.size()));
  if (GL_SavePackLZW(h, compat::host_to_cp1252(target).c_str(), packed.data()) != 1) {
    std::fprintf(stderr, "mkdata: cannot write the packed file %s\n", host_path.c_str());
    return false;
  }
  c.wrote(host_path, GL_PACK_HEADER_SIZE + h.stored_length);
  return true;
}

}  // namespace mkdata
