// Message boxes.  In log mode (tests, CI, no display) nothing blocks: the box
// is logged to standard error, recorded for tests, and answered from a
// script; one shown after a stop signal ends the program.  A host with a
// display installs an interactive implementation through
// compat::detail::set_interactive_message_box.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "compat/detail/msgbox.h"
#include "compat/stop.h"
#include "compat/testing.h"
#include "compat/winuser.h"
#include "kernel/settings.h"
#include "kernel/vclock.h"

namespace {
std::mutex g_mutex;
std::vector<compat::testing::MessageBoxRecord> g_log;
std::deque<int> g_script;
bool g_env_read = false;
compat::detail::InteractiveMessageBox g_interactive = nullptr;

int first_button(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

int parse_answer(const std::string& w) {
  if (w == "ok") return IDOK;
  if (w == "cancel") return IDCANCEL;
  if (w == "abort") return IDABORT;
  if (w == "retry") return IDRETRY;
  if (w == "ignore") return IDIGNORE;
  if (w == "yes") return IDYES;
  if (w == "no") return IDNO;
  return 0;
}

// The answers COMPAT_MSGBOX_ANSWERS gives, in turn; a word that is no
// answer is refused (it was skipped, and every later box got the answer
// meant for the one before).
std::deque<int> answers_of_environment() {
  std::deque<int> answers;
  const char* s = std::getenv("COMPAT_MSGBOX_ANSWERS");
  if (!s || !*s) return answers;
  std::string all(s), word;
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == ',') {
      const int a = parse_answer(word);
      if (!a)
        compat::kernel::refuse_setting("COMPAT_MSGBOX_ANSWERS", s,
                                       "ok, cancel, yes, no, abort, retry or ignore, comma-separated");
      answers.push_back(a);
      word.clear();
    } else {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(all[i])));
    }
  }
  return answers;
}

void read_env_script() {
  if (g_env_read) return;
  g_env_read = true;
  g_script = answers_of_environment();
}

bool log_mode() {
  if (compat::kernel::word_setting("COMPAT_MSGBOX", "log")) return true;
  return g_interactive == nullptr;
}

// The boxes' settings, read as the program starts.
__attribute__((constructor)) void read_box_settings() {
  compat::kernel::word_setting("COMPAT_MSGBOX", "log");
  answers_of_environment();
}
}  // namespace

namespace compat::detail {
void set_interactive_message_box(InteractiveMessageBox fn) {
  std::lock_guard lock(g_mutex);
  g_interactive = fn;
}
}  // namespace compat::detail

namespace compat::testing {
std::vector<MessageBoxRecord> message_boxes() {
  std::lock_guard lock(g_mutex);
  return g_log;
}
void clear_message_boxes() {
  std::lock_guard lock(g_mutex);
  g_log.clear();
}
void script_message_box_answers(const std::vector<int>& answers) {
  std::lock_guard lock(g_mutex);
  g_env_read = true;
  g_script.assign(answers.begin(), answers.end());
}
}  // namespace compat::testing

// A box shown before anything asked for the host still gets an interactive
// one when a display is there: the host is chosen now.
static void choose_host_for_box() {
  if (compat::kernel::word_setting("COMPAT_MSGBOX", "log")) return;
  const char* h = std::getenv("COMPAT_HOST");
  if (h && std::strcmp(h, "headless") == 0) return;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(h && std::strcmp(h, "sdl2") == 0)) return;
  {
    std::lock_guard lock(g_mutex);
    if (g_interactive) return;
  }
  compat::host::current();
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string t = text ? text : "";
  std::string c = caption ? caption : "Erreur";
  choose_host_for_box();
  compat::detail::InteractiveMessageBox interactive = nullptr;
  {
    std::lock_guard lock(g_mutex);
    if (!log_mode()) interactive = g_interactive;
  }
  if (interactive) return interactive(owner, t.c_str(), c.c_str(), type);

  int answer;
  {
    std::lock_guard lock(g_mutex);
    read_env_script();
    if (g_script.empty()) {
      answer = first_button(type);
    } else {
      answer = g_script.front();
      g_script.pop_front();
    }
    g_log.push_back({c, t, type, answer});
  }
  std::fprintf(stderr, "[message box] %s: %s\n", compat::cp1252_to_utf8(c).c_str(),
               compat::cp1252_to_utf8(t).c_str());
  // Nobody answers here, so a program that shows boxes without end takes
  // no message.  The close a stop signal sends cannot reach it: a box shown
  // after one ends the program as a second one would.  And a box counts as
  // a reading of the clock: such a program spins on the virtual clock,
  // whose time then moves to the run's end (COMPAT_RUN_MS), which cuts it.
  compat::end_by_stop_signal();
  compat::vclock::clock_read();
  return answer;
}

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  return MessageBoxA(owner, text, caption, type);
}

BOOL MessageBeep(UINT) { return TRUE; }
