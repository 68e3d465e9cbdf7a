// Hooks for tests: message boxes, the clock, the message queue's waits,
// interrupted file changes.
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
// The virtual clock (compat/README.md) for this process: the calling thread
// and the threads started from now on take part; they must wait only in
// the layer.  Off: every thread runs free again, the real clock going on
// from the virtual time.
void use_virtual_clock(bool on);
// Called at the start of each Sleep of the calling thread (not from within
// itself): a test's input reaches loops of the program that poll the keys
// and sleep without taking messages.  nullptr: none.
void on_sleep(void (*hook)());
// Called on the calling thread each time a look at its message queue
// finds nothing, before the thread waits: a test can have another thread
// act in that step.  nullptr: none.
void after_empty_look(void (*hook)());

// Pixels that lines (LineTo, Polyline, the pen of shapes) have written
// since the process started: the drawing work of a test, not its time.
uint64_t line_pixels_drawn();

// Fault injection in the file layer: after `changes` more changes to files,
// every further change fails with `error` (ERROR_WRITE_FAULT by default;
// ERROR_DISK_FULL as on a full disk) and does nothing, as when the program
// is killed there.  A negative count turns it off.
void stop_file_changes_after(int changes, uint32_t error = 29 /* ERROR_WRITE_FAULT */);
// Calls `watch` with the change's name before each change to files is made
// (whether or not a stop is set), on the thread that makes it: a test can
// hold a program at a chosen step.  nullptr: none.
void on_file_change(void (*watch)(const char* what));
// The changes made since the last stop_file_changes_after, in order:
// "create" (a file opened for writing), "write", "truncate", "flush",
// "rename", "flush folder", "delete", "mkdir", "rmdir".
std::vector<std::string> file_changes();

}  // namespace compat::testing
