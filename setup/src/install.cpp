// Installation: the checks after the options dialog, the folder, registry
// key and desktop entry, the copy with its progress window, and the
// roll-back of exactly what one attempt made.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <compat/cp1252.h>
#include <compat/paths.h>
#include <vorn/gl.h>

#include "setup/setup.h"

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)

namespace setup {
namespace {

constexpr DWORD kPiece = 2048;
constexpr int kProgressBar = 1003;

struct Armed {
  Fault fault;
  int remaining;
};
std::vector<Armed> g_faults;

std::string host_of(const std::string& path) {
  auto r = compat::resolve_path(path.c_str());
  return r ? r->path : std::string();
}

bool exists_host(const std::string& host) {
  std::error_code ec;
  return !host.empty() && std::filesystem::exists(host, ec);
}

// A program of the disc stays a program once copied.
void keep_program_bit(const std::string& from, const std::string& to) {
  std::error_code ec;
  auto perms = std::filesystem::status(host_of(from), ec).permissions();
  if (ec || (perms & std::filesystem::perms::owner_exec) == std::filesystem::perms::none) return;
  std::filesystem::permissions(host_of(to),
                               std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                   std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add, ec);
}

// Registry calls through the library, each of which a test can fail.
int create_key(const std::string& path) { return fault_fires(Fault::RegistryKey) ? 0 : GL_CreateKey(path.c_str()); }

// The registry value: the install folder as a host path, which the game
// reads wherever the drive letters point.
std::string recorded_folder(const std::string& target) {
  std::string host = host_of(target);
  std::error_code ec;
  std::string abs = std::filesystem::absolute(host, ec).lexically_normal().string();
  if (!ec && !abs.empty()) host = abs;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return compat::utf8_to_cp1252(host);
}

// The desktop entry: the Program Manager group and item; whatever appears
// under the applications folder is this attempt's.
void add_desktop_entry(Journal& journal) {
  const std::string& app = key("[AppName]");
  std::string apps = compat::data_home() + "/applications";
  std::string group = apps + "/" + compat::cp1252_to_utf8(app);
  std::string item = group + "/" + compat::cp1252_to_utf8(app) + ".desktop";
  bool had_group = exists_host(group), had_item = exists_host(item);
  if (fault_fires(Fault::DesktopEntry)) return;  // the Program Manager's answer is not checked
  GL_CreateGroup(app.c_str());
  // The game is not copied yet: its command is the install folder's host
  // path and the program's name as the disc has it (".EXE" dropped there).
  std::string exe = key("[AppExe]");
  std::string on_disc = host_of(exe);
  if (!exists_host(on_disc) && exe.size() > 4 && compat::cp1252_iequal(exe.substr(exe.size() - 4), ".exe"))
    on_disc = host_of(exe.substr(0, exe.size() - 4));
  std::string name = exists_host(on_disc) ? compat::utf8_to_cp1252(std::filesystem::path(on_disc).filename().string())
                                          : exe;
  std::string command = recorded_folder(state().target) + "/" + name;
  GL_AddProgramItems(app.c_str(), command.c_str(), app.c_str());
  if (!had_group && exists_host(group)) journal.desktop_entries.push_back(group);
  if (!had_item && exists_host(item)) journal.desktop_entries.push_back(item);
}

// Iconifies every top-level window whose title holds AppName.
void minimise_game_windows() {
  const std::string& app = key("[AppName]");
  if (app.empty()) return;
  std::vector<HWND> found;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char title[128] = {};
    GetWindowTextA(w, title, sizeof title);
    if (std::strstr(title, app.c_str())) found.push_back(w);
  }
  for (HWND w : found) CloseWindow(w);
}

int registry_failed() {
  Box(nullptr, "ERROR", "Registry Write Failed", MB_OK);
  return 0;
}

}  // namespace

void inject_fault(Fault fault, int occurrence) { g_faults.push_back({fault, std::max(1, occurrence)}); }
void clear_faults() { g_faults.clear(); }
bool fault_fires(Fault fault) {
  for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
    if (it->fault != fault) continue;
    if (--it->remaining > 0) return false;
    g_faults.erase(it);
    return true;
  }
  return false;
}

const char* DirectoryList() { return state().maxi ? "[DIRECTORY MAXI]" : "[DIRECTORY MINI]"; }
const char* FileList() { return state().maxi ? "[FILES TO COPY INSTALL MAXI]" : "[FILES TO COPY INSTALL MINI]"; }

