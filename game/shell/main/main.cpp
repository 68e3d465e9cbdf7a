// The program's entry: the game's WinMain, with this process's instance.
#include <cstdio>
#include <cstring>

#include "kv_version.h"
#include "shell/kvapp.h"

// The instance handle is the classic image base; nothing reads it but the
// resource lookups, which ignore it.  The game reads no command line:
// --help and --version aside, its arguments are ignored.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(
          "usage: kv [--help | --version]\n"
          "Starts the game (other arguments are ignored). Its data disc is the first drive\n"
          "from D: to Z: whose folder holds banque.txt (else the first one that has a folder);\n"
          "each drive's folder is read from COMPAT_DRIVE_<letter> or from\n"
          "$XDG_CONFIG_HOME/kalvenor/drives.ini. Its install folder (saved games) is recorded\n"
          "in the game's registry file, else named by KV_INSTALL_DIR. In the source tree,\n"
          "./play.sh writes the sample disc and records both.\n"
          "The window opens as large as the screen allows; Alt+Enter switches to full screen.\n"
          "Ctrl+C (SIGINT), SIGTERM or SIGHUP close the game as its window's close does; a\n"
          "second one ends it at once.\n"
          "Environment: COMPAT_FULLSCREEN=1 starts full screen; COMPAT_SMOOTH=0 or 1 never or\n"
          "always smooths the scaled picture; COMPAT_HOST=headless runs without a window and\n"
          "sound (without it and without a display, kv says so and ends); COMPAT_RUN_MS=N ends\n"
          "the run after N ms; COMPAT_SCREENSHOT=FILE.png saves the last frame at the end.\n",
          stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kv (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
  }
  return WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr,
                 const_cast<char*>(""), SW_SHOWNORMAL);
}
