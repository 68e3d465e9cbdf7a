// The sdl2 host: one resizable window (or full screen with
// COMPAT_FULLSCREEN=1; Alt+Enter switches) showing the whole desktop scaled
// with its aspect kept; SDL input turned into desktop coordinates and virtual-key codes;
// interactive message boxes.  The window opens at the largest size at the
// desktop's aspect that the screen's usable area holds (fit_window), and
// is smoothed when scaled by other than a whole number (smooth_scaling).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "compat/detail/msgbox.h"
#include "compat/winuser.h"
#include "kernel/settings.h"

namespace compat::host {
namespace {

int vk_of(const SDL_Keysym& k) {
  SDL_Keycode c = k.sym;
  if (c >= SDLK_a && c <= SDLK_z) return 'A' + (c - SDLK_a);
  switch (k.scancode) {
    case SDL_SCANCODE_1: return '1';
    case SDL_SCANCODE_2: return '2';
    case SDL_SCANCODE_3: return '3';
    case SDL_SCANCODE_4: return '4';
    case SDL_SCANCODE_5: return '5';
    case SDL_SCANCODE_6: return '6';
    case SDL_SCANCODE_7: return '7';
    case SDL_SCANCODE_8: return '8';
    case SDL_SCANCODE_9: return '9';
    case SDL_SCANCODE_0: return '0';
    default: break;
  }
  // Letters of other layouts by their position.
  if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z && (c < 32 || c > 126)) {
    return 'A' + (k.scancode - SDL_SCANCODE_A);
  }
  static const std::map<int, int> table = {
      {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDL_SCANCODE_BACKSPACE, VK_BACK}, {SDL_SCANCODE_TAB, VK_TAB}, {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_MINUS, VK_OEM_MINUS}, {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
      {SDL_SCANCODE_BACKSLASH, VK_OEM_5}, {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDL_SCANCODE_APOSTROPHE, VK_OEM_7}, {SDL_SCANCODE_GRAVE, VK_OEM_3}, {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
      {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
      {SDL_SCANCODE_F1, VK_F1}, {SDL_SCANCODE_F2, VK_F2}, {SDL_SCANCODE_F3, VK_F3}, {SDL_SCANCODE_F4, VK_F4},
      {SDL_SCANCODE_F5, VK_F5}, {SDL_SCANCODE_F6, VK_F6}, {SDL_SCANCODE_F7, VK_F7}, {SDL_SCANCODE_F8, VK_F8},
      {SDL_SCANCODE_F9, VK_F9}, {SDL_SCANCODE_F10, VK_F10}, {SDL_SCANCODE_F11, VK_F11},
      {SDL_SCANCODE_F12, VK_F12}, {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
      {SDL_SCANCODE_PAUSE, VK_PAUSE}, {SDL_SCANCODE_INSERT, VK_INSERT}, {SDL_SCANCODE_HOME, VK_HOME},
      {SDL_SCANCODE_PAGEUP, VK_PRIOR}, {SDL_SCANCODE_DELETE, VK_DELETE}, {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_PAGEDOWN, VK_NEXT}, {SDL_SCANCODE_RIGHT, VK_RIGHT}, {SDL_SCANCODE_LEFT, VK_LEFT},
      {SDL_SCANCODE_DOWN, VK_DOWN}, {SDL_SCANCODE_UP, VK_UP}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT}, {SDL_SCANCODE_KP_PLUS, VK_ADD}, {SDL_SCANCODE_KP_1, VK_NUMPAD1},
      {SDL_SCANCODE_KP_2, VK_NUMPAD2}, {SDL_SCANCODE_KP_3, VK_NUMPAD3}, {SDL_SCANCODE_KP_4, VK_NUMPAD4},
      {SDL_SCANCODE_KP_5, VK_NUMPAD5}, {SDL_SCANCODE_KP_6, VK_NUMPAD6}, {SDL_SCANCODE_KP_7, VK_NUMPAD7},
      {SDL_SCANCODE_KP_8, VK_NUMPAD8}, {SDL_SCANCODE_KP_9, VK_NUMPAD9}, {SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL}, {SDL_SCANCODE_APPLICATION, VK_APPS},
      {SDL_SCANCODE_LCTRL, VK_CONTROL}, {SDL_SCANCODE_RCTRL, VK_CONTROL}, {SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDL_SCANCODE_RSHIFT, VK_SHIFT}, {SDL_SCANCODE_LALT, VK_MENU}, {SDL_SCANCODE_RALT, VK_MENU},
      {SDL_SCANCODE_LGUI, VK_LWIN}, {SDL_SCANCODE_RGUI, VK_RWIN}};
  auto it = table.find(k.scancode);
  return it == table.end() ? 0 : it->second;
}

// SDL's message box takes the environment's locale (X11 sets it from the
// environment; on Wayland a helper program runs in it): without a UTF-8 one
// (LANG unset, "C", "POSIX") its text stops at the first accented letter.
// While the box is up, LC_ALL names the C library's UTF-8 locale then.
class Utf8Locale {
 public:
  Utf8Locale() {
    const char* v = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
      if ((v = std::getenv(var)) && *v) break;
    std::string name = v ? v : "";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos) return;
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
    had_ = std::getenv("LC_ALL") != nullptr;
    set_ = setenv("LC_ALL", "C.UTF-8", 1) == 0;
  }
  ~Utf8Locale() {
    if (!set_) return;
    if (had_) setenv("LC_ALL", saved_.c_str(), 1);
    else unsetenv("LC_ALL");
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  std::string saved_;
  bool had_ = false, set_ = false;
};

int message_box(HWND, const char* text, const char* caption, UINT type) {
  struct Button {
    int id;
    const char* label;
  };
  std::vector<Button> buttons;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "Annuler"}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{IDABORT, "Abandonner"}, {IDRETRY, "Réessayer"}, {IDIGNORE, "Ignorer"}}; break;
    case MB_YESNOCANCEL: buttons = {{IDYES, "Oui"}, {IDNO, "Non"}, {IDCANCEL, "Annuler"}}; break;
    case MB_YESNO: buttons = {{IDYES, "Oui"}, {IDNO, "Non"}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "Réessayer"}, {IDCANCEL, "Annuler"}}; break;
    default: buttons = {{IDOK, "OK"}}; break;
  }
  std::vector<std::string> labels;
  for (const auto& b : buttons) labels.push_back(cp1252_to_utf8(b.label));
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Uint32 flags = 0;
    size_t def = (type & MB_DEFBUTTON2) ? 1 : 0;
    if (i == def) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (buttons[i].id == IDCANCEL || (buttons.size() == 1)) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, buttons[i].id, labels[i].c_str()});
  }
  std::string t = cp1252_to_utf8(text), c = cp1252_to_utf8(caption);
  Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
  UINT icon = type & 0xF0u;
  if (icon == MB_ICONHAND) kind = SDL_MESSAGEBOX_ERROR;
  else if (icon == MB_ICONEXCLAMATION) kind = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData box{kind, nullptr, c.c_str(), t.c_str(), static_cast<int>(data.size()), data.data(), nullptr};
  int hit = 0;
  const Utf8Locale utf8;
  if (SDL_ShowMessageBox(&box, &hit) != 0 || hit <= 0) {
    // Closed without a button: the cancelling answer, else the first.
    for (const auto& b : buttons) {
      if (b.id == IDCANCEL) return IDCANCEL;
    }
    return buttons.front().id;
  }
  return hit;
}

