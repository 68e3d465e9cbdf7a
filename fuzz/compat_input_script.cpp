// The input-script reader of compat (COMPAT_INPUT) on arbitrary text.
// Seeded with scripts of every command.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/detail/host.h"
#include "fuzz_commun.h"

namespace {

void Graines(const fuzz::Graine& graine) {
  // Each line is a time, a command and its arguments, with '#' starting a comment; the last seed
  // uses CRLF endings and a blank line.
  const char* const scripts[] = {
      "0    move 512 384\n100  click 512 384 left      # down, then up\n150  down 10 10 right\n160  up 10 10 right\n",
      "200  key Enter\n250  keydown Shift\n260  key A\n270  keyup Shift\n300  text \xC3\x89lys\xC3\xA9\x65 2\n",
      "400  wheel -120\n500  screenshot /tmp/menu.png\n600  wait-window Kalvenor\n",
      "0    wait-pixel 10 20 FFCC00\n0    click 30 30\n0    wait-change 0 0 64 32\n500  close\n",
      "# nothing but a comment\r\n\r\n10 key F5\r\n20 key Escape\r\n",
  };
  // The length comes from char_traits, so the terminating NUL is not part of the seed.
  for (const char* s : scripts) graine(std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Graines(Graines);
  return 0;
}

// The input becomes a std::string of exactly size bytes, so no terminator is needed; the error
// text is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  compat::host::check_input_script(std::string(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
