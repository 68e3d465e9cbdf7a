// Hooks for tests: message boxes, the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace compat::testing {

struct MessageBoxRecord {
  std::string caption;  // CP1252, as the program passed it
  std::string text;
  unsigned type = 0;
  int answer = 0;
};

// Every box shown in log mode since the last clear.
std::vector<MessageBoxRecord> message_boxes();
void clear_message_boxes();
// Answers for the next boxes, in order (IDOK, IDCANCEL, ...); when the
// script is empty a box gets its first button (OK, Yes, Abort, Retry).
void script_message_box_answers(const std::vector<int>& answers);

// Manual clock: from now on the clock moves only by advance_clock and Sleep.
void use_manual_clock(bool manual);
void advance_clock_ns(uint64_t ns);

}  // namespace compat::testing
