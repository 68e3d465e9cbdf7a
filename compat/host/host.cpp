// Choice of the host, presentation of the desktop and screenshots.
#include "compat/detail/host.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "compat/host_files.h"
#include "compat/stop.h"
#include "kernel/settings.h"
#include "user/desktop_state.h"
#include "user/wm.h"

namespace compat::host {
namespace {

// Guards g_host; current, wake_host and set_host each take it, so a host is never replaced while
// another of them uses it.
std::mutex g_mutex;
std::unique_ptr<Host> g_host;
// Stored with release only after g_host holds the host, so a reader that loads it with acquire
// sees a fully built host without taking g_mutex.
std::atomic<Host*> g_current{nullptr};  // g_host, once there is one

// No host to be had: the program says why and what to do, and ends at
// once (nothing of it has started yet): code 2 for a COMPAT_HOST of no
// host, 1 for no display.
[[noreturn]] void no_host(int code, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  // _exit runs no atexit handlers and flushes no stdio buffer, so every stream is flushed here
  // first or the message could be lost.
  std::fflush(nullptr);
  _exit(code);
}

// COMPAT_HOST=headless for no window at all; else a display is needed.
std::unique_ptr<Host> choose() {
  const char* want = std::getenv("COMPAT_HOST");
  const std::string w = want ? want : "";
  if (w == "headless") return make_headless();
  // Any other non-empty value ends the program with code 2; an unset or empty COMPAT_HOST and
  // "sdl2" both go on to SDL.
  if (!w.empty() && w != "sdl2")
    no_host(2, "COMPAT_HOST is \"" + w + "\" (it takes headless or sdl2)");
  const std::string self = program_invocation_short_name;
  // SDL's driver asked for by name (SDL_VIDEODRIVER=dummy) needs no display,
  // but is only taken with COMPAT_HOST=sdl2.
  const char* sdl_driver = std::getenv("SDL_VIDEODRIVER");
  // The hint is added only when SDL_VIDEODRIVER is set and non-empty, and only to the no-display
  // message below.
  const std::string sdl = sdl_driver && *sdl_driver ? std::string(", or on SDL's driver SDL_VIDEODRIVER=") + sdl_driver +
                                                           ": COMPAT_HOST=sdl2 " + self
                                                     : "";
  // Checked only when COMPAT_HOST is unset or empty: with COMPAT_HOST=sdl2 no display is required,
  // so a driver named in SDL_VIDEODRIVER can run without one.
  if (w.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    no_host(1, "no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run " + self +
                   " from a desktop session, or without a window: COMPAT_HOST=headless " + self + sdl);
  std::string why;
  // make_sdl2 fills why only when it fails.
  if (auto h = make_sdl2(&why)) return h;
  no_host(1, "the display could not be opened (" + why + "): run " + self +
                 " from a desktop session, or without a window: COMPAT_HOST=headless " + self);
}

// A desktop pixel as 0xRRGGBB (5-bit channels widened as a screenshot does).
uint32_t pixel_rgb(const desktop::Framebuffer& fb, const uint8_t* row, int x) {
  if (fb.bpp == 16) {
    uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
    // Five bits per channel, red highest; bit 15 is not read.
    uint32_t r = (p >> 10) & 31, g5 = (p >> 5) & 31, b = p & 31;
    // Each 5-bit value is widened by repeating its top bits below it, so 31 becomes 255, 0 stays 0
    // and 16 becomes 128|4 = 132.
    return ((r << 3 | r >> 2) << 16) | ((g5 << 3 | g5 >> 2) << 8) | (b << 3 | b >> 2);
  }
  // The top byte is masked off, leaving 0xRRGGBB.
  if (fb.bpp == 32) return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  // Any other depth is an index into the palette; with no palette the pixel reads as black.
  return fb.palette ? fb.palette[row[x]] : 0;
}

// The desktop as 24-bit RGB rows, top-down.
std::vector<uint8_t> desktop_rgb(int* width, int* height) {
  // The desktop mutex is held for the whole copy so the framebuffer cannot change or be resized
  // halfway through.
  std::lock_guard g(desktop::mutex());
  desktop::Framebuffer fb = desktop::framebuffer();
  *width = fb.width;
  *height = fb.height;
  // Rows are packed at 3 bytes a pixel with no padding, unlike the source, whose rows are pitch
  // bytes apart.
  std::vector<uint8_t> out(static_cast<size_t>(fb.width) * fb.height * 3);
  for (int y = 0; y < fb.height; ++y) {
    const uint8_t* row = fb.bits + static_cast<size_t>(y) * fb.pitch;
    uint8_t* o = &out[static_cast<size_t>(y) * fb.width * 3];
    for (int x = 0; x < fb.width; ++x) {
      const uint32_t rgb = pixel_rgb(fb, row, x);
      o[3 * x] = static_cast<uint8_t>(rgb >> 16);
      o[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(rgb);
    }
  }
  return out;
}

void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}
void put32be(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

std::vector<uint8_t> encode_bmp(const std::vector<uint8_t>& rgb, int w, int h) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
  uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  // 54 is the 14-byte file header plus the 40-byte info header.
  uint32_t size = 54 + row * static_cast<uint32_t>(h);
  std::vector<uint8_t> v;
  v.reserve(size);
  v.push_back('B');
  v.push_back('M');
  put32(v, size);
  put32(v, 0);
  put32(v, 54);
  put32(v, 40);
  put32(v, static_cast<uint32_t>(w));
  // A positive height means rows are stored bottom-up, which is why the loop below starts at h -
  // 1.
  put32(v, static_cast<uint32_t>(h));
  put16(v, 1);
  put16(v, 24);
  // Compression 0: uncompressed.
  put32(v, 0);
  put32(v, row * static_cast<uint32_t>(h));
  // 2835 pixels per metre is about 72 dpi, on both axes.
  put32(v, 2835);
  put32(v, 2835);
  put32(v, 0);
  put32(v, 0);
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* s = &rgb[static_cast<size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      // BMP stores each pixel as blue, green, red.
      v.push_back(s[3 * x + 2]);
      v.push_back(s[3 * x + 1]);
      v.push_back(s[3 * x]);
    }
    for (uint32_t p = static_cast<uint32_t>(w) * 3; p < row; ++p) v.push_back(0);
  }
  return v;
}

// Appends length, type, data and a CRC; the length counts the data only, while the CRC covers type
// and data, both big-endian.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32be(png, static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32be(png, static_cast<uint32_t>(::crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

}  // namespace

// PNG, 8-bit RGB or RGBA, rows without filter, compressed by zlib.
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& pixels, int w, int h, int channels) {
  // Fewer pixels than w * h * channels, or a bad size or channel count, gives an empty result.
  if ((channels != 3 && channels != 4) || w <= 0 || h <= 0 ||
      pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels))
    return {};
  // Bytes per row; ptrdiff_t keeps y * row from overflowing int in the iterator arithmetic.
  const ptrdiff_t row = static_cast<ptrdiff_t>(w) * channels;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * static_cast<size_t>(row + 1));
  for (int y = 0; y < h; ++y) {
    // Filter byte 0 (none) before each row: 2 x 2 RGB gives 2 * (1 + 6) = 14 raw bytes.
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + y * row, pixels.begin() + (y + 1) * row);
  }
  // compress2 shrinks size from this worst case to the real length, which resize then keeps.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(size);
  if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  z.resize(size);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  put32be(ihdr, static_cast<uint32_t>(w));
  put32be(ihdr, static_cast<uint32_t>(h));
  // Bit depth 8; colour type 6 for RGBA, 2 for RGB; then compression, filter and interlace, all 0.
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

