// Hosts: the drivers that show the virtual desktop and deliver input.
//
// A host presents frames of the desktop, polls input and reports the state
// of its own window (focus, minimised).  Two exist: `sdl2` (a real window,
// resizable or full screen, the desktop scaled with its aspect kept) and
// `headless` (nothing shown; input comes from tests and scripts).  The host
// is chosen at the first need: headless when COMPAT_HOST=headless, else
// sdl2; without a display to open, the program says so and ends (exit
// code 1).  The stop signals are caught then (compat/stop.h).  The clock of
// every host is the platform clock (compat/testing.h can drive it by hand).
//
// Input events use desktop pixel coordinates and Win32 virtual-key codes:
// the game's meanings, never a host's own codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/resources.h"

namespace compat::host {

struct InputEvent {
  enum class Kind {
    MouseMove,   // x, y
    MouseDown,   // x, y, button
    MouseUp,     // x, y, button
    Wheel,       // x, y, delta (120 per notch, positive away from the user)
    KeyDown,     // vkey, text (the CP1252 characters the key typed, if any)
    KeyUp,       // vkey
    Text,        // text typed without a key event (input methods)
    Focus,       // active: the host window gained (1) or lost (0) the focus
    Minimized,   // active: minimised (1) or restored (0)
    Close,       // the user asked to close the host window
  };
  Kind kind = Kind::MouseMove;
  int x = 0, y = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  int delta = 0;
  int vkey = 0;
  bool repeat = false;
  int active = 0;
  std::string text;
};

class Host {
 public:
  virtual ~Host() = default;
  virtual const char* name() const = 0;
  // Shows the desktop; `dirty` is the part that changed since the last
  // frame.  Called with the desktop mutex held.
  virtual void present(const desktop::Framebuffer& fb, const RECT& dirty) = 0;
  // Appends the input that arrived since the last poll.
  virtual void poll(std::vector<InputEvent>* out) = 0;
  // The pointer moved by program (SetCursorPos), in desktop coordinates.
  virtual void warp_mouse(int x, int y) { (void)x, (void)y; }
  // The program's cursor: shown or hidden, and its shape: a registered
  // image, or else a system cursor (the number of an IDC_ name).
  virtual void set_cursor(bool visible, int system_id, const resources::Image* image) {
    (void)visible, (void)system_id, (void)image;
  }
  // The desktop changed size or depth.
  virtual void mode_changed(int width, int height) { (void)width, (void)height; }
  // Iconify the host window (every window of the program is minimised).
  virtual void minimize() {}
  virtual void set_title(const std::string& utf8) { (void)utf8; }
  // Whether the host has a real display (interactive message boxes...).
  virtual bool interactive() const { return false; }
  // Whether input can come from the host itself (a user), apart from what
  // is injected: its wait_input is then needed to hear of it.
  virtual bool has_own_input() const { return false; }
  // Waits until the host has input or wake() is called, at most
  // timeout_ms (-1: no limit); false when the host has no wait of its own
  // (the caller then waits on its queue).  On the pumping thread.
  virtual bool wait_input(int timeout_ms) {
    (void)timeout_ms;
    return false;
  }
  // Ends a wait_input from another thread.
  virtual void wake() {}
};

// The host of the process (created at the first call).
Host& current();
// Whether the program has its host: it has, or had, a window or a message
// queue it pumps (a tool that opens no window never has one).
bool chosen();
// Ends the host's wait_input, if there is a host yet (any thread).
void wake_host();
// Replaces the host (tests; null goes back to the automatic choice).
void set_host(std::unique_ptr<Host> host);
std::unique_ptr<Host> make_headless();
// Null when SDL cannot open a display (the reason in *why).
std::unique_ptr<Host> make_sdl2(std::string* why = nullptr);

// Queues input as if a host had delivered it (tests, scripts); it is
// turned into messages at the next pump of the window manager.
void inject(const InputEvent& event);
// Has the thread that pumps the host pump at once (any thread).
void wake_pump();

// Stop signals (stop.cpp, compat/stop.h): whether one came, and a
// descriptor that is readable from then on (-1 while they are not caught).
bool stop_asked();
int stop_descriptor();

// Presents the desktop now if it changed (DirectDraw flips call this);
// does nothing on a thread other than the one that pumps the host.
void present_now();

// The client size of the sdl2 host's window when it opens: the largest at
// the desktop's aspect that, with a frame of frame_w x frame_h around it,
// fits a usable area of usable_w x usable_h (the screen less its panels).
// Never less than a quarter of the desktop's size.
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize fit_window(int desk_w, int desk_h, int usable_w, int usable_h, int frame_w = 0, int frame_h = 0);
// Whether the desktop, shown at out_w x out_h with its aspect kept, is
// scaled with smoothing (linear) rather than by repeating pixels:
// COMPAT_SMOOTH=1 always, COMPAT_SMOOTH=0 never; unset, whenever the scale
// is not a whole number, so that no column or row of a letter is dropped.
bool smooth_scaling(int desk_w, int desk_h, int out_w, int out_h);

// A PNG file of an RGB picture (3 bytes a pixel, top row first), or of an
// RGBA one with channels 4 (alpha not premultiplied).
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& pixels, int w, int h, int channels = 3);

// The desktop's pixels, 3 bytes (R, G, B) a pixel, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
Picture capture_desktop();
// Writes a picture as a .bmp or .png (by the name's extension, any case;
// other names get .bmp content).  False when the file cannot be written.
bool save_picture(const std::string& path, const Picture& picture);
// The same of the desktop as it is now.
bool save_screenshot(const std::string& path);

// The pixels of a desktop rectangle (clipped to it) as 0xRRGGBB, row by
// row, as a screenshot shows them.
std::vector<uint32_t> read_desktop(const RECT& r);

// Checks an input script (the COMPAT_INPUT format, README.md): the number
// of events it schedules, or -1 with "line N: what" in *error.
int check_input_script(const std::string& text, std::string* error);

// Reads COMPAT_RUN_MS, COMPAT_INPUT and COMPAT_SCREENSHOT again (they are
// read once, at the first pump): for tests that set them.
void reload_environment();

}  // namespace compat::host
