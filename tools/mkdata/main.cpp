// mkdata --disc DIR --install DIR [--quiet | --verbose] [--only STEP]... [--map-drive L] [--register]
// Writes the sample data disc into DIR and the install folder's initial
// files into the other DIR.  --map-drive records drive L: as the disc's
// folder in the user's configuration (where the game looks for its disc);
// --register records the install folder in the registry, as the installer
// does (HKEY_CURRENT_USER\Software\Vorn\Kalvenor\GameDirectory).
// Every failure names what failed and what to do, and ends with a non-zero
// code: 2 for a wrong command line, 1 for anything else.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <compat/cp1252.h>
#include <compat/host_files.h>
#include <compat/paths.h>
#include <compat/win32.h>
#include <compat/winreg.h>
#include <vorn/gl_system.h>

#include "kv_version.h"
#include "mkdata/mkdata.h"

namespace {
const char kUsage[] =
    "usage: mkdata --disc DIR --install DIR [--quiet | --verbose] [--only STEP]... [--map-drive L]\n"
    "              [--register]\n"
    "       mkdata --list | --help | --version\n"
    "Writes the sample data disc into the --disc folder and the install folder's first files,\n"
    "with a line for each step and the count of the files it wrote.\n"
    "  --quiet        print only the summary\n"
    "  --verbose      print every file written as well\n"
    "  --only STEP    run only that step (repeatable; --list names them)\n"
    "  --map-drive L  record drive L: as the disc's folder in the user's configuration\n"
    "  --register     record the install folder in the registry, as the installer does\n";

// A wrong command line: what is wrong, then the usage; exit code 2.
int wrong(const std::string& what) {
  std::fprintf(stderr, "mkdata: %s\n%s", what.c_str(), kUsage);
  return 2;
}

// Makes the folder (and its parents) and checks that it can be written:
// why not, else no error.
std::error_code folder_error(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec && ::access(folder.c_str(), W_OK) != 0) ec = std::error_code(errno, std::generic_category());
  return ec;
}

bool writable_folder(const std::string& folder, const char* option) {
  const std::error_code ec = folder_error(folder);
  if (!ec) return true;
  std::fprintf(stderr, "mkdata: cannot write the folder %s (%s): give %s a folder you can write\n", folder.c_str(),
               ec.message().c_str(), option);
  return false;
}

// The user's configuration folder must take drives.ini and the registry.
bool writable_configuration() {
  const std::string dir = compat::config_dir();
  const std::error_code ec = folder_error(dir);
  if (!ec) return true;
  std::fprintf(stderr,
               "mkdata: cannot write the configuration folder %s (%s): make it writable, or point "
               "XDG_CONFIG_HOME at a folder you can write\n",
               dir.c_str(), ec.message().c_str());
  return false;
}

// Records the install folder in the registry; the registry's error, or
// ERROR_SUCCESS.
LONG record_install_folder(const std::string& folder) {
  // The registry holds the program's names: the host's spelling, losslessly.
  const std::string value = compat::host_to_cp1252(folder);
  HKEY key;
  LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (r == ERROR_SUCCESS) {
    r = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
  return r;
}

// What the user can do about a file of the configuration that could not be
// written (errno, or the registry's error turned into one).
const char* what_to_do(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "free some room on the disk";
    case EROFS: return "point XDG_CONFIG_HOME at a folder of another disk";
    case EACCES:
    case EPERM: return "make that folder and the file writable";
    case ENODEV:
    case EISDIR:
    case EFBIG: return "remove it, or move it aside";
    default: return "check that disk";
  }
}

// A file of the configuration that could not be written: why, in the file
// layer's words, what is left undone, and what the user can do.
void cannot_write(const std::string& file, int error, const std::string& undone) {
  std::fprintf(stderr, "mkdata: cannot write %s (%s): %s and the file is as it was; %s\n", file.c_str(),
               compat::host_file_error_text(error, compat::HostFileAct::Write), undone.c_str(), what_to_do(error));
}

