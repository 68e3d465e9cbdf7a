// The program's entry.
#include "kv_version.h"
#include "players/players.h"

int main(int argc, char** argv) {
  // 0 checks every argument for a blank, each being a picture; no word is needed, so an empty
  // command line still opens and closes the window.
  return players::PlayerProgram(argc, argv, "tgaplayer",
                                "usage: tgaplayer PICTURE.tga...\n"
                                "Shows each picture (640 x 480, 16 bits) full screen for 5 seconds or until a key\n"
                                "or a mouse button; Escape ends the show. Without a picture the window opens\n"
                                "and closes.\n",
                                KV_VERSION, 0, nullptr, players::TgaPlayerMain);
}