// Whether a GPU can be reached: a render node of the direct rendering
// manager that this user may open.
bool has_gpu() {
  for (int i = 128; i < 192; ++i) {
    if (access(("/dev/dri/renderD" + std::to_string(i)).c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

class Sdl2 final : public Host {
 public:
  bool open() {
    // Without a GPU, SDL's OpenGL renderer would run on a software
    // rasteriser that takes a quarter of a second to start and more time per
    // frame than SDL's own software renderer, which scales the desktop
    // straight into the window's pixels; the window's pixels then stay off
    // OpenGL as well.  SDL_RENDER_DRIVER, when set, still chooses.
    const bool software = !std::getenv("SDL_RENDER_DRIVER") && !has_gpu();
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the layer's own (compat/stop.h)
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // SDL falls back on a driver with no display at all when none opens:
    // only one asked for by name will do (SDL_VIDEODRIVER=dummy: tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool displayless =
        driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    if (displayless && !std::getenv("SDL_VIDEODRIVER")) {
      const char* display = std::getenv("WAYLAND_DISPLAY");
      if (!display || !*display) display = std::getenv("DISPLAY");
      SDL_SetError("no video driver could open the display %s", display ? display : "");
      return false;
    }
    desktop::Framebuffer fb = desktop::framebuffer();
    const bool full = kernel::yes_no_setting("COMPAT_FULLSCREEN", false);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The program's own name, until a window of its own is active.
    const WindowSize size = fitted(fb.width, fb.height, 0, 0);
    window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (!window_) return false;
    // Once shown, the window manager's frame is known: the window is made
    // to fit with it.
    if (!full) fit_to_screen(fb.width, fb.height);
    if (!software) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    // Frames are uploaded in the window's own 32-bit layout when it has one,
    // so that the software renderer scales them without a conversion.
    const Uint32 window_format = SDL_GetWindowPixelFormat(window_);
    if (window_format == SDL_PIXELFORMAT_RGB888) texture_format_ = window_format;
    make_texture(fb.width, fb.height);
    SDL_StartTextInput();
    detail::set_interactive_message_box(&message_box);
    own_input_ = !displayless;
    wake_event_ = SDL_RegisterEvents(1);
    return texture_ != nullptr;
  }

  ~Sdl2() override {
    detail::set_interactive_message_box(nullptr);
    for (auto& [k, c] : cursors_) SDL_FreeCursor(c);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  const char* name() const override { return "sdl2"; }
  bool interactive() const override { return true; }

  // A video driver with no display (dummy, offscreen) brings no input.
  bool has_own_input() const override { return own_input_; }

  // SDL's own wait: the display's connection is watched, not polled.
  bool wait_input(int timeout_ms) override {
    if (!own_input_) return false;
    if (timeout_ms < 0) SDL_WaitEvent(nullptr);
    else SDL_WaitEventTimeout(nullptr, timeout_ms);
    return true;
  }

  void wake() override {
    if (!own_input_ || wake_event_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }

  void present(const desktop::Framebuffer& fb, const RECT& dirty) override {
    if (fb.width != tex_w_ || fb.height != tex_h_) make_texture(fb.width, fb.height);
    if (!texture_) return;
    RECT d{std::max<LONG>(dirty.left, 0), std::max<LONG>(dirty.top, 0), std::min<LONG>(dirty.right, fb.width),
           std::min<LONG>(dirty.bottom, fb.height)};
    int w = d.right - d.left, h = d.bottom - d.top;
    SDL_Rect r{d.left, d.top, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    // Converted straight into the texture's pixels (no frame-sized buffer
    // of our own to fill and then copy).
    if (w > 0 && h > 0 && SDL_LockTexture(texture_, &r, &pixels, &pitch) == 0) {
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = fb.bits + static_cast<size_t>(y + d.top) * fb.pitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x) {
          int sx = x + d.left;
          uint32_t rgb;
          if (fb.bpp == 16) {
            uint32_t p = reinterpret_cast<const uint16_t*>(row)[sx];
            uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
            rgb = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
          } else if (fb.bpp == 32) {
            rgb = reinterpret_cast<const uint32_t*>(row)[sx];
          } else {
            rgb = fb.palette ? fb.palette[row[sx]] : 0;
          }
          out[x] = 0xFF000000u | rgb;
        }
      }
      SDL_UnlockTexture(texture_);
    }
    show();
  }

  void poll(std::vector<InputEvent>* out) override {
    SDL_Event e;
    bool text_follows_key = false;
    while (SDL_PollEvent(&e)) {
      InputEvent ev;
      switch (e.type) {
        case SDL_QUIT: ev.kind = InputEvent::Kind::Close; break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: ev.kind = InputEvent::Kind::Focus; ev.active = 1; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: ev.kind = InputEvent::Kind::Focus; ev.active = 0; break;
            case SDL_WINDOWEVENT_MINIMIZED:
              minimized_ = true;
              ev.kind = InputEvent::Kind::Minimized;
              ev.active = 1;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              if (!minimized_) {
                show();
                continue;
              }
              minimized_ = false;
              ev.kind = InputEvent::Kind::Minimized;
              ev.active = 0;
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: show(); continue;
            default: continue;
          }
          break;
        case SDL_MOUSEMOTION:
          ev.kind = InputEvent::Kind::MouseMove;
          ev.x = e.motion.x;
          ev.y = e.motion.y;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE                                       ? 2
                                                                                               : -1;
          if (b < 0) continue;
          ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
          ev.x = e.button.x;
          ev.y = e.button.y;
          ev.button = b;
          break;
        }
        case SDL_MOUSEWHEEL:
          ev.kind = InputEvent::Kind::Wheel;
          ev.delta = e.wheel.y * 120;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // Alt+Enter switches between a window and full screen; the
          // program does not see it.
          if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
              bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
              SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            continue;
          }
          int vk = vk_of(e.key.keysym);
          if (!vk) continue;
          ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
          ev.vkey = vk;
          ev.repeat = e.key.repeat != 0;
          out->push_back(ev);
          text_follows_key = e.type == SDL_KEYDOWN;
          continue;
        }
        case SDL_TEXTINPUT: {
          std::string text = utf8_to_cp1252(e.text.text);
          if (text_follows_key && !out->empty() && out->back().kind == InputEvent::Kind::KeyDown &&
              out->back().text.empty()) {
            out->back().text = text;
          } else {
            ev.kind = InputEvent::Kind::Text;
            ev.text = text;
            out->push_back(ev);
          }
          text_follows_key = false;
          continue;
        }
        default: continue;
      }
      text_follows_key = false;
      out->push_back(ev);
    }
  }

  void warp_mouse(int x, int y) override {
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_WarpMouseInWindow(window_, static_cast<int>((x + vp.x) * sx), static_cast<int>((y + vp.y) * sy));
  }

  void set_cursor(bool visible, int system_id, const resources::Image* image) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    if (!visible) return;
    SDL_Cursor* c = nullptr;
    if (image && image->width > 0 && image->height > 0 &&
        image->argb.size() >= static_cast<size_t>(image->width) * image->height) {
      auto it = cursors_.find(image);
      if (it != cursors_.end()) {
        c = it->second;
      } else {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image->argb.data()), image->width,
                                                            image->height, 32, image->width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          c = SDL_CreateColorCursor(s, image->hot_x, image->hot_y);
          SDL_FreeSurface(s);
        }
        if (c) cursors_[image] = c;
      }
    } else {
      SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
      switch (system_id) {
        case 32513: id = SDL_SYSTEM_CURSOR_IBEAM; break;
        case 32514: id = SDL_SYSTEM_CURSOR_WAIT; break;
        case 32515: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case 32642: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
        case 32643: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
        case 32644: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
        case 32645: id = SDL_SYSTEM_CURSOR_SIZENS; break;
        case 32646: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
        case 32648: id = SDL_SYSTEM_CURSOR_NO; break;
        case 32649: id = SDL_SYSTEM_CURSOR_HAND; break;
        case 32650: id = SDL_SYSTEM_CURSOR_WAITARROW; break;
        default: break;
      }
      const void* key = reinterpret_cast<const void*>(static_cast<uintptr_t>(id + 1));
      auto it = cursors_.find(key);
      if (it != cursors_.end()) c = it->second;
      else if ((c = SDL_CreateSystemCursor(id))) cursors_[key] = c;
    }
    if (c) SDL_SetCursor(c);
  }

  void mode_changed(int width, int height) override {
    make_texture(width, height);
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) fit_to_screen(width, height);
  }

  void minimize() override { SDL_MinimizeWindow(window_); }
  void set_title(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }

 private:
  // The client size for a desktop of w x h on the window's display, less a
  // frame of frame_w x frame_h.
  WindowSize fitted(int w, int h, int frame_w, int frame_h) const {
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    SDL_Rect usable{0, 0, w, h};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {w, h};
    return fit_window(w, h, usable.w, usable.h, frame_w, frame_h);
  }
  // Sizes the window for a desktop of w x h with its frame, centred in the
  // usable area.
  void fit_to_screen(int w, int h) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const WindowSize size = fitted(w, h, left + right, top + bottom);
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_Rect usable;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
      SDL_SetWindowPosition(window_, usable.x + left + (usable.w - size.width - left - right) / 2,
                            usable.y + top + (usable.h - size.height - top - bottom) / 2);
  }
  void make_texture(int w, int h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, texture_format_, SDL_TEXTUREACCESS_STREAMING, w, h);
    tex_w_ = w;
    tex_h_ = h;
    smooth_ = -1;
    SDL_RenderSetLogicalSize(renderer_, w, h);
    desktop::mark_dirty({0, 0, w, h}, false);
  }
  // The desktop's picture, scaled into the window.
  void show() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
      int out_w = 0, out_h = 0;
      SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
      const int smooth = smooth_scaling(tex_w_, tex_h_, out_w, out_h) ? 1 : 0;
      if (smooth != smooth_)
        SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      smooth_ = smooth;
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 texture_format_ = SDL_PIXELFORMAT_ARGB8888;  // both take 0xFFRRGGBB
  int tex_w_ = 0, tex_h_ = 0;
  int smooth_ = -1;  // the texture's scale mode: 1 linear, 0 nearest, -1 not set
  bool minimized_ = false;
  bool own_input_ = true;
  Uint32 wake_event_ = static_cast<Uint32>(-1);  // pushed by wake(), dropped by poll()
  std::map<const void*, SDL_Cursor*> cursors_;
};

}  // namespace

std::unique_ptr<Host> make_sdl2(std::string* why) {
  auto h = std::make_unique<Sdl2>();
  if (!h->open()) {
    if (why) *why = std::string("SDL: ") + SDL_GetError();
    return nullptr;
  }
  return h;
}

}  // namespace compat::host
