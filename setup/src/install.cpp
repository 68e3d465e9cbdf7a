// Installation: the checks after the options dialog, the folder, registry
// key and desktop entry, the copy with its progress window, and the
// roll-back of exactly what one attempt made.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>

#include <compat/cp1252.h>
#include <compat/ddeml.h>
#include <compat/host_files.h>
#include <compat/paths.h>
#include <compat/stop.h>
#include <vorn/gl.h>

#include "setup/setup.h"

#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)

namespace setup {
namespace {

namespace fs = std::filesystem;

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
  return !host.empty() && fs::exists(host, ec);
}

// A program of the disc stays a program once copied.
void keep_program_bit(const std::string& from, const std::string& to) {
  std::error_code ec;
  auto perms = fs::status(host_of(from), ec).permissions();
  if (ec || (perms & fs::perms::owner_exec) == fs::perms::none) return;
  fs::permissions(host_of(to), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
}

// Registry calls through the library, each of which a test can fail.
// An injected failure is a disk that failed to write.
int create_key(const std::string& path) {
  if (!fault_fires(Fault::RegistryKey)) return GL_CreateKey(path.c_str());
  SetLastError(ERROR_WRITE_FAULT);
  return 0;
}

// The size of a regular file, or nothing.
std::optional<uint64_t> file_size(const std::string& path) {
  auto r = compat::resolve_path(path.c_str());
  std::error_code ec;
  if (!r || !r->exists || !fs::is_regular_file(r->path, ec)) return std::nullopt;
  uint64_t n = fs::file_size(r->path, ec);
  if (ec) return std::nullopt;
  return n;
}

// A free name beside the file for its kept-aside copy.
std::string aside_name(const std::string& host) {
  fs::path p(compat::cp1252_to_utf8(host));
  for (int n = 1;; ++n) {
    fs::path candidate = p.parent_path() / ("." + p.filename().string() + ".kept" + (n > 1 ? "-" + std::to_string(n) : ""));
    std::error_code ec;
    if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found)
      return compat::host_to_cp1252(candidate.string());
  }
}

// Makes way for a file the installation writes: a file (or link) of that
// name is kept aside, to be put back by a roll-back; else the new file is
// written down as made.  False for a folder of that name, or when the
// journal cannot be written.
bool make_way(Journal& journal, const std::string& path) {
  std::string host = HostPath(path);
  std::error_code ec;
  fs::file_type type = fs::symlink_status(compat::cp1252_to_utf8(host), ec).type();
  if (type == fs::file_type::not_found) return journal.note({Journal::Kind::File, host, "", false});
  if (type == fs::file_type::directory) return false;
  std::string aside = aside_name(host);
  return journal.note({Journal::Kind::Aside, host, aside, false}) && MoveFileA(host.c_str(), aside.c_str());
}

const char* reason(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL: return "the disk is full";
    case ERROR_WRITE_PROTECT: return "the disk is read-only";
    case ERROR_ACCESS_DENIED: return "the system does not allow it";
    case ERROR_BAD_EXE_FORMAT: return "it is not a program";
    case ERROR_FILE_NOT_FOUND: return "it does not exist";
    case ERROR_PATH_NOT_FOUND: return "a folder on its path does not exist";
    case ERROR_BAD_FILE_TYPE: return "it is not a regular file";
    case ERROR_DIRECTORY: return "it is not a folder";
    case ERROR_CANT_RESOLVE_FILENAME: return "its links loop";
    case ERROR_FILE_TOO_LARGE: return "it is larger than a file of the game can be";
    case ERROR_NOT_ENOUGH_MEMORY: return "there is not enough memory";
    case ERROR_DIR_NOT_EMPTY: return "it holds files the installation did not write";
    default: return "the disk failed";
  }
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

// Stop signals (compat/stop.h): the layer notes the first one and closes
// the windows.  While an attempt has
// changes to undo, the copy rolls the attempt back first; the installer
// then ends by the signal.
void close_attempt() { compat::end_by_stop_signal(); }

bool stop_asked() {
  if (fault_fires(Fault::Signal)) std::raise(SIGTERM);
  return compat::stop_signal() != 0;
}

// Handles one waiting message, if any: the progress window's keys, its
// closing, or the rest of the program's windows.  It returns at once: the
// copy works between two polls, so the rest the layer gives a loop that
// only polls (up to a millisecond) would be paid for every 2 KB piece.
void pump_one_message(HWND progress) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) return;
  if (progress && IsDialogMessageA(progress, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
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

// Also the registry value: the install folder, which the game reads
// wherever the drive letters point.
std::string HostPath(const std::string& path) {
  std::string host = host_of(path);
  std::error_code ec;
  std::string abs = fs::absolute(host, ec).lexically_normal().string();
  if (!ec && !abs.empty()) host = abs;
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return compat::host_to_cp1252(host);
}

// Why `path` cannot be reached, from the error its use gave: reason's
// words, or the file that stands where a folder of its path goes (the
// system tells it as a folder missing).
static std::string Cause(const std::string& path, DWORD error) {
  if (error == ERROR_PATH_NOT_FOUND) {
    for (size_t cut = path.find_last_of("\\/"); cut != std::string::npos && cut > 0;
         cut = path.find_last_of("\\/", cut - 1)) {
      const DWORD up = GetFileAttributesA(path.substr(0, cut).c_str());
      if (up == INVALID_FILE_ATTRIBUTES) continue;
      if (!(up & FILE_ATTRIBUTE_DIRECTORY))
        return "a file, " + HostPath(path.substr(0, cut)) + ", stands where a folder of its path goes";
      break;
    }
  }
  return reason(error);
}

std::string FileFailure(const std::string& path, const char* done, DWORD error) {
  const DWORD a = GetFileAttributesA(path.c_str());
  // A folder where a file is read or written is the cause; one removed is not.
  const bool folder = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(done, "removed") != 0;
  return "ERROR: " + HostPath(path) + " cannot be " + done + ": " + (folder ? "it is a folder" : Cause(path, error));
}

std::string InstalledProgram(const std::string& folder, const std::string& name) {
  const std::string path = folder + "\\" + name;
  if (exists_host(host_of(path)) || name.size() <= 4 || !compat::cp1252_iequal(name.substr(name.size() - 4), ".exe"))
    return path;
  return path.substr(0, path.size() - 4);
}

const char* DirectoryList() { return state().maxi ? "[DIRECTORY MAXI]" : "[DIRECTORY MINI]"; }
const char* FileList() { return state().maxi ? "[FILES TO COPY INSTALL MAXI]" : "[FILES TO COPY INSTALL MINI]"; }

int IsDirectory(const char* path) { return GetFileAttributesA(path) == FILE_ATTRIBUTE_DIRECTORY ? 1 : 0; }

int CreateDirectoryChain(const char* path, Journal* journal) {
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
      if (journal && !journal->note({Journal::Kind::Folder, HostPath(cur), "", false})) return 0;
      if (fault_fires(Fault::CreateFolder) || !CreateDirectoryA(cur.c_str(), nullptr)) return 0;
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
    if (!StaysInside(f)) return 0;
    const auto installed = file_size(std::string(folder) + "\\" + f);
    if (!installed) return 0;
    // A copy cut short is not an installed file.
    const auto on_disc = file_size(f);
    if (on_disc && *on_disc != *installed) return 0;
  }
  return 1;
}

uint64_t GetInstallSize(std::string* told) {
  uint64_t total = 0;
  for (const std::string& f : ReadIniList(FileList())) {
    HANDLE h = compat::OpenFileBounded(f.c_str(), compat::kLargestFile);
    if (h == INVALID_HANDLE_VALUE) {
      const std::string text = FileFailure(f, "read", GetLastError());
      Box(nullptr, text, "Read Failed", MB_OK);
      if (told) *told = text;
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

std::vector<char> InstallDrives() {
  std::vector<char> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[4] = {letter, ':', '\\', 0};
    UINT type = GetDriveTypeA(root);
    if (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) drives.push_back(letter);
  }
  return drives;
}

std::string InstallFolderProblem(const std::string& target) {
  const char* why = compat::unfit_folder(compat::cp1252_to_utf8(HostPath(target)), GL_KEY_VALUE_MAX - 1);
  return why ? "ERROR: " + HostPath(target) + " cannot be the install folder: " + why : std::string();
}

// Why a drive is not offered: its folder missing, not a folder, or one
// that cannot be written; else it is named a CD-ROM.
std::string unwritable_drive(char letter) {
  // The folder as named (its root "C:\\" would be "folder/", which a file
  // or a missing folder answers as a missing folder above it).
  std::string folder = compat::drive_folder(letter).value_or("");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const DWORD a = GetFileAttributesA(compat::host_to_cp1252(folder).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return Cause(compat::host_to_cp1252(folder), GetLastError());
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return reason(ERROR_DIRECTORY);
  if (::access(folder.c_str(), W_OK) != 0) return reason(errno == EROFS ? ERROR_WRITE_PROTECT : ERROR_ACCESS_DENIED);
  return "it is a CD-ROM";
}

std::string NoWritableDriveText() {
  std::string drives;
  for (char letter : compat::mapped_drives()) {
    const std::string folder = compat::host_to_cp1252(compat::drive_folder(letter).value_or(""));
    drives += std::string(drives.empty() ? ": " : "; ") + letter + ": (" + folder + "): " + unwritable_drive(letter);
  }
  return "ERROR: no drive can be written" + (drives.empty() ? std::string(" (none is mapped)") : drives);
}

int RunInstallOptions(Journal& journal) {
  State& st = state();
  if (InstallDrives().empty()) {
    Box(nullptr, NoWritableDriveText(), "No Writable Drive", MB_OK);
    return -1;
  }
  for (;;) {
    if (ShowInstallOptions() != 0) return 0;
    std::string target = st.target;
    if (target.empty()) continue;
    if (target.back() == '\\') target.pop_back();
    st.target = target;
    // The registry holds the folder on one line, and the game joins its
    // names to it with backslashes: a folder they cannot hold is refused
    // before anything is written.
    if (const std::string problem = InstallFolderProblem(target); !problem.empty()) {
      Box(nullptr, problem, "Install Folder", MB_OK);
      continue;
    }
    char root[4] = {static_cast<char>('A' + st.drive_index), ':', '\\', 0};
    uint64_t free_mb = GetDriveFreeBytes(root) / 1048576;
    uint64_t necessary = static_cast<uint64_t>(std::max(0, std::atoi(st.necessary.c_str())));
    uint64_t recommended = static_cast<uint64_t>(std::max(0, std::atoi(st.recommended.c_str())));
    if (free_mb <= necessary) {
      ShowTextOk("demo0\\dialog3.txt");
      continue;
    }
    if (free_mb < recommended && ShowTextOkCancel("demo0\\dialog2.txt") != 0) continue;
    journal.begin(HostPath(target), key("[AppName]"));
    if (!IsDirectory(target.c_str()) && !CreateDirectoryChain(target.c_str(), &journal)) {
      // Nothing of this pass stays.
      journal.roll_back();
      close_attempt();
      // Without its journal nothing can be installed: the installer says
      // why and ends.
      if (!journal.failure().empty()) {
        Box(nullptr, journal.failure(), "Journal Write Failed", MB_OK);
        return -1;
      }
      ShowTextOk("demo0\\dialog5.txt");
      continue;
    }
    return 1;
  }
}

CopyResult CopyInstallFiles(Journal& journal, std::string* why) {
  State& st = state();
  // A source whose size could not be taken was told then ("Read Failed"):
  // the copy failing on it the same way is not told twice.
  std::string told;
  auto failed = [&](std::string text) {
    if (why) *why = text == told ? std::string() : std::move(text);
    return CopyResult::Failed;
  };
  HWND progress = CreateProgressWindow();
  auto bar = [&](UINT msg, WPARAM wp, LPARAM lp) {
    return progress ? SendDlgItemMessageA(progress, kProgressBar, msg, wp, lp) : 0;
  };
  // The 0..65535 bar steps 65536 / pieces a piece: with more than 65536
  // pieces the step is 0 and the bar stands.
  if (const uint64_t pieces = GetInstallSize(&told) / kPiece)
    bar(PBM_SETSTEP, static_cast<WPARAM>(65536 / pieces), 0);
  auto finish = [&](CopyResult result) {
    if (progress) DestroyWindow(progress);
    return result;
  };
  // Stopped from outside: a signal, or the progress window closed.
  auto stopped = [&]() -> std::optional<CopyResult> {
    if (stop_asked()) return CopyResult::Interrupted;
    if (ProgressCancelled()) return CopyResult::Cancelled;
    return std::nullopt;
  };
  // Nothing is read outside the disc nor written outside the target (the
  // start refuses such a disc, naming the line).
  const std::vector<std::string> folders = ReadIniList(DirectoryList());
  bool found = false;
  const std::vector<std::string> files = ReadIniList(FileList(), &found);
  if (!found || !std::all_of(folders.begin(), folders.end(), StaysInside) ||
      !std::all_of(files.begin(), files.end(), StaysInside))
    return finish(failed("ERROR: " + std::string(kIniName) + " has no whole " + FileList() + " list"));
  for (const std::string& d : folders) CreateDirectoryChain((st.target + "\\" + d).c_str(), &journal);
  std::vector<char> buffer(kPiece);
  for (const std::string& f : files) {
    if (auto s = stopped()) return finish(*s);
    HANDLE src = fault_fires(Fault::OpenSource)
                     ? INVALID_HANDLE_VALUE
                     : compat::OpenFileBounded(f.c_str(), compat::kLargestFile);
    if (src == INVALID_HANDLE_VALUE) return finish(failed(FileFailure(f, "read", GetLastError())));
    std::string to = st.target + "\\" + f;
    HANDLE dst = INVALID_HANDLE_VALUE;
    const bool way = make_way(journal, to);
    if (way && !fault_fires(Fault::CreateTarget))
      dst = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (dst == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      CloseHandle(src);
      return finish(failed(!journal.failure().empty() ? journal.failure() : FileFailure(to, "written", error)));
    }
    // The pieces reach the disk in the layer's larger blocks: a write that
    // fails does so at a later piece or at the close, which fails the copy.
    compat::SetFileBuffered(src);
    compat::SetFileBuffered(dst);
    std::optional<CopyResult> result;
    for (;;) {
      DWORD got = 0, put = 0;
      if (fault_fires(Fault::Read) || !ReadFile(src, buffer.data(), kPiece, &got, nullptr)) {
        const DWORD error = GetLastError();
        result = stopped();  // a stop ends a read the tests hold (COMPAT_HOLD_READ)
        if (!result) result = failed(FileFailure(f, "read", error));
        break;
      }
      if (got == 0) break;
      DWORD want = fault_fires(Fault::ShortWrite) ? got / 2 : got;
      const BOOL wrote = !fault_fires(Fault::Write) && WriteFile(dst, buffer.data(), want, &put, nullptr);
      if (!wrote || put != got) {
        // A short write: no room for the rest.
        result = failed(FileFailure(to, "written", wrote ? ERROR_DISK_FULL : GetLastError()));
        break;
      }
      bar(PBM_STEPIT, 0, 0);
      if (progress) {
        UpdateWindow(GetDlgItem(progress, kProgressBar));
        ShowWindow(progress, SW_SHOW);
      }
      pump_one_message(progress);
      if ((result = stopped())) break;
    }
    CloseHandle(src);
    if (!CloseHandle(dst) && !result) result = failed(FileFailure(to, "written", GetLastError()));
    if (result) return finish(*result);
    keep_program_bit(f, to);
  }
  return finish(stopped().value_or(CopyResult::Done));
}

bool RecordInstallation(Journal& journal, std::string* why) {
  // Why the registry was not written, taken before the roll-back.
  auto failed = [why] {
    if (why) *why = FileFailure(compat::host_to_cp1252(compat::registry_file().path), "written", GetLastError());
    return false;
  };
  for (const std::string& k : {std::string("Vorn"), registry_key(), registry_value_key()}) {
    if (GL_TestIfExistKey(k.c_str()) == 1) continue;
    if (!journal.note({Journal::Kind::Key, k, "", false})) return false;
    if (!create_key(k)) return failed();
  }
  char old[GL_KEY_VALUE_MAX] = {};
  const bool had = GL_GetKeyStrValue(registry_value_key().c_str(), old) == 1;
  if (!journal.note({Journal::Kind::Value, registry_value_key(), had ? old : "", had})) return false;
  const std::string folder = HostPath(state().target);
  if (fault_fires(Fault::RegistryValue)) {
    SetLastError(ERROR_WRITE_FAULT);
    return failed();
  }
  return GL_SetKeyStrValue(registry_value_key().c_str(), folder.c_str()) ? true : failed();
}

bool AddDesktopEntry(Journal& journal) {
  const std::string& app = key("[AppName]");
  const fs::path item = compat::desktop_entry_path(app, app);
  // The folders up to the entry that are missing, parents first.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = item.parent_path(); !p.empty() && !fs::exists(p, ec) && p != p.root_path(); p = p.parent_path())
    missing.push_back(p);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const std::string host = compat::host_to_cp1252(it->string());
    if (!journal.note({Journal::Kind::Folder, host, "", false}) || !CreateDirectoryA(host.c_str(), nullptr))
      return false;
  }
  if (!fs::is_directory(item.parent_path(), ec)) return false;
  const std::string entry = compat::host_to_cp1252(item.string());
  if (!make_way(journal, entry) || !journal.note({Journal::Kind::File, entry + ".tmp", "", false})) return false;
  if (fault_fires(Fault::DesktopEntry)) return false;
  // The program as copied (the disc's "KV.EXE" may be "kv" here).
  const std::string exe = key("[AppExe]");
  const std::string program = host_of(InstalledProgram(state().target, exe));
  const std::string name =
      exists_host(program) ? compat::host_to_cp1252(fs::path(program).filename().string()) : exe;
  const std::string command = HostPath(state().target) + "/" + name;
  return GL_CreateGroup(app.c_str()) == 1 && GL_AddProgramItems(app.c_str(), command.c_str(), app.c_str()) == 1 &&
         fs::is_regular_file(item, ec);
}

int InstallLoop() {
  compat::catch_stop_signals();
  for (;;) {
    // A journal that an earlier roll-back could not remove is undone first:
    // the new attempt's journal takes its place.
    RecoverInterruptedInstallation();
    Journal journal;
    // Without its journal nothing can be installed: the installer says why
    // and ends.
    auto journal_failed = [&] {
      if (journal.failure().empty()) return false;
      Box(nullptr, journal.failure(), "Journal Write Failed", MB_OK);
      return true;
    };
    if (const int options = RunInstallOptions(journal); options <= 0) return options;
    std::string why;
    CopyResult copied = CopyInstallFiles(journal, &why);
    if (copied == CopyResult::Done) {
      std::string registry_why;
      if (stop_asked() || !RecordInstallation(journal, &registry_why)) {
        journal.roll_back();
        close_attempt();
        if (!journal_failed()) Box(nullptr, registry_why.empty() ? "ERROR" : registry_why, "Registry Write Failed", MB_OK);
        return -1;
      }
      const bool entry = AddDesktopEntry(journal);
      if (stop_asked() || !journal.commit()) {
        journal.roll_back();
        close_attempt();
        if (!journal_failed()) Box(nullptr, "ERROR: " + Journal::path(), "Journal Write Failed", MB_OK);
        return -1;
      }
      close_attempt();
      if (!entry) {
        const std::string app = key("[AppName]");
        Box(nullptr, "ERROR: " + compat::host_to_cp1252(compat::desktop_entry_path(app, app)), "Desktop Entry Failed",
            MB_OK);
      }
      minimise_game_windows();
      state().install_folder = HostPath(state().target);
      return 1;
    }
    const int removed = journal.roll_back();
    close_attempt();
    const bool without_journal = copied == CopyResult::Failed && journal_failed();
    if (copied == CopyResult::Failed && !without_journal) {
      ShowTextOk("demo0\\dialog1.txt");
      // The text of the disc says that the copy failed; this, which file
      // and why, unless the size's "Read Failed" has said it.
      if (!why.empty()) Box(nullptr, why, "Copy Failed", MB_OK);
    }
    if (!removed) Box(nullptr, journal.kept_folder(), "Delete Directory Failed", MB_OK);
    if (without_journal) return -1;
  }
}

std::vector<std::string> InstallFolders() {
  std::vector<std::string> folders;
  char recorded[GL_KEY_VALUE_MAX] = {};
  if (GL_GetKeyStrValue(registry_value_key().c_str(), recorded) == 1 && recorded[0]) folders.emplace_back(recorded);
  for (char letter : InstallDrives()) {
    // As the options take it from the folder field.
    std::string target = FolderOnDrive(letter);
    if (target.empty()) break;
    if (target.back() == '\\') target.pop_back();
    folders.push_back(HostPath(target));
  }
  return folders;
}

void RecoverInterruptedInstallation() {
  Journal journal;
  if (!journal.recover(InstallFolders(), key("[AppName]")))
    Box(nullptr, journal.kept_folder(), "Delete Directory Failed", MB_OK);
}

}  // namespace setup
