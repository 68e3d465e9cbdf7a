// The installed copy's menu: a 640 x 480 window drawn from the disc's
// pictures, with picture buttons that light on hover and fire as the mouse
// button goes down.
#include <cstdlib>
#include <cstring>

#include <compat/paths.h>
#include <compat/shellapi.h>
#include <compat/resources.h>
#include <vorn/gl.h>

#include "setup/setup.h"

namespace setup {
namespace {

// The window's client size; both the painted area and a full-width redraw band always use these
// sizes, whatever size the loaded background has.
constexpr int kWidth = 640, kHeight = 480;

// Hover and pressed keys of menu buttons 2 to 8.
const char* const kHoverKeys[] = {"[BTN A INSTALL]", "[BTN A JOUER]",     "[BTN A QUITTER]", "[BTN A DEMOS]",
                                  "[BTN A TECHNIQUE]", "[BTN A PLUS]", "[BTN A INTERNET]"};
// Both tables are read at index button minus 2, so button 5 takes "[BTN A DEMOS]" for hover and
// "[BTN C DEMOS]" for pressed.
const char* const kPressedKeys[] = {"[BTN C INSTALL]", "[BTN C JOUER]",     "[BTN C QUITTER]", "[BTN C DEMOS]",
                                    "[BTN C TECHNIQUE]", "[BTN C PLUS]", "[BTN C INTERNET]"};
// LoadButtonSounds loads entry i into sound slot i, and GL_PlayWav plays by that slot: slot 0
// plays on every hover, slot 2 for button 2, slot 5 for button 3, slot 3 for button 4 and slot 4
// for buttons 5 to 8.
const char* const kSoundKeys[] = {"[SND BOUTON]", "[SND BOUTON PRESSE]", "[SND INSTALL]", "[SND QUIT]",
                                  "[SND BOUTON BOTTOM]", "[SND PLAY]", "[SND GAUCHE]", "[SND DROIT]",
                                  "[SND MILIEU]", "[SND SOMMAIRE]"};

// A 15-bit depth still takes two bytes per pixel; other depths are divided by 8, so 16 gives 2, 24
// gives 3 and 32 gives 4.
int bytes_per_pixel(int depth) { return depth == 15 ? 2 : depth / 8; }

// Clears the hover and pressed pictures of every button, which leaves their pixels null, so
// DrawButton skips them until they are loaded again.
void reset_buttons() {
  for (auto& b : state().buttons) b[0] = b[1] = ButtonPicture{};
}

// The window icon: a small globe.
void register_icon() {
  // Pixels farther than 15 from the centre keep the value 0 (alpha 0). The band between radius 13
  // and 15 gets the rim colour, and the pattern picks land or sea inside it; at the centre
  // (16,16), (112+48)%11 = 6 with dx = 0 gives sea.
  compat::resources::Image icon;
  icon.width = icon.height = 32;
  icon.argb.assign(32 * 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
      if (d > 15 * 15) continue;
      bool land = ((x * 7 + y * 3) % 11 < 5 && d < 12 * 12) || (dx > 2 && dy < -3);
      uint32_t c = land ? 0xFF3C8C3Cu : 0xFF2858B4u;
      if (d > 13 * 13) c = 0xFFD8C060u;
      icon.argb[static_cast<size_t>(y * 32 + x)] = c;
    }
  }
  // CreateSetupWindow loads the class icon by this same id 111, so the icon must be added first.
  compat::resources::add_icon(MAKEINTRESOURCEA(111), icon);
}

}  // namespace

