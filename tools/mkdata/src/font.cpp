// The game's private font file, arialalt.ttf of the install folder: a copy
// of the free Liberation Sans.  Its face does not carry the game's name, so
// the platform layer draws it in place of "Arial Alternative Regular"
// (with the currency sign at '#').  Without the free font the step writes
// nothing and the game falls back to its second face, as it does when the
// file is missing.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "mkdata/mkdata.h"

static mkdata::Step font("95-font", [](const mkdata::Context& c) {
  const char* kSource = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  std::ifstream in(kSource, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkdata: %s not found (fonts-liberation); arialalt.ttf not written\n", kSource);
    return true;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return c.write_install("arialalt.ttf", bytes);
});
