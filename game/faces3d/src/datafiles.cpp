/*
 * Resolves the faces' data file names to host paths and reads whole files. A name that is not
 * absolute is joined to the data folder, which is the one given to SetDataFolder or, when none or
 * an empty one was given, _txtExtCD. compat::resolve_path then maps the joined name to a host
 * path. ReadDataFile reads the file in one piece, capped at 64 MiB.
 */
#include "faces3d/datafiles.h"

#include <compat/host_files.h>
#include <compat/paths.h>

#include "platform/files.h"

namespace faces3d {
namespace {

std::string g_folder;
bool g_folder_set = false;

bool IsAbsolute(const std::string& name) {
  if (name.empty()) return false;
  // Absolute means a leading slash or backslash, or a drive letter followed by a colon.
  if (name[0] == '\\' || name[0] == '/') return true;
  return name.size() >= 2 && name[1] == ':';
}

}  // namespace

void SetDataFolder(const char* folder) {
  // A null or empty folder brings back the default folder.
  g_folder_set = folder && *folder;
  g_folder = g_folder_set ? folder : "";
}

std::string DataFolder() { return g_folder_set ? g_folder : std::string(_txtExtCD); }

std::string HostPathOf(const char* name) {
  std::string n = name ? name : "";
  if (!IsAbsolute(n)) {
    std::string folder = DataFolder();
    // A backslash is added only when the folder lacks a final separator; an empty folder leaves
    // the name as given.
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
  constexpr size_t kLargestDataFile = 64u << 20;  // no data file of the faces comes near this
  compat::HostFile f = compat::read_host_file(host, kLargestDataFile);
  // On any read error out stays empty and the call returns false.
  if (f.error) return false;
  out->assign(f.bytes.begin(), f.bytes.end());
  return true;
}

}  // namespace faces3d
