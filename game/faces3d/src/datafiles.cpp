#include "faces3d/datafiles.h"

#include <compat/paths.h>

#include <cstdio>

#include "platform/files.h"

namespace faces3d {
namespace {

std::string g_folder;
bool g_folder_set = false;

bool IsAbsolute(const std::string& name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return true;
  return name.size() >= 2 && name[1] == ':';
}

}  // namespace

void SetDataFolder(const char* folder) {
  g_folder_set = folder && *folder;
  g_folder = g_folder_set ? folder : "";
}

std::string DataFolder() { return g_folder_set ? g_folder : std::string(_txtExtCD); }

std::string HostPathOf(const char* name) {
  std::string n = name ? name : "";
  if (!IsAbsolute(n)) {
    std::string folder = DataFolder();
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    n = folder + n;
  }
  auto host = compat::resolve_path(n.c_str());
  return host ? host->path : std::string();
}

bool ReadDataFile(const char* name, std::vector<uint8_t>* out) {
  out->clear();
  const std::string host = HostPathOf(name);
  if (host.empty()) return false;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  uint8_t chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    out->insert(out->end(), chunk, chunk + n);
    if (n < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
    if (out->size() > (64u << 20)) {  // no data file of the faces comes near this
      ok = false;
      break;
    }
  }
  std::fclose(f);
  if (!ok) out->clear();
  return ok;
}

}  // namespace faces3d