// GL_WindowProc sees every message before the cases below decide whether DefWindowProcA also gets
// it.
LRESULT CALLBACK SetupWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  GL_WindowProc(hwnd, msg, wp, lp);
  State& st = state();
  switch (msg) {
    case WM_PAINT:
      // The whole picture, then the texts once over it (a band alone would
      // have the texts drawn again over themselves).
      InvalidateRect(hwnd, nullptr, FALSE);
      // A WM_PAINT that returns without validating keeps coming back, so a failed blit validates
      // the window by hand.
      if (!GL_BlitScreen(0, hwnd, 0, 0, kWidth, kHeight)) ValidateRect(hwnd, nullptr);
      if (HDC dc = GetDC(hwnd)) {
        DrawSetupTexts(dc);
        ReleaseDC(hwnd, dc);
      }
      // Set after every paint, whether or not the blit succeeded.
      st.paint_flag = 1;
      return 0;
    case WM_MOVE:
    // Moves and resizes return at once and never reach DefWindowProcA.
    case WM_SIZE: return 0;
    case WM_CLOSE:
      // Closing the window ends the process right here, without returning from the message.
      CloseAudioCard(1);
      std::exit(0);
    case WM_ACTIVATEAPP:
      // Audio is opened only while the application is active and this window is in the foreground;
      // any other activation change closes it, with 0 where a close of the window passes 1.
      if (wp && GetForegroundWindow() == hwnd) InitAudioCard();
      else CloseAudioCard(0);
      break;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are used by the system, so the command is masked before
      // comparison; a maximize is swallowed.
      if ((wp & 0xFFF0) == SC_MAXIMIZE) return 0;
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// width and height are the client size; AdjustWindowRect grows them to the outer size before
// centring. On a 1024 x 768 screen a 646 x 506 outer window goes to offset + 189, offset + 131.
HWND CreateSetupWindow(int offset, int width, int height, HINSTANCE instance) {
  register_icon();
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SetupWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(111));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5));
  wc.lpszClassName = "GAMELIB";
  RegisterClassA(&wc);
  RECT r{0, 0, width, height};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = offset + (sw - w) / 2, y = offset + (sh - h) / 2;
  // On a screen exactly 640 wide, the window takes the top-left corner and the offset is not
  // applied.
  if (sw == kWidth) x = y = 0;
  HWND hwnd = CreateWindowExA(0, "GAMELIB", "Kalvenor", WS_SYSMENU | WS_MINIMIZEBOX, x, y, w, h, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return nullptr;
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);
  return hwnd;
}

// which is 1 for the hover picture and 2 for the pressed one. The picture gets its own screen
// slot, button + 10 * (which - 1); button 3 takes slot 3 for hover and slot 13 for pressed. The
// TGA's own x and y give where it is drawn. The method returns 1 on success and 0 on any failure,
// leaving the previous picture in place.
int LoadButtonImage(int button, const char* file, int which) {
  State& st = state();
  if (button < 0 || button >= kButtons || (which != 1 && which != 2)) return 0;
  int32_t x = 0, y = 0, w = 0, h = 0, depth = 0;
  uint8_t palette[768] = {};
  if (!GL_LoadTgaInfo(file, &x, &y, &w, &h, &depth, palette)) return 0;
  // A picture of another depth than the background's would be copied with
  // the wrong pixel size: it is refused.
  if (bytes_per_pixel(depth) != bytes_per_pixel(st.depth) || w <= 0 || h <= 0) return 0;
  void* pixels = GL_GetScreen(button + 10 * (which - 1), w, h, depth, palette);
  if (!pixels) return 0;
  // For example, a 100 x 40 picture at 16 bits gives 8000 bytes. GL_LoadTga reports success with
  // 0.
  DWORD size = static_cast<DWORD>(w) * static_cast<DWORD>(h) * static_cast<DWORD>(bytes_per_pixel(depth));
  if (GL_LoadTga(file, pixels, size) != 0) return 0;
  // The button is only recorded once its pixels are loaded.
  st.buttons[button][which - 1] = ButtonPicture{pixels, x, y, w, h, depth};
  return 1;
}

// Copies the chosen picture into screen 0 only, so Redraw is needed to show it. Because
// LoadButtonImage refused other pixel sizes, the background's byte size is valid for both buffers.
void DrawButton(int button, int which) {
  State& st = state();
  if (button < 0 || button >= kButtons || !st.screen0) return;
  const ButtonPicture& b = st.buttons[button][which - 1];
  if (!b.pixels || b.x == -1) return;
  const int bpp = bytes_per_pixel(st.depth);
  // Rows and columns outside the background are left out.
  const int x0 = std::max(0, b.x), x1 = std::min(st.width, b.x + b.width);
  if (x0 >= x1) return;
  auto* dst = static_cast<uint8_t*>(st.screen0);
  const auto* src = static_cast<const uint8_t*>(b.pixels);
  for (int row = 0; row < b.height; ++row) {
    int y = b.y + row;
    if (y < 0 || y >= st.height) continue;
    std::memcpy(dst + (static_cast<size_t>(y) * st.width + x0) * bpp,
                src + (static_cast<size_t>(row) * b.width + (x0 - b.x)) * bpp, static_cast<size_t>(x1 - x0) * bpp);
  }
}

// Screen 1 keeps the untouched background, so copying it over screen 0 erases any button drawn
// there.
void RestoreScreen() {
  State& st = state();
  if (st.screen0 && st.screen1)
    std::memcpy(st.screen0, st.screen1,
                static_cast<size_t>(st.width) * st.height * static_cast<size_t>(bytes_per_pixel(st.depth)));
}

// With y1 > y0, only a full-width band is invalidated; otherwise the whole window is. UpdateWindow
// then paints at once, rather than at the next message pump.
void Redraw(int y0, int y1) {
  HWND w = state().window;
  if (!w) return;
  if (y1 > y0) {
    RECT band{0, y0, kWidth, y1};
    InvalidateRect(w, &band, FALSE);
  } else {
    InvalidateRect(w, nullptr, FALSE);
  }
  UpdateWindow(w);
}

