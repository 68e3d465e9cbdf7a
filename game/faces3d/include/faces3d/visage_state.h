// The face interface's own state, for its tests.
#pragma once

#include <cstdint>

#include "faces3d/engine.h"
#include "faces3d/generator.h"

namespace faces3d {

extern int32_t size_x, size_y;
extern uint8_t* buffer;
extern uint8_t* palette_ptr;
extern uint8_t mode_anime;
extern uint8_t alloc_visage;  // the engine holds a set-up
extern uint8_t typ;
extern Observer _Obs;
extern char* NomMapVisage;
extern char* NomMapCheveux;
extern char* NomMob;
extern char MobBuf[kMobBufSize];
// The last build succeeded: frames may be drawn.
extern bool head_ready;

}  // namespace faces3d
