// Start-up: single instance, the disc's keys, the installed test, then the
// installation, the hand-over to the installed copy, or the menu.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <compat/cp1252.h>
#include <compat/host_files.h>
#include <compat/paths.h>
#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {
namespace {

// The drive root ("D:\") of a folder, found through the drive map; "" when
// the folder lies on no mapped drive.
std::string drive_root_of(const std::string& folder) {
  if (folder.size() >= 2 && folder[1] == ':') return folder.substr(0, 2) + "\\";
  char letter = compat::drive_of_host_path(compat::cp1252_to_utf8(folder));
  return letter ? std::string(1, letter) + ":\\" : std::string();
}

bool on_cdrom(const std::string& root) { return !root.empty() && GetDriveTypeA(root.c_str()) == DRIVE_CDROM; }

std::string current_drive_root() {
  char cwd[1024] = {};
  if (!GetCurrentDirectoryA(sizeof cwd, cwd)) return {};
  return drive_root_of(cwd);
}

// The CD-ROM drive that a copy started in the folder would find its
// current folder on (as the folder is named, or as the system reads it
// back, its links followed), or "": such a copy would hand over to the
// copy in its own folder, again and again.
std::string cdrom_holding(const std::string& folder) {
  const auto r = compat::resolve_path(folder.c_str());
  if (!r) return {};
  std::error_code ec;
  const std::string real = std::filesystem::canonical(r->path, ec).string();
  for (const std::string& host : {r->path, ec ? std::string() : real}) {
    if (host.empty()) continue;
    if (const std::string root = drive_root_of(compat::host_to_cp1252(host)); on_cdrom(root)) return root;
  }
  return {};
}

// Starts the installed copy after giving up the single-instance mapping;
// never one that lies on a CD-ROM drive.  Mend: a copy that could not be
// started (missing, not a program that can run) ended the installer with
// exit code 0 and no word, as if the installed copy had taken over; the
// box names it and why, and the installer ends with exit code 1.
void hand_over() {
  const State& st = state();
  if (const std::string root = cdrom_holding(st.install_folder); !root.empty()) {
    Box(nullptr,
        "ERROR: the install folder " + st.install_folder + " lies on the CD-ROM drive " + root.substr(0, 2) +
            ", from which the installer would start itself again and again: install the game on a hard disk",
        "Install Folder", MB_OK);
    Leave(1);
  }
  std::string installed = st.install_folder + "\\setup.exe";
  GL_CloseFileMapping();
  const HINSTANCE started = ShellExecuteA(nullptr, "open", installed.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  if (reinterpret_cast<uintptr_t>(started) <= 32) {
    const DWORD error = GetLastError();
    Box(nullptr, FileFailure(InstalledProgram(st.install_folder, "setup.exe"), "started", error), "Start Failed",
        MB_OK);
    Leave(1);
  }
}

// The installed copy reads its menu from the disc: unless the current
// folder holds the menu's pictures, the first CD-ROM drive (else fixed
// drive) whose root holds Setup.ini and the menu's background becomes the
// current folder.
void enter_disc() {
  const std::string background = IniValue("[FOND SETUP]");
  if (background.empty()) return;  // refused next, naming this folder's Setup.ini
  if (GL_IsFileExist("SETUP.BIG") == 1 || GL_IsFileExist(background.c_str()) == 1) return;
  for (UINT kind : {DRIVE_CDROM, DRIVE_FIXED}) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      char root[4] = {letter, ':', '\\', 0};
      if (GetDriveTypeA(root) != kind) continue;
      std::string ini = std::string(root) + kIniName, picture = std::string(root) + background;
      if (GetFileAttributesA(ini.c_str()) == INVALID_FILE_ATTRIBUTES ||
          GetFileAttributesA(picture.c_str()) == INVALID_FILE_ATTRIBUTES)
        continue;
      SetCurrentDirectoryA(root);
      return;
    }
  }
}