// Only hover pictures of buttons 2 to 9 are tested, in order, and the first match wins. The edges
// are inclusive, so a 100-wide button at x = 200 answers for x = 200 to 300. The method returns -1
// when no button is under the mouse.
int HitTestButtons() {
  const State& st = state();
  int mx = GL_MouseX(), my = GL_MouseY();
  for (int b = 2; b <= 9; ++b) {
    const ButtonPicture& p = st.buttons[b][0];
    if (p.x == -1) continue;
    if (p.x <= mx && mx <= p.x + p.width && p.y <= my && my <= p.y + p.height) return b;
  }
  return -1;
}

// Pumps messages until no mouse button is down, so one press does not set the same action again on
// the next pass of MenuLoop.
void WaitMouseRelease() {
  while (GL_MouseK() != 0) GL_GetMessages();
}

void LoadButtonSounds() {
  for (int i = 0; i < 10; ++i) GL_LoadWav(key(kSoundKeys[i]).c_str(), i);
}

// Loads a background into screens 0 and 1.
bool LoadBackground(const char* file) {
  State& st = state();
  int32_t x = 0, y = 0, w = 0, h = 0, depth = 0;
  uint8_t palette[768] = {};
  st.screen0 = st.screen1 = nullptr;
  if (!GL_LoadTgaInfo(file, &x, &y, &w, &h, &depth, palette)) return false;
  void* s0 = GL_GetScreen(0, w, h, depth, palette);
  void* s1 = GL_GetScreen(1, w, h, depth, palette);
  if (!s0 || !s1) return false;
  DWORD size = static_cast<DWORD>(w) * static_cast<DWORD>(h) * static_cast<DWORD>(bytes_per_pixel(depth));
  if (GL_LoadTga(file, s0, size) != 0) return false;
  std::memcpy(s1, s0, size);
  st.width = w;
  st.height = h;
  st.depth = depth;
  st.screen0 = s0;
  st.screen1 = s1;
  return true;
}

// The order matters. The disc is awaited before any loading (OK asks again, Cancel leaves), and
// the background sets st.depth before the buttons, which LoadButtonImage compares against it.
// Buttons are not drawn here, only loaded; they appear on hover.
void LoadMainScreen() {
  State& st = state();
  GL_ResetAllScreen();
  st.screen0 = st.screen1 = nullptr;
  if (GL_IsFileExist("SETUP.BIG") == 1) GL_OpenBigFile("Setup.big");
  reset_buttons();
  const std::string& background = key("[FOND SETUP]");
  while (GL_IsFileExist(background.c_str()) != 1)
    if (Box(st.window, key("[CHANGE CD 1 TXT]"), "", MB_OKCANCEL) == IDCANCEL) Leave();
  st.texts.heading[0] = 0;
  st.texts.body.clear();
  LoadBackground(background.c_str());
  Redraw();
  for (int b = 2; b <= 8; ++b) {
    const std::string& file = key(kHoverKeys[b - 2]);
    // A missing key gives an empty name, and that button simply has no picture.
    if (!file.empty()) LoadButtonImage(b, file.c_str(), 1);
  }
  for (int b = 2; b <= 8; ++b) {
    const std::string& file = key(kPressedKeys[b - 2]);
    if (!file.empty()) LoadButtonImage(b, file.c_str(), 2);
  }
}

void EnterInstallFolder() {
  const std::string& folder = state().install_folder;
  // A drive-letter folder whose drive check fails gets one warning; the directory change is still
  // tried afterwards.
  if (folder.size() >= 2 && folder[1] == ':' && !compat::drive_folder(folder[0]))
    Box(nullptr, key("[CHANGE CD 1 TXT]"), key("[WARNING]"), MB_OK);
  if (!SetCurrentDirectoryA(folder.c_str())) Box(nullptr, "ERROR", "Change Directory Failed", MB_OK);
}

// Never returns; the install case of MenuLoop relies on this, since it has no break.
void Leave(int code) {
  GL_CloseBigFile();
  CloseAudioCard(1);
  if (state().window) DestroyWindow(state().window);
  std::exit(code);
}

// k is the mouse-button state. Hovering a new button with no press waits 100 ms, plays slot 0,
// draws the hover picture and clears the action. Pressing over a button not yet in action draws
// its pressed picture and sets st.action, which MenuLoop then runs, so buttons fire on the press.
// For example, with hover 3 and a press over 3, only the second branch runs, and action becomes 3.
void TrackButton(int b, int k, int y0, int y1) {
  State& st = state();
  if (b != -1 && k == 0 && b != st.hover) {
    GL_WaitTime(100);
    GL_PlayWav(0);
    RestoreScreen();
    DrawButton(b, 1);
    Redraw(y0, y1);
    st.hover = b;
    st.action = -1;
  }
  if (b != -1 && k != 0 && b != st.action) {
    RestoreScreen();
    DrawButton(b, 2);
    Redraw(y0, y1);
    st.action = b;
  }
}

