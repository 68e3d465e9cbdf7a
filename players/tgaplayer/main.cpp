// The program's entry: its command line from the arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "kv_version.h"
#include "players/players.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "usage: tgaplayer PICTURE.tga...\n"
        "Shows each picture (640 x 480, 16 bits) full screen for 5 seconds or until a key\n"
        "or a mouse button; Escape ends the show.\n",
        stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Kalvenor) %s\n", "tgaplayer", KV_VERSION);
    return 0;
  }
  std::string line = players::CommandLine(argc, argv);
  return players::TgaPlayerMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), line.data());
}