void read_startup_keys() {
  read_keys({"[INSTALL MINI]",
             "[INSTALL MAXI]",
             "[REPERTOIRE DEMO]",
             "[DISQUE DUR]",
             "[AppName]",
             "[GET DIR]",
             "[GET DIR TXT]",
             "[COPYRIGHT]",
             "[CHANGE CD TXT]",
             "[CHANGE CD 1 TXT]",
             "[CHANGE CD TXT2]",
             "[QUIT]",
             "[WARNING]",
             "[PlusDir]",
             "[PlusTest]",
             "[AppExe]",
             "[DDRAW NOT INSTALLED]",
             "[DRIVE TXT 1]",
             "[DRIVE TXT 2]",
             "[OUI]",
             "[NON]",
             "[QUITTER]",
             "[PLACE NECESSAIRE MINI]",
             "[PLACE RECOMMANDEE MINI]",
             "[PLACE NECESSAIRE TXT]",
             "[PLACE RECOMMANDEE TXT]",
             "[MEGA OCTETS]",
             "[UNINSTALL NAME]",
             "[PROGRESS BAR TITLE]"});
  state().maxi = false;
  state().necessary = key("[PLACE NECESSAIRE MINI]");
  state().recommended = key("[PLACE RECOMMANDEE MINI]");
}

void read_menu_keys() {
  read_keys({"[DemoPlayerUbb]", "[DemoPlayerTga]"});
  state().player_ubb = key("[REPERTOIRE DEMO]") + key("[DemoPlayerUbb]");
  state().player_tga = key("[REPERTOIRE DEMO]") + key("[DemoPlayerTga]");
  read_keys({"[SND BOUTON]", "[SND BOUTON PRESSE]", "[SND INSTALL]", "[SND QUIT]", "[SND BOUTON BOTTOM]",
             "[SND PLAY]", "[SND GAUCHE]", "[SND DROIT]", "[SND MILIEU]", "[SND SOMMAIRE]", "[FOND SETUP]",
             "[BTN A INSTALL]", "[BTN A JOUER]", "[BTN A QUITTER]", "[BTN A DEMOS]", "[BTN A TECHNIQUE]",
             "[BTN A PLUS]", "[BTN A INTERNET]", "[BTN C INSTALL]", "[BTN C JOUER]", "[BTN C QUITTER]",
             "[BTN C DEMOS]", "[BTN C TECHNIQUE]", "[BTN C PLUS]", "[BTN C INTERNET]", "[DIRECTX INSTALL]",
             "[HELP]"});
}

// The current folder, and Setup.ini in it, as host paths for the boxes.
std::string current_folder() {
  std::error_code ec;
  return compat::host_to_cp1252(std::filesystem::current_path(ec).string());
}
std::string ini_path() { return current_folder() + "/" + kIniName; }

// Ends the installer when Setup.ini lacks a value it needs: the box names
// the file and the key.  Mend: a missing key read as an empty text, which
// gave a blank installer whose OK did nothing, or a menu that asked for its
// disc again and again for a background it could never find.
void refuse_missing_value(bool menu) {
  if (const std::string why = FindMissingValue(menu); !why.empty()) {
    Box(nullptr, "ERROR: " + ini_path() + " " + why, kIniName, MB_OK);
    Leave(1);
  }
}

// Ends the installer when Setup.ini is not there (setup was started
// outside the disc's folder: mend, it showed a blank installer) or cannot
// be read (a device, a FIFO, a huge file: it says why), names a path
// outside the disc or the install folder, offers an install folder that is
// not a whole path (it names the line), or lacks a value it needs.
void refuse_unusable_ini() {
  if (const int error = ReadDataFile(kIniName, kDataFileMax).error; error == ENOENT) {
    Box(nullptr,
        "ERROR: there is no " + std::string(kIniName) + " in " + current_folder() +
            ": setup must be started from the game disc's folder, the one that holds " + kIniName,
        kIniName, MB_OK);
    Leave(1);
  } else if (error) {
    Box(nullptr, "ERROR: " + ini_path() + " cannot be read: " + compat::host_file_error_text(error), kIniName, MB_OK);
    Leave(1);
  }
  if (const std::string leaving = FindPathLeaving(); !leaving.empty()) {
    Box(nullptr, "ERROR: " + std::string(kIniName) + " " + leaving + " leads outside the disc or the install folder",
        kIniName, MB_OK);
    Leave(1);
  }
  // A relative folder would be made in the disc's own folder.
  if (const std::string folder = FindUnfitInstallFolder(); !folder.empty()) {
    Box(nullptr,
        "ERROR: " + std::string(kIniName) + " " + folder +
            " is not a folder of a drive (a drive letter, a colon, a backslash and a folder: C:\\KALVENOR)",
        kIniName, MB_OK);
    Leave(1);
  }
  refuse_missing_value(false);
}