int errno_of(LONG registry_error) {
  switch (registry_error) {
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_BAD_FILE_TYPE: return ENODEV;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    default: return EIO;
  }
}

// A folder a drives line or the registry cannot hold (the registry's:
// read back in at most `max_bytes`) is refused before anything is written.
bool recordable(const std::string& folder, const char* option, const char* record, size_t max_bytes = 0) {
  const char* why = compat::unfit_folder(folder, max_bytes);
  if (!why) return true;
  std::fprintf(stderr, "mkdata: the folder \"%s\" cannot be %s: %s; give %s another folder\n", folder.c_str(), record,
               why, option);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  // The steps make and drop many large buffers (pictures, clips, tracks):
  // kept by the allocator once freed, they serve again without the kernel
  // clearing new pages for each (half the system time of a whole disc).
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mkdata::Context ctx;
  std::vector<std::string> only;
  char drive = 0;
  bool enregistrer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valued = a == "--disc" || a == "--install" || a == "--only" || a == "--map-drive";
    if (valued && i + 1 >= argc) return wrong(a + " needs a value");
    if (a == "--disc") ctx.disc = argv[++i];
    else if (a == "--install") ctx.install = argv[++i];
    else if (a == "--only") only.push_back(argv[++i]);
    else if (a == "--quiet") ctx.verbose = ctx.files = false;
    else if (a == "--verbose") ctx.verbose = ctx.files = true;
    else if (a == "--map-drive") {
      const std::string l = argv[++i];
      if (l.size() != 1 || !std::isalpha(static_cast<unsigned char>(l[0])))
        return wrong("--map-drive needs a drive letter (A to Z), not \"" + l + "\"");
      drive = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    } else if (a == "--register") enregistrer = true;
    else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a == "--version") {
      std::printf("mkdata (Kalvenor) %s\n", KV_VERSION);
      return 0;
    } else if (a == "--list") {
      for (auto& n : mkdata::step_names()) std::printf("%s\n", n.c_str());
      return 0;
    } else {
      return wrong("unknown option " + a);
    }
  }
  if (ctx.disc.empty() || ctx.install.empty()) return wrong("--disc and --install are required");
  const std::vector<std::string> steps = mkdata::step_names();
  for (const std::string& s : only)
    if (std::find(steps.begin(), steps.end(), s) == steps.end())
      return wrong("no step is named " + s + " (mkdata --list names them)");
  // What cannot be written is said before anything is.
  const std::string disc_folder = std::filesystem::absolute(ctx.disc).lexically_normal().string();
  const std::string install_folder = std::filesystem::absolute(ctx.install).lexically_normal().string();
  if (drive && !recordable(disc_folder, "--disc", "recorded as a drive")) return 1;
  if (enregistrer && !recordable(install_folder, "--install", "recorded in the registry", GL_KEY_VALUE_MAX - 1))
    return 1;
  if ((drive || enregistrer) && !writable_configuration()) return 1;
  if (!writable_folder(ctx.disc, "--disc") || !writable_folder(ctx.install, "--install")) return 1;
  if (!mkdata::run_all(ctx, only)) return 1;
  std::printf("mkdata: sample disc in %s, install folder in %s\n", ctx.disc.c_str(), ctx.install.c_str());
  if (drive) {
    const std::string file = compat::drives_file().path;
    if (!compat::set_drive(drive, disc_folder, true)) {
      cannot_write(file, errno, std::string("drive ") + drive + ": is not recorded");
      return 1;
    }
    std::printf("mkdata: drive %c: is the disc (%s)\n", drive, file.c_str());
  }
  if (enregistrer) {
    const std::string file = compat::registry_file().path;
    if (const LONG r = record_install_folder(install_folder); r != ERROR_SUCCESS) {
      cannot_write(file, errno_of(r), "the install folder is not recorded");
      return 1;
    }
    std::printf("mkdata: install folder %s recorded in the registry\n", install_folder.c_str());
  }
  return 0;
}
