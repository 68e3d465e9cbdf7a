// The program's entry: its command line from the arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "kv_version.h"
#include "players/players.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(
        "usage: ubbplayer VIDEO.rvf [CAPTION WORDS...]\n"
        "Plays the video full screen (640 x 480) with its sound and the caption at the\n"
        "bottom; a key, a mouse button or the end of the video stops it.\n",
        stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Kalvenor) %s\n", "ubbplayer", KV_VERSION);
    return 0;
  }
  std::string line = players::CommandLine(argc, argv);
  return players::UbbPlayerMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), line.data());
}
