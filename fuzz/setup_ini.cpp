// Setup.ini: key lookups, lists and demo records over any bytes, in both
// the untranslated and the text-mode reading.
#include <cstring>
#include <string>
#include <vector>

#include "setup/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  char value[setup::kValueSize];
  // Each key gets a fresh untranslated reader over the same bytes, and the value found must end
  // before the last byte of kValueSize.
  for (const char* key : {"[AppName]", "[GET DIR]", "[COPYRIGHT]"}) {
    setup::LineReader in(bytes, false);
    setup::FindIniString(in, key, value);
    if (std::strlen(value) >= sizeof value) __builtin_trap();
  }
  {
    setup::LineReader in(bytes, false);
    bool found = false;
    std::vector<int> lines;
    auto list = setup::FindIniList(in, "[FILES TO COPY INSTALL MINI]", &found, &lines);
    // The list keeps at most kListMax entries, with exactly one line number for each entry.
    if (list.size() > static_cast<size_t>(setup::kListMax) || lines.size() != list.size()) __builtin_trap();
    for (size_t i = 0; i < list.size(); ++i) {
      if (lines[i] < 1 || (i && lines[i] < lines[i - 1])) __builtin_trap();  // never back (a long line gives two)
      setup::StaysInside(list[i]);
    }
  }
  // Demo records are read in the text-mode reading, under a header in capitals and one in lower
  // case.
  for (const char* header : {"[DEMO0]", "[demo1]"}) {
    setup::LineReader in(bytes, true);
    setup::DemoRecord record;
    std::vector<int> lines;
    if (setup::FindDemoRecord(in, header, record, &lines)) {
      for (const auto& f : record.files)
        if (std::strlen(f) >= sizeof f) __builtin_trap();
      // A found record is bounded both ways: at least 13 lines, and at most 12 plus
      // kDemoFileLines.
      if (lines.size() < 13 || lines.size() > 12 + static_cast<size_t>(setup::kDemoFileLines)) __builtin_trap();
    }
  }
  return 0;
}
