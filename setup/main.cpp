// setup: the game's installer and disc menu.
#include <cstdio>
#include <cstring>

#include "kv_version.h"
#include "setup/setup.h"

// Only the first argument is ever looked at, because each branch returns. "--help" and "--version"
// print and end with 0. Any other argument ends with 2 before the installer starts.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: setup [--help | --version]\n"
          "Run from the game's disc (its folder holds Setup.ini): installs the game when it is\n"
          "not installed, then shows the disc's menu (play, demos, help, quit).\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("setup (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
    std::fprintf(stderr, "setup: unknown option %s (setup --help says how it is run)\n", argv[i]);
    return 2;
  }
  // With no arguments, the installer runs with the executable's own module handle as its instance.
  return setup::SetupMain(GetModuleHandleA(nullptr));
}