int IsDirectory(const char* path) { return GetFileAttributesA(path) == FILE_ATTRIBUTE_DIRECTORY ? 1 : 0; }

int CreateDirectoryChain(const char* path, std::vector<std::string>* made) {
  std::string p = path ? path : "";
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= p.size()) {
    size_t end = p.find('\\', at);
    if (end == std::string::npos) end = p.size();
    parts.push_back(p.substr(at, end - at));
    at = end + 1;
  }
  std::string cur;
  size_t next = 0;
  if (!p.empty() && p[0] == '\\') {  // the current drive's root
    if (parts.size() < 2 || parts[1].empty()) return 0;
    cur = "\\" + parts[1];
    next = 2;
  } else if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && p[2] == '\\') {
    if (parts.size() < 2 || parts[1].empty()) return 0;  // a bare drive root
    cur = parts[0] + "\\" + parts[1];
    next = 2;
  } else {
    if (parts.empty() || parts[0].empty()) return 0;
    cur = parts[0];
    next = 1;
  }
  for (;;) {
    DWORD a = GetFileAttributesA(cur.c_str());
    bool is_dir = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
    if (!is_dir) {
      if (fault_fires(Fault::CreateFolder) || !CreateDirectoryA(cur.c_str(), nullptr)) return 0;
      if (made) made->push_back(cur);
    }
    while (next < parts.size() && parts[next].empty()) ++next;
    if (next >= parts.size()) return 1;
    cur += "\\" + parts[next++];
  }
}

int TestInstalledFiles(const char* folder) {
  bool found = false;
  std::vector<std::string> files = ReadIniList(FileList(), &found);
  if (!found) return 0;
  for (const std::string& f : files) {
    std::string path = std::string(folder) + "\\" + f;
    if (GL_IsFileExist(path.c_str()) != 1) return 0;
  }
  return 1;
}

uint64_t GetInstallSize() {
  uint64_t total = 0;
  for (const std::string& f : ReadIniList(FileList())) {
    HANDLE h = CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      Box(nullptr, "ERROR", "Read Failed", MB_OK);
      return 0;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(h, &high);
    CloseHandle(h);
    uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
    total += (size + kPiece - 1) / kPiece * kPiece;
  }
  return total;
}

uint64_t GetDriveFreeBytes(const char* root) {
  ULARGE_INTEGER free_bytes{};
  if (!GetDiskFreeSpaceExA(root, &free_bytes, nullptr, nullptr)) return 0;
  return free_bytes.QuadPart;
}

int RunInstallOptions(Journal& journal) {
  State& st = state();
  for (;;) {
    if (ShowInstallOptions() != 0) return 0;
    std::string target = st.target;
    if (target.empty()) continue;
    if (target.back() == '\\') target.pop_back();
    st.target = target;
    char root[4] = {static_cast<char>('A' + st.drive_index), ':', '\\', 0};
    uint64_t free_mb = GetDriveFreeBytes(root) / 1048576;
    uint64_t necessary = static_cast<uint64_t>(std::max(0, std::atoi(st.necessary.c_str())));
    uint64_t recommended = static_cast<uint64_t>(std::max(0, std::atoi(st.recommended.c_str())));
    if (free_mb <= necessary) {
      ShowTextOk("demo0\\dialog3.txt");
      continue;
    }
    if (free_mb < recommended && ShowTextOkCancel("demo0\\dialog2.txt") != 0) continue;
    if (!IsDirectory(target.c_str())) {
      std::vector<std::string> made;
      if (!CreateDirectoryChain(target.c_str(), &made)) {
        // Nothing of this pass stays.
        for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryA(it->c_str());
        ShowTextOk("demo0\\dialog5.txt");
        continue;
      }
      journal.folders.insert(journal.folders.end(), made.begin(), made.end());
    }
    // Registry: the install folder where the game reads it.
    bool vendor_existed = GL_TestIfExistKey("Vorn") == 1;
    bool app_existed = GL_TestIfExistKey(registry_key().c_str()) == 1;
    if (!create_key(registry_key())) return registry_failed();
    journal.vendor_key_created = !vendor_existed;
    journal.app_key_created = !app_existed;
    if (!create_key(registry_value_key())) return registry_failed();
    journal.value_written = true;
    std::string folder = recorded_folder(target);
    if (fault_fires(Fault::RegistryValue) || !GL_SetKeyStrValue(registry_value_key().c_str(), folder.c_str()))
      return registry_failed();
    add_desktop_entry(journal);
    minimise_game_windows();
    return 1;
  }
}

