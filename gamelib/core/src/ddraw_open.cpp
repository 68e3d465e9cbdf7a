// DirectDraw screens: opening and closing.
#include "frame_internal.h"

GL_EXPORT int GL_CloseDdraw() { return 3; }
