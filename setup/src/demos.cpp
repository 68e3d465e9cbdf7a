// The demo browser: one screen per demo record, its texts drawn over the
// window, and the players started as separate processes.
#include <cstring>

#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {

bool LoadBackground(const char* file);  // menu.cpp

namespace {

// The band of the window that the browser redraws as its buttons light and sink: rows 308 to 480.
// It is passed to TrackButton and Redraw.
constexpr int kBandTop = 308, kBandBottom = 480;
// The most characters TgaCommandLine may build, counting each name's trailing blank.
constexpr size_t kTgaLineMax = 511;
constexpr int32_t kAppearMs = 5000;  // the process-list fallback's wait for a start

// Waits for the window procedure's next repaint, twice, as after a player.
void repaint_twice() {
  // paint_flag is cleared before each Redraw, so each wait ends only on a repaint that came after
  // it. The wait also ends once the window is gone.
  State& st = state();
  for (int i = 0; i < 2; ++i) {
    st.paint_flag = 0;
    Redraw();
    while (!st.paint_flag && st.window) GL_GetMessages();
  }
}

// The sound output comes back with its slots emptied, then the ten sounds.
void reopen_sound() {
  // This runs after the UBB player, which was started with the audio card closed. Sounds loaded
  // before that are not kept, so LoadButtonSounds must follow the reopening.
  InitAudioCard();
  Sleep(500);
  LoadButtonSounds();
}

// Asks for the disc until the file is there; false on Cancel.
bool ask_for_file(const char* file, HWND owner) {
  // OK in the box checks again, so the box repeats until the file appears. Cancel gives up.
  while (GL_IsFileExist(file) != 1) {
    if (Box(owner, key("[CHANGE CD TXT]"), key("[WARNING]"), MB_OKCANCEL) == IDCANCEL) return false;
  }
  return true;
}

void play_current() {
  // An out-of-range current_demo does nothing. Ddraw.dll is loaded only to test that it is there
  // and is freed at once; without it, a warning replaces the player.
  State& st = state();
  if (st.current_demo < 0 || st.current_demo >= static_cast<int>(st.demos.size())) return;
  const DemoRecord& rec = st.demos[static_cast<size_t>(st.current_demo)];
  GL_PlayWav(8);
  GL_WaitTime(500);
  HMODULE ddraw = LoadLibraryA("Ddraw.dll");
  if (!ddraw) {
    Box(st.window, key("[DDRAW NOT INSTALLED]"), key("[WARNING]"), MB_OK);
    return;
  }
  FreeLibrary(ddraw);
  // UBB closes the audio card and waits for the mouse to be released before its player starts,
  // then reopens sound. TGA runs its player with the sound left open.
  if (std::strcmp(rec.type, "UBB") == 0) {
    if (!ask_for_file(rec.files[0], st.window)) return;
    CloseAudioCard(1);
    WaitMouseRelease();
    RunPlayer(st.player_ubb, UbbCommandLine(rec), key("[DemoPlayerUbb]"));
    reopen_sound();
  } else if (std::strcmp(rec.type, "TGA") == 0) {
    if (!ask_for_file(rec.files[0], st.window)) return;
    RunPlayer(st.player_tga, TgaCommandLine(rec), key("[DemoPlayerTga]"));
  } else if (std::strcmp(rec.type, "EXE") == 0) {
    // An EXE demo runs its first file line as its own command line. It is not waited on, and it
    // returns before the screen is restored.
    if (!ask_for_file(rec.files[0], nullptr)) return;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[kRecordFieldSize];
    // CreateProcessA may write into its command-line buffer, so it gets a writable copy. The copy
    // is the whole field, terminator included, because both are kRecordFieldSize bytes.
    std::memcpy(line, rec.files[0], sizeof line);
    if (CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, CREATE_DEFAULT_ERROR_MODE | CREATE_SEPARATE_WOW_VDM,
                       nullptr, nullptr, &si, &pi)) {
      // Both handles are closed at once: nothing waits for the EXE demo to end.
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
    return;
  } else {
    return;
  }
  // This is reached only after a UBB or TGA player. The stale hover and action are dropped, and
  // the clean background is put back before the two repaints.
  st.hover = st.action = -1;
  RestoreScreen();
  repaint_twice();
}

// The font exists only for this call: it is selected, used, deselected and deleted, so no GDI font
// is left behind.
void draw_text(HDC dc, const char* text, RECT r, int height, int weight, bool italic, UINT format) {
  HFONT font = CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  DrawTextA(dc, text, -1, &r, format);
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

std::string UbbCommandLine(const DemoRecord& record) {
  return std::string(record.files[0]) + " " + key("[COPYRIGHT]");
}

std::string TgaCommandLine(const DemoRecord& record) {
  // Names are taken whole until the first empty one ("END" is stored empty) or until the next name
  // and its blank would pass 511. For example, "A.TGA" and "B.TGA" give "A.TGA B.TGA " (12
  // characters).
  std::string line;
  for (const auto& name : record.files) {
    size_t n = std::strlen(name);
    if (n == 0 || line.size() + n + 1 > kTgaLineMax) break;
    line.append(name, n);
    line += ' ';
  }
  return line;
}

bool RunPlayer(const std::string& program, const std::string& arguments, const std::string& module) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = state().window;
  info.lpVerb = "open";
  info.lpFile = program.c_str();
  info.lpParameters = arguments.c_str();
  info.nShow = SW_SHOWNORMAL;
  // A start that fails ends the program through GL_QuitWithError. The false return follows it.
  if (!ShellExecuteExA(&info)) {
    GL_QuitWithError("ERROR", "Shell Execute");
    return false;
  }
  if (info.hProcess) {
    // The started player itself: it cannot be missed, even when it ends at once.
    while (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) {
      GL_GetMessages2();
      Sleep(10);
    }
    CloseHandle(info.hProcess);
    return true;
  }
  // No process came back: the process list, with a bound on its start.
  int32_t start = GL_GetTime();
  while (GL_TestIfExeRunning(module.c_str()) == 0) {
    if (GL_GetTime() - start > kAppearMs) return true;
    GL_GetMessages2();
    Sleep(10);
  }
  while (GL_TestIfExeRunning(module.c_str()) != 0) {
    Sleep(10);
    GL_GetMessages2();
  }
  return true;
}

int LoadDemoScreen(int n) {
  State& st = state();
  if (n < 0 || n >= static_cast<int>(st.demos.size())) return 0;
  const DemoRecord& rec = st.demos[static_cast<size_t>(n)];
  // Every screen and button picture of the previous demo is dropped before the new one loads. The
  // big file is opened only when the record names one and it exists.
  GL_ResetAllScreen();
  st.screen0 = st.screen1 = nullptr;
  if (rec.big_file[0] && GL_IsFileExist(rec.big_file) == 1) GL_OpenBigFile(rec.big_file);
  for (auto& b : st.buttons) b[0] = b[1] = ButtonPicture{};
  while (GL_IsFileExist(rec.text_file) != 1) {
    // Cancel leaves the screens emptied and returns 0, and the browser then ends.
    if (Box(st.window, key("[CHANGE CD TXT2]"), "", MB_OKCANCEL) == IDCANCEL) return 0;
  }
  ReadTextFile(rec.text_file, st.texts);
  LoadBackground(rec.background);
  Redraw();
  // Buttons 2 to 5 get their hover picture (state 1), then their pressed picture (state 2).
  for (int i = 0; i < 4; ++i) LoadButtonImage(2 + i, rec.hover[i], 1);
  for (int i = 0; i < 4; ++i) LoadButtonImage(2 + i, rec.pressed[i], 2);
  return 1;
}

void DemoBrowser() {
  State& st = state();
  st.hover = st.action = -1;
  st.current_demo = 0;
  // With no records, or when demo 0 cannot be shown, the browser returns at once.
  if (st.demos.empty() || !LoadDemoScreen(0)) return;
  const int count = static_cast<int>(st.demos.size());
  do {
    int b = HitTestButtons();
    int k = GL_MouseK();
    TrackButton(b, k, kBandTop, kBandBottom);
    // With the mouse over no button and nothing pressed, the band is restored only once. The
    // action -2 marks that it was done, so later passes skip it.
    if (b == -1 && k == 0 && st.action != -2) {
      RestoreScreen();
      Redraw(kBandTop, kBandBottom);
      st.hover = -1;
      st.action = -2;
    }
    switch (st.action) {
      case 2:
      case 4:
        GL_PlayWav(st.action == 2 ? 6 : 7);
        // Button 2 steps back and button 4 forward, both wrapping around. Adding count - 1 steps
        // back without a negative value: with 3 demos, from 0 button 2 gives (0 + 2) % 3 = 2, and
        // from 2 button 4 gives 3 % 3 = 0.
        st.current_demo = (st.current_demo + (st.action == 2 ? count - 1 : 1)) % count;
        if (!LoadDemoScreen(st.current_demo)) return;
        st.action = -1;
        WaitMouseRelease();
        break;
      case 5:
        GL_PlayWav(9);
        st.action = -1;
        WaitMouseRelease();
        return;
      case 3:
        play_current();
        st.action = -1;
        break;
      default: break;
    }
    WatchOpener();
    GL_GetMessages();
    Sleep(2);
  } while (GL_MouseK() != 3);
}

void DrawSetupTexts(HDC dc) {
  const DemoTexts& t = state().texts;
  // Nothing is drawn while the heading is empty.
  if (!t.heading[0]) return;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(250, 250, 250));
  RECT measure{16, 24, 240, 200};
  HFONT font = CreateFontA(24, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  // The size is measured in a copy of the box, because DT_CALCRECT rewrites the rectangle it is
  // given. Only the width w is kept.
  DrawTextA(dc, t.heading, -1, &measure, DT_CALCRECT | DT_CENTER);
  int w = measure.right - measure.left;
  RECT heading{16, 24, 240, 200};
  DrawTextA(dc, t.heading, -1, &heading, DT_CENTER);
  SelectObject(dc, old);
  DeleteObject(font);
  // The one-byte mark is placed from the heading's width. For example, w = 100 gives x = 62 + 2 +
  // 100 = 164, and the mark is centred in 164..228 in an 11-pixel bold font.
  int x = (224 - w) / 2 + 2 + w;
  draw_text(dc, "\x99", RECT{x, 24, x + 64, 200}, 11, 700, false, DT_CENTER);
  // The body and the footer are drawn on a transparent background. The body wraps at word breaks
  // inside 16..340 by 64..300; the footer is italic bold and centred.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(230, 230, 230));
  draw_text(dc, t.body.c_str(), RECT{16, 64, 340, 300}, 15, FW_NORMAL, false, DT_WORDBREAK);
  draw_text(dc, t.footer, RECT{234, 288, 400, 308}, 16, 700, true, DT_CENTER);
}

}  // namespace setup