WindowSize fit_window(int desk_w, int desk_h, int usable_w, int usable_h, int frame_w, int frame_h) {
  // A non-positive desktop is returned unchanged, which keeps the divisions below off zero.
  if (desk_w <= 0 || desk_h <= 0) return {desk_w, desk_h};
  // Each side gets at least a quarter of the desktop, so a tiny usable area still yields a window;
  // int64_t keeps the cross products from overflowing.
  const int64_t room_w = std::max(usable_w - frame_w, desk_w / 4), room_h = std::max(usable_h - frame_h, desk_h / 4);
  // The side that binds gives the other at the same aspect (rounded down).
  if (room_w * desk_h <= room_h * desk_w)
    return {static_cast<int>(room_w), static_cast<int>(room_w * desk_h / desk_w)};
  // Desk 640 x 480 in room 1800 x 1000: 1800 * 480 > 1000 * 640, so height binds and the width is
  // 1000 * 640 / 480 = 1333.
  return {static_cast<int>(room_h * desk_w / desk_h), static_cast<int>(room_h)};
}

bool smooth_scaling(int desk_w, int desk_h, int out_w, int out_h) {
  // A non-empty COMPAT_SMOOTH decides on its own, whatever the scale.
  if (const char* v = std::getenv("COMPAT_SMOOTH"); v && *v) return kernel::yes_no_setting("COMPAT_SMOOTH", true);
  if (desk_w <= 0 || desk_h <= 0) return false;
  // The scale of the letterboxed picture: the smaller of the two.
  const bool by_width = static_cast<int64_t>(out_w) * desk_h <= static_cast<int64_t>(out_h) * desk_w;
  const int out = by_width ? out_w : out_h, desk = by_width ? desk_w : desk_h;
  // Only the binding axis is checked: 640 wide shown 1280 wide gives remainder 0 (nearest), while
  // 1333 gives 53 (smooth).
  return out % desk != 0;
}

