// setup: the game's installer and disc menu.
#include <cstdio>
#include <cstring>

#include "setup/setup.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: setup\n"
          "Run from the game's disc (its folder holds Setup.ini): installs the game when it is\n"
          "not installed, then shows the disc's menu (play, demos, help, quit).\n");
      return 0;
    }
  }
  return setup::SetupMain(GetModuleHandleA(nullptr));
}
