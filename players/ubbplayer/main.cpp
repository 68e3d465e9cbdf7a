// The program's entry.
#include "kv_version.h"
#include "players/players.h"

int main(int argc, char** argv) {
  // 1 checks only the video's name for blanks; a missing name makes the program exit with code 2
  // before the window opens.
  return players::PlayerProgram(argc, argv, "ubbplayer",
                                "usage: ubbplayer VIDEO.rvf [CAPTION WORDS...]\n"
                                "Plays the video full screen (640 x 480) with its sound and the caption at the\n"
                                "bottom; a key, a mouse button or the end of the video stops it.\n",
                                KV_VERSION, 1, "the video file", players::UbbPlayerMain);
}
