// mkdata --disc DIR --install DIR [--quiet] [--only STEP]... [--map-drive L] [--register]
// Writes the sample data disc into DIR and the install folder's initial
// files into the other DIR.  --map-drive records drive L: as the disc's
// folder in the user's configuration (where the game looks for its disc);
// --register records the install folder in the registry, as the installer
// does (HKEY_CURRENT_USER\Software\Vorn\Kalvenor\GameDirectory).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <compat/paths.h>
#include <compat/win32.h>
#include <compat/winreg.h>

#include "mkdata/mkdata.h"

namespace {
const char kUsage[] =
    "usage: mkdata --disc DIR --install DIR [--quiet] [--only STEP]... [--map-drive L] [--register]\n"
    "       mkdata --list\n"
    "Writes the sample data disc into the --disc folder and the install folder's first files.\n"
    "  --quiet        print only the summary\n"
    "  --only STEP    run only that step (repeatable; --list names them)\n"
    "  --map-drive L  record drive L: as the disc's folder in the user's configuration\n"
    "  --register     record the install folder in the registry, as the installer does\n";
}  // namespace

int main(int argc, char** argv) {
  mkdata::Context ctx;
  std::vector<std::string> only;
  char drive = 0;
  bool enregistrer = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--disc" && i + 1 < argc) ctx.disc = argv[++i];
    else if (a == "--install" && i + 1 < argc) ctx.install = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else if (a == "--quiet") ctx.verbose = false;
    else if (a == "--map-drive" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 &&
             std::isalpha(static_cast<unsigned char>(argv[i + 1][0])))
      drive = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[++i][0])));
    else if (a == "--register") enregistrer = true;
    else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a == "--list") {
      for (auto& n : mkdata::step_names()) std::printf("%s\n", n.c_str());
      return 0;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (ctx.disc.empty() || ctx.install.empty()) {
    std::fprintf(stderr, "mkdata: --disc and --install are required\n");
    return 2;
  }
  if (!mkdata::run_all(ctx, only)) return 1;
  std::printf("mkdata: sample disc in %s, install folder in %s\n", ctx.disc.c_str(), ctx.install.c_str());
  if (drive) {
    compat::set_drive(drive, std::filesystem::absolute(ctx.disc).lexically_normal().string(), true);
    std::printf("mkdata: drive %c: is the disc (%s/drives.ini)\n", drive, compat::config_dir().c_str());
  }
  if (enregistrer) {
    const std::string folder = std::filesystem::absolute(ctx.install).lexically_normal().string();
    HKEY key;
    bool ok = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                          static_cast<DWORD>(folder.size() + 1)) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
    if (!ok) {
      std::fprintf(stderr, "mkdata: the install folder could not be recorded in the registry\n");
      return 1;
    }
    std::printf("mkdata: install folder %s recorded in the registry\n", folder.c_str());
  }
  return 0;
}