Host& current() {
  // Chosen once: the pump asks for it at every turn.
  if (Host* h = g_current.load(std::memory_order_acquire)) return *h;
  std::lock_guard g(g_mutex);
  // Checked again under the mutex, so two first callers choose only once.
  if (!g_host) {
    g_host = choose();
    // Signals are caught once, right after the first host is chosen.
    catch_stop_signals();
  }
  // Also taken when set_host put a host in place before this call.
  g_current.store(g_host.get(), std::memory_order_release);
  return *g_host;
}

bool chosen() { return g_current.load(std::memory_order_acquire) != nullptr; }

void wake_host() {
  std::lock_guard g(g_mutex);
  if (g_host) g_host->wake();
}

void set_host(std::unique_ptr<Host> host) {
  std::lock_guard g(g_mutex);
  g_host = std::move(host);
  g_current.store(g_host.get(), std::memory_order_release);
}

void present_now() {
  // Other threads leave the dirty area untouched for the host thread to present.
  if (!user::is_host_thread()) return;
  Host& h = current();
  {
    std::lock_guard g(desktop::mutex());
    RECT dirty;
    // take_dirty empties the dirty area; nothing is drawn when none is pending.
    if (desktop::detail::take_dirty(&dirty)) h.present(desktop::framebuffer(), dirty);
  }
  user::note_presented();
}

std::vector<uint32_t> read_desktop(const RECT& r) {
  std::lock_guard g(desktop::mutex());
  desktop::Framebuffer fb = desktop::framebuffer();
  std::vector<uint32_t> out;
  // The rectangle is clipped to the framebuffer; pixels come out row by row, and a rectangle
  // outside the desktop gives an empty vector.
  const int x0 = std::max<int>(r.left, 0), x1 = std::min<int>(r.right, fb.width);
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, fb.height); ++y) {
    const uint8_t* row = fb.bits + static_cast<size_t>(y) * fb.pitch;
    for (int x = x0; x < x1; ++x) out.push_back(pixel_rgb(fb, row, x));
  }
  return out;
}

Picture capture_desktop() {
  Picture p;
  p.rgb = desktop_rgb(&p.width, &p.height);
  return p;
}

bool save_screenshot(const std::string& path) { return save_picture(path, capture_desktop()); }

bool save_picture(const std::string& path, const Picture& picture) {
  std::string lower = path;
  // The extension is matched without case: "SHOT.PNG" is written as PNG, any other name as BMP.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
  std::vector<uint8_t> data = png ? encode_png(picture.rgb, picture.width, picture.height)
                                  : encode_bmp(picture.rgb, picture.width, picture.height);
  // Mend: written whole by the layer's one writer, never flushed on its
  // own (a plain open waited for good on a FIFO there, and a program
  // stopped in the write left half a picture).
  if (replace_host_file(path, std::string(data.begin(), data.end()), Flush::kLater)) return true;
  // errno here is the one left by replace_host_file.
  std::fprintf(stderr, "compat: cannot write the screenshot %s (%s)\n", path.c_str(),
               host_file_error_text(errno, HostFileAct::Write));
  return false;
}

namespace {
// The host's settings, read as the program starts.
__attribute__((constructor)) void read_host_settings() {
  // Each setting is consulted once with its default while the program loads, before main runs.
  kernel::yes_no_setting("COMPAT_FULLSCREEN", false);
  kernel::yes_no_setting("COMPAT_SMOOTH", true);
}
}  // namespace

}  // namespace compat::host

namespace compat::desktop::detail {
void desktop_mode_changed() {
  Framebuffer fb = framebuffer();
  {
    std::lock_guard g(user::lock());
    // The whole new desktop is exposed under the window lock so that all of it is painted again at
    // the new size.
    user::expose({0, 0, fb.width, fb.height});
  }
  // Only the host thread tells the host directly; any other thread leaves the change pending.
  if (user::is_host_thread()) host::current().mode_changed(fb.width, fb.height);
  else user::note_mode_change_pending();
}
}  // namespace compat::desktop::detail
