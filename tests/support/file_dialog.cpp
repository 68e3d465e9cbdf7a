/*
 * Plays a script of input into a dialog found by its title, driven by a thread timer that
 * play_in_file_dialog arms. The whole script lives in one global, so each thread of a process
 * plays one script at a time. Each tick of look finds the window, copies the list's lines when it
 * first sees the window, then injects one step through the host's input queue. The timer stops
 * itself once the steps run out or the dialog it saw goes away.
 */
#include "file_dialog.h"

#include "compat/detail/host.h"
#include "compat/win32.h"

namespace kvtest {
namespace {

constexpr int kList = 1120;
constexpr UINT kLbGetText = 0x0189;

struct Armed {
  std::string title;
  std::vector<DialogStep> steps;
  // Where the list's lines are copied when the dialog is first seen; null leaves them unread.
  std::vector<std::string>* lines = nullptr;
  UINT_PTR timer = 0;
  size_t next = 0;  // the next step
  HWND dialog = nullptr;
};
Armed g_armed;

void send(compat::host::InputEvent::Kind kind, int x = 0, int y = 0, int vk = 0, std::string text = {}) {
  compat::host::InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.vkey = vk;
  e.text = std::move(text);
  compat::host::inject(e);
}

void click(int x, int y, int times) {
  using K = compat::host::InputEvent::Kind;
  send(K::MouseMove, x, y);
  for (int i = 0; i < times; ++i) {
    send(K::MouseDown, x, y);
    send(K::MouseUp, x, y);
  }
}

// Each tick plays one step: the input of a step has been handled before
// the next tick comes (a timer's message waits for every other one).
void CALLBACK look(HWND, UINT, UINT_PTR, DWORD) {
  HWND dlg = FindWindowA(nullptr, g_armed.title.c_str());
  if (!dlg || !IsWindowVisible(dlg)) {
    // Until the dialog first shows, the timer keeps polling; once it has been seen, its going away
    // ends the script even with steps left.
    if (g_armed.dialog) KillTimer(nullptr, g_armed.timer);  // it has gone
    return;
  }
  HWND list = GetDlgItem(dlg, kList);
  if (!g_armed.dialog) {
    g_armed.dialog = dlg;
    if (g_armed.lines) {
      g_armed.lines->clear();
      const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        char line[300] = {};
        SendMessageA(list, kLbGetText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        g_armed.lines->push_back(line);
      }
    }
  }
  if (g_armed.next >= g_armed.steps.size()) {
    KillTimer(nullptr, g_armed.timer);
    return;
  }
  using K = compat::host::InputEvent::Kind;
  const DialogStep& s = g_armed.steps[g_armed.next++];
  RECT r{};
  switch (s.kind) {
    case DialogStep::Kind::Type: send(K::Text, 0, 0, 0, s.text); break;
    case DialogStep::Kind::Key:
      send(K::KeyDown, 0, 0, s.value);
      send(K::KeyUp, 0, 0, s.value);
      break;
    case DialogStep::Kind::ClickLine:
    case DialogStep::Kind::DoubleClickLine:
      GetWindowRect(list, &r);
      click(r.left + 20, r.top + 1 + 14 * s.value + 7, s.kind == DialogStep::Kind::ClickLine ? 1 : 2);
      break;
    case DialogStep::Kind::Wheel: {
      compat::host::InputEvent e;
      e.kind = K::Wheel;
      e.delta = s.value;
      compat::host::inject(e);
      break;
    }
    case DialogStep::Kind::ClickControl:
      GetWindowRect(GetDlgItem(dlg, s.value), &r);
      click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
      break;
  }
}

}  // namespace

void play_in_file_dialog(const std::string& title, std::vector<DialogStep> steps, std::vector<std::string>* lines) {
  // A script still armed from before is stopped, so its remaining steps never reach the new
  // dialog.
  if (g_armed.timer) KillTimer(nullptr, g_armed.timer);
  g_armed = Armed{title, std::move(steps), lines, 0, 0, nullptr};
  g_armed.timer = SetTimer(nullptr, 0, 10, look);
}

}  // namespace kvtest
