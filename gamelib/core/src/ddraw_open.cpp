// DirectDraw screens: opening and closing.
#include "frame_internal.h"

namespace vorn::frame {
bool ddraw_open() { return false; }
}  // namespace vorn::frame

GL_EXPORT int GL_CloseDdraw() { return 3; }
GL_EXPORT int GL_RestoreSurfaces() { return 0; }