namespace {

// Says that the file the menu opened cannot be shown.
void tell_open_failure(compat::OpenFailure failure) {
  const std::string& file = state().opened;
  // Only NoFile gets the "does not exist" text; every other failure says no program could open the
  // file.
  Box(state().window,
      failure == compat::OpenFailure::NoFile ? "ERROR: " + HostPath(file) + " cannot be opened: it does not exist"
                                             : "ERROR: no program could open " + HostPath(file),
      "Open Failed", MB_OK);
}

}  // namespace

// Only one opener handle is tracked. A late failure of the previous document is reported first,
// and then its handle is dropped unwatched. A failure known at once is reported here; a later one
// is reported by WatchOpener.
void OpenDocument(const std::string& file) {
  State& st = state();
  WatchOpener();  // the one before, if it has failed since
  if (st.opener) CloseHandle(st.opener);
  st.opened = file;
  if (const auto failure = compat::open_document(st.window, file.c_str(), &st.opener);
      failure != compat::OpenFailure::None)
    tell_open_failure(failure);
}

void WatchOpener() {
  State& st = state();
  // The wait of 0 ms only polls, so the menu never blocks on the opened program.
  if (!st.opener || WaitForSingleObject(st.opener, 0) != WAIT_OBJECT_0) return;
  const compat::OpenFailure failure = compat::opener_result(st.opener);
  CloseHandle(st.opener);
  // Clearing the handle makes each failure be reported once.
  st.opener = nullptr;
  if (failure != compat::OpenFailure::None) tell_open_failure(failure);
}

// Each pass polls the mouse, updates the pictures, runs and clears any action set by a press,
// checks the opener and pumps messages. The loop ends when GL_MouseK returns 3.
void MenuLoop() {
  State& st = state();
  const std::string& app = key("[AppName]");
  do {
    int b = HitTestButtons();
    int k = GL_MouseK();
    TrackButton(b, k);
    // hover -2 marks the plain background as already restored, so leaving the buttons restores and
    // redraws once rather than on every pass.
    if (b == -1 && k == 0 && st.hover != -2) {
      RestoreScreen();
      Redraw();
      st.hover = -2;
      st.action = -1;
    }
    switch (st.action) {
      case 2:
        GL_PlayWav(2);
        OpenDocument(key("[DIRECTX INSTALL]"));
        st.action = -1;
        WaitMouseRelease();
        break;
      case 3:
        GL_PlayWav(5);
        // Waits one second, then launches the program only if it is not already running; otherwise
        // the press is dropped.
        GL_WaitTime(1000);
        if (GL_IsExeRunning(app.c_str()) == 1) {
          st.action = -1;
          break;
        }
        EnterInstallFolder();
        GL_CloseFileMapping();
        ShellExecuteA(st.window, "open", key("[AppExe]").c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
        Leave();
      case 4:
        GL_PlayWav(3);
        if (Box(st.window, key("[QUIT]"), key("[WARNING]"), MB_OKCANCEL) == IDOK) Leave();
        st.action = -1;
        WaitMouseRelease();
        break;
      case 5:
        GL_PlayWav(4);
        WaitMouseRelease();
        DemoBrowser();
        // The demo browser replaces the screens, so the menu is reloaded. hover -1 matches no
        // button, so the next hover redraws.
        LoadMainScreen();
        st.hover = -1;
        st.action = -1;
        break;
      case 6:
        GL_PlayWav(4);
        OpenDocument(key("[HELP]"));
        st.action = -1;
        WaitMouseRelease();
        break;
      case 7: {
        GL_PlayWav(4);
        bool given_up = false;
        // Asks again until the test file appears or Cancel is chosen.
        while (!given_up && GL_IsFileExist(key("[PlusTest]").c_str()) != 1)
          given_up = Box(st.window, key("[CHANGE CD TXT]"), key("[WARNING]"), MB_OKCANCEL) == IDCANCEL;
        if (given_up) {
          st.action = -1;
          break;
        }
        // The folder opens in the desktop's file manager.
        OpenDocument(key("[PlusDir]"));
        st.action = -1;
        WaitMouseRelease();
        break;
      }
      case 8:
        GL_PlayWav(4);
        OpenDocument("DEMO0\\vorn.htm");
        st.action = -1;
        WaitMouseRelease();
        break;
      default: break;
    }
    WatchOpener();
    GL_GetMessages();
    Sleep(2);  // the loop polls; it need not take a whole core
  } while (GL_MouseK() != 3);
}

}  // namespace setup
