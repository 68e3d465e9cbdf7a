// The program's entry: the game's WinMain, with this process's instance.
#include <cstdio>
#include <cstring>

#include "kv_version.h"
#include "shell/kvapp.h"

// The instance handle is the classic image base; nothing reads it but the
// resource lookups, which ignore it.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(
          "usage: kv [--help | --version]\n"
          "Starts the game. Its data disc is the first drive from D: to Z: whose folder\n"
          "holds banque.txt (else the first one that has a folder); each drive's folder is\n"
          "read from COMPAT_DRIVE_<letter> or from $XDG_CONFIG_HOME/kalvenor/drives.ini.\n"
          "Its install folder (saved games) is recorded in the game's registry file.\n"
          "In the source tree, ./play.sh writes the sample disc and records both.\n"
          "The window opens as large as the screen allows; Alt+Enter switches to full screen.\n"
          "Environment: COMPAT_FULLSCREEN=1 starts full screen; COMPAT_SMOOTH=0 or 1 never or\n"
          "always smooths the scaled picture; COMPAT_HOST=headless runs without a window and\n"
          "sound; COMPAT_RUN_MS=N ends the run after N ms; COMPAT_SCREENSHOT=FILE.png saves\n"
          "the last frame at the end.\n",
          stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kv (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
    std::fprintf(stderr, "kv: unknown option %s (kv --help lists them)\n", argv[i]);
    return 2;
  }
  return WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr,
                 const_cast<char*>(""), SW_SHOWNORMAL);
}
