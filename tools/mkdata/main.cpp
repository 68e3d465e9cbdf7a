// mkdata --disc DIR --install DIR [--quiet] [--only STEP]... [--map-drive L]
// Writes the sample data disc into DIR and the install folder's initial
// files into the other DIR.  --map-drive records drive L: as the disc's
// folder in the user's configuration (where the game looks for its disc).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <compat/paths.h>

#include "mkdata/mkdata.h"

int main(int argc, char** argv) {
  mkdata::Context ctx;
  std::vector<std::string> only;
  char drive = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--disc" && i + 1 < argc) ctx.disc = argv[++i];
    else if (a == "--install" && i + 1 < argc) ctx.install = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else if (a == "--quiet") ctx.verbose = false;
    else if (a == "--map-drive" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 &&
             std::isalpha(static_cast<unsigned char>(argv[i + 1][0])))
      drive = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[++i][0])));
    else if (a == "--list") {
      for (auto& n : mkdata::step_names()) std::printf("%s\n", n.c_str());
      return 0;
    } else {
      std::fprintf(stderr,
                   "usage: mkdata --disc DIR --install DIR [--quiet] [--only STEP]... [--map-drive L] | --list\n");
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
  return 0;
}
