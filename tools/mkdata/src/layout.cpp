// The disc's and the install folder's folders, present even when empty.
#include <filesystem>

#include "mkdata/mkdata.h"

static mkdata::Step layout("00-layout", [](const mkdata::Context& c) {
  std::error_code ec;
  for (const char* d : {"", "Musiques"}) std::filesystem::create_directories(c.disc + "/" + d, ec);
  for (const char* d : {"", "saves"}) std::filesystem::create_directories(c.install + "/" + d, ec);
  return !ec;
});
