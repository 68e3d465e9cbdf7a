// The invention file of the sample world, "Cinventi.txt" on the disc.
#include <string>

#include "mkdata/mkdata.h"
#include "model/textes.h"

static mkdata::Step inventions("20-inventions", [](const mkdata::Context& c) {
  return c.write(c.disc + "/inventi.txt", std::string(TexteInventionsExemple()));
});
