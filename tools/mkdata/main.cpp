// mkdata --disc DIR --install DIR [--quiet] [--only STEP]...
// Writes the sample data disc into DIR and the install folder's initial
// files into the other DIR.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mkdata/mkdata.h"

int main(int argc, char** argv) {
  mkdata::Context ctx;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--disc" && i + 1 < argc) ctx.disc = argv[++i];
    else if (a == "--install" && i + 1 < argc) ctx.install = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else if (a == "--quiet") ctx.verbose = false;
    else if (a == "--list") {
      for (auto& n : mkdata::step_names()) std::printf("%s\n", n.c_str());
      return 0;
    } else {
      std::fprintf(stderr, "usage: mkdata --disc DIR --install DIR [--quiet] [--only STEP]... | --list\n");
      return 2;
    }
  }
  if (ctx.disc.empty() || ctx.install.empty()) {
    std::fprintf(stderr, "mkdata: --disc and --install are required\n");
    return 2;
  }
  if (!mkdata::run_all(ctx, only)) return 1;
  std::printf("mkdata: sample disc in %s, install folder in %s\n", ctx.disc.c_str(), ctx.install.c_str());
  return 0;
}
