// Music switched on: set by the shell, saved with the game, and cleared by
// the music streamer (music.h) when a track cannot be played, so that a
// missing or broken file is reported once.  Apart from the streamer, whose
// header brings the window and sound types, for the model.
#pragma once

#include <cstdint>

extern int32_t Musique_On;