int CopyInstallFiles(Journal& journal) {
  State& st = state();
  HWND progress = CreateProgressWindow();
  auto bar = [&](UINT msg, WPARAM wp, LPARAM lp) {
    return progress ? SendDlgItemMessageA(progress, kProgressBar, msg, wp, lp) : 0;
  };
  // One step a piece: 65536 / pieces on the 0..65535 bar, or one unit a
  // piece on a bar as long as the pieces when there are more.
  uint64_t pieces = GetInstallSize() / kPiece;
  if (pieces > 65536) {
    bar(PBM_SETRANGE32, 0, static_cast<LPARAM>(std::min<uint64_t>(pieces, 0x7FFFFFFF)));
    bar(PBM_SETSTEP, 1, 0);
  } else {
    bar(PBM_SETSTEP, pieces ? static_cast<WPARAM>(65536 / pieces) : 1, 0);
  }
  auto finish = [&](int result) {
    if (progress) DestroyWindow(progress);
    return result;
  };
  for (const std::string& d : ReadIniList(DirectoryList()))
    CreateDirectoryChain((st.target + "\\" + d).c_str(), &journal.folders);
  bool found = false;
  std::vector<std::string> files = ReadIniList(FileList(), &found);
  if (!found) return finish(0);
  std::vector<char> buffer(kPiece);
  for (const std::string& f : files) {
    HANDLE src = fault_fires(Fault::OpenSource)
                     ? INVALID_HANDLE_VALUE
                     : CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (src == INVALID_HANDLE_VALUE) return finish(0);
    std::string to = st.target + "\\" + f;
    HANDLE dst = fault_fires(Fault::CreateTarget) ? INVALID_HANDLE_VALUE
                                                  : CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (dst == INVALID_HANDLE_VALUE) {
      CloseHandle(src);
      return finish(0);
    }
    journal.files.push_back(to);
    bool ok = true;
    for (;;) {
      DWORD got = 0, put = 0;
      if (fault_fires(Fault::Read) || !ReadFile(src, buffer.data(), kPiece, &got, nullptr)) {
        ok = false;
        break;
      }
      if (got == 0) break;
      DWORD want = fault_fires(Fault::ShortWrite) ? got / 2 : got;
      if (fault_fires(Fault::Write) || !WriteFile(dst, buffer.data(), want, &put, nullptr) || put != got) {
        ok = false;  // a short write is a failed copy
        break;
      }
      bar(PBM_STEPIT, 0, 0);
      if (progress) {
        ShowWindow(progress, SW_SHOW);
        // The window and its bar are drawn at once: the bar, invalid again
        // at every piece, would otherwise take every paint the pump gives.
        UpdateWindow(progress);
        UpdateWindow(GetDlgItem(progress, kProgressBar));
      }
      GL_GetMessages2();
    }
    CloseHandle(src);
    CloseHandle(dst);
    if (!ok) return finish(0);
    keep_program_bit(f, to);
  }
  return finish(1);
}

int RollBack(Journal& journal) {
  int result = 1;
  for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) DeleteFileA(it->c_str());
  for (auto it = journal.folders.rbegin(); it != journal.folders.rend(); ++it) {
    if (!RemoveDirectoryA(it->c_str()) && GetFileAttributesA(it->c_str()) != INVALID_FILE_ATTRIBUTES) result = 0;
  }
  for (auto it = journal.desktop_entries.rbegin(); it != journal.desktop_entries.rend(); ++it) {
    std::error_code ec;
    std::filesystem::remove(*it, ec);  // a file, or a folder left empty
  }
  if (journal.value_written || journal.app_key_created) {
    GL_DeleteKey(journal.app_key_created ? registry_key().c_str() : registry_value_key().c_str());
  }
  if (journal.vendor_key_created) GL_DeleteKey("Vorn");
  journal = Journal{};
  return result;
}

int InstallLoop() {
  for (;;) {
    Journal journal;
    if (!RunInstallOptions(journal)) {
      RollBack(journal);
      return 0;
    }
    if (CopyInstallFiles(journal)) {
      state().install_folder = recorded_folder(state().target);
      return 1;
    }
    ShowTextOk("demo0\\dialog1.txt");
    if (!RollBack(journal)) Box(nullptr, "ERROR", "Delete Directory Failed", MB_OK);
  }
}

}  // namespace setup
