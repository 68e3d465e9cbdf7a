// The game's private font file, arialalt.ttf of the install folder: a copy
// of the free Liberation Sans.  Its face does not carry the game's name, so
// the platform layer draws it in place of "Arial Alternative Regular"
// (with the currency sign at '#').  Without the free font the step writes
// nothing and the game falls back to its second face, as it does when the
// file is missing.
#include <cerrno>
#include <cstdio>

#include <compat/host_files.h>

#include "mkdata/mkdata.h"

static mkdata::Step font("95-font", [](const mkdata::Context& c) {
  const char* kSource = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  const compat::HostFile in = compat::read_host_file(kSource, compat::kLargestFile);
  if (in.error == ENOENT) {
    std::fprintf(stderr, "mkdata: %s not found (fonts-liberation); arialalt.ttf not written\n", kSource);
    return true;
  }
  if (in.error) {
    std::fprintf(stderr, "mkdata: cannot read %s (%s); arialalt.ttf not written\n", kSource,
                 compat::host_file_error_text(in.error));
    return true;
  }
  return c.write_install("arialalt.ttf", in.bytes);
});
