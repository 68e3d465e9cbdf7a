// The picture slide show of the disc's demos: Demos/Diapo01.tga to
// Diapo06.tga, 640 x 480 16-bit (RGB555) promotional slides for the
// picture player `tgaplayer`.
#pragma once

#include <string>
#include <vector>

#include "platform/images.h"

namespace mkdata {

// The slides' file names on the disc, in showing order ("Demos/Diapo01.tga"...).
std::vector<std::string> slide_names();
// Slide `index` (0-based): a generated scene with its French captions.
images::Picture16 slide_picture(size_t index);

}  // namespace mkdata
