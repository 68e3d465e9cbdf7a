// A demo's text file: footer, heading and body stay within their sizes.
#include <cstring>
#include <string>

#include "setup/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setup::LineReader in(std::string(reinterpret_cast<const char*>(data), size), true);
  setup::DemoTexts texts;
  setup::ParseTextFile(in, texts);
  if (std::strlen(texts.footer) >= sizeof texts.footer || std::strlen(texts.heading) >= sizeof texts.heading ||
      texts.body.size() > static_cast<size_t>(setup::kBodyLines) * (setup::kTextLineSize - 1))
    __builtin_trap();
  return 0;
}