// Ends the installer when the registry or the drives file is there but
// cannot be read (a folder, a FIFO, a huge file): it names the file and
// why.  Read as empty, the registry would make the game look uninstalled
// and the copy run in vain, and the drives file would lose the disc.
void refuse_unreadable_settings() {
  const struct {
    compat::ConfigFile file;
    const char* what;
    const char* caption;
  } settings[] = {{compat::registry_file(), "the registry", "Registry Read Failed"},
                  {compat::drives_file(), "the drives file", "Drives File Read Failed"}};
  for (const auto& s : settings) {
    if (!s.file.error) continue;
    Box(nullptr,
        "ERROR: " + std::string(s.what) + " " + compat::host_to_cp1252(s.file.path) +
            " cannot be read: " + compat::host_file_error_text(s.file.error),
        s.caption, MB_OK);
    Leave(1);
  }
}

// The game counts as installed when its registry key names an existing
// folder that holds every file of the MINI list, whole, and that does not
// lie on a CD-ROM drive (the hand-over would start the installer there
// again and again).
bool installed() {
  State& st = state();
  if (GL_TestIfExistKey(registry_key().c_str()) != 1) return false;
  char folder[GL_KEY_VALUE_MAX] = {};
  if (GL_GetKeyStrValue(registry_value_key().c_str(), folder) != 1) return false;
  st.install_folder = folder;
  return IsDirectory(folder) && TestInstalledFiles(folder) && cdrom_holding(folder).empty();
}

}  // namespace

int SetupMain(HINSTANCE instance) {
  State& st = state();
  GL_InitTestIfExeRunning();
  if (GL_TestAppAlreadyRunning("Install VORN") == 1) return 0;
  st.language = GetUserDefaultLangID();
  GL_SetHwnd(nullptr);
  GL_SetErrorMode(2);
  st.instance = instance;
  // The user's hard disk: drive C: is the data folder unless mapped, made
  // when a fresh account has none yet (its free space would read 0).
  if (!compat::drive_folder('C')) {
    std::error_code ec;
    std::filesystem::create_directories(compat::data_home(), ec);
    compat::set_drive('C', compat::data_home());
  }
  RegisterDialogs();
  refuse_unreadable_settings();
  refuse_unusable_ini();
  read_startup_keys();
  RecoverInterruptedInstallation();
  if (!installed()) {
    // Mend: a failed installation ended with exit code 0, as a quit does.
    const int result = InstallLoop();
    if (result > 0) hand_over();
    Leave(result < 0 ? 1 : 0);
  }
  std::string root = current_drive_root();
  if (!root.empty() && GetDriveTypeA(root.c_str()) == DRIVE_CDROM) {
    // Started from the disc: the installed copy takes over.
    std::string& folder = st.install_folder;
    if (folder.size() >= 2 && folder[1] == ':') folder[0] = static_cast<char>(std::toupper(folder[0]));
    EnterInstallFolder();
    hand_over();
    Leave();
  }
  if (GL_IsExeRunning(key("[AppName]").c_str()) == 1) Leave();
  SetErrorMode(SEM_FAILCRITICALERRORS);
  enter_disc();
  refuse_missing_value(true);
  st.window = CreateSetupWindow(0, 640, 480, instance);
  if (!st.window) return 0;
  GL_SetHwnd(st.window);
  GL_SethInstance(instance);
  GL_InitAllScreen();
  read_menu_keys();
  st.current_demo = 0;
  st.demos = ReadDemoRecords();
  LoadMainScreen();
  st.hover = st.action = -1;
  LoadButtonSounds();
  MenuLoop();
  Leave();
}

}  // namespace setup
