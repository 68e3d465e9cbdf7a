// Runs driven by the environment (any program, any host; see README.md):
//   COMPAT_RUN_MS        after this many ms, WM_CLOSE to every top-level
//                        window (at the first message taken after it);
//                        COMPAT_RUN_GRACE_MS later (default 2000) a
//                        program with a window that is still alive is cut
//                        short (exit code 5); one without a window runs to
//                        its end, unless one comes later.
//   COMPAT_INPUT         a script of timed input events (below); a list
//                        "a.txt;b.txt;c.txt" drives a chain of programs:
//                        this one plays the first, the programs it starts
//                        (and theirs) the next ones, one per generation
//                        ("a.txt;;c.txt": the second generation has none).
//   COMPAT_SCREENSHOT    image written at exit (.png, else .bmp);
//   COMPAT_SCREENSHOT_AT comma-separated times in ms: the same image is
//                        also written then, as NAME-<ms>.EXT.
// Times count from the start of the process on the platform clock (the
// virtual one, when the process runs on it).
// Script lines: "<ms> <command> <arguments>", '#' starts a comment:
//   move X Y | down X Y [left|right|middle] | up X Y [button]
//   click X Y [button]   (down, and up 50 ms later)
//   wheel DELTA          (120 per notch)
//   keydown KEY | keyup KEY | key KEY (down, and up 50 ms later)
//   text CHARACTERS      (UTF-8 in the file; a key pressed for each letter,
//                        digit and space, 50 ms apart; other characters
//                        typed without a key)
//   screenshot PATH | close
//   wait-window TITLE | wait-pixel X Y RRGGBB | wait-change X Y W H
//                        (until a visible top-level window has that title,
//                        the pixel that colour, or the rectangle differs
//                        from what it was when the line's time came; a
//                        wait begins once the lines before it are done,
//                        and the lines after it count their times from
//                        when it was met)
//   wait-limit MS        (the waits of the following lines fail after MS,
//                        60000 at first: the run ends with exit code 3)
// KEY is a name (A-Z, 0-9, F1-F12, Escape, Enter, Space, Tab, Backspace,
// Delete, Insert, Home, End, PageUp, PageDown, Left, Right, Up, Down,
// Shift, Ctrl, Alt, Numpad0-9) or a virtual-key number (decimal or 0x..).
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "compat/host_files.h"
#include "kernel/settings.h"
#include "user/wm.h"

namespace compat::user {
namespace {

constexpr uint64_t kDefaultWaitMs = 60000;
// An input script is text of a few lines a second of input.
constexpr size_t kLargestScript = 64u << 20;
// The exit code of a program cut by the run's end.
constexpr int kCutShort = 5;

struct Step {
  uint64_t ms = 0;
  enum class Op { Event, Screenshot, Close, WaitWindow, WaitPixel, WaitChange } op = Op::Event;
  host::InputEvent event;
  std::string text;  // the screenshot's path, the window's title (CP1252)
  RECT rect{};       // the pixel (left, top) or the rectangle to watch
  uint32_t rgb = 0;
  uint64_t limit_ms = kDefaultWaitMs;
  int line = 0;
  std::string source;  // the line, for a wait that fails
};

// The lines up to a wait (sorted by time), and that wait.
struct Segment {
  std::vector<Step> steps;
  bool has_wait = false;
  Step wait;
};

struct Run {
  bool started = false;
  std::string file;
  std::vector<Segment> segments;
  size_t seg = 0, next = 0;
  uint64_t seg_origin_ms = 0;  // when the current segment began
  bool waiting = false;        // its wait has begun
  bool snapped = false;        // wait-change: `before` taken
  uint64_t wait_begin_ms = 0;
  uint64_t last_check_ms = UINT64_MAX;
  std::vector<uint32_t> before;  // wait-change: the rectangle when the wait began
  int64_t run_ms = -1;
  bool closed = false;
  std::string screenshot;
  std::vector<uint64_t> shots_at;
  size_t next_shot = 0;
  // The desktop as it was before something on it last went, and the
  // program's drawings then (desktop::drawings).
  std::optional<host::Picture> last_frame;
  uint64_t last_frame_drawings = 0;
};

// Never freed: the bounded run's watch may read it while the process ends.
Run& run() {
  static auto* r = new Run;
  return *r;
}

// Milliseconds since this process started on the platform clock.
uint64_t process_ms() { return (clock_ns() - vclock::origin_ns()) / 1000000ull; }

// A fault of a script: the line and what is wrong.
struct ScriptError {
  int line;
  std::string what;
};

int key_code(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'))) return n[0];
  static const std::map<std::string, int> names = {
      {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE}, {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
      {"SPACE", VK_SPACE}, {"TAB", VK_TAB}, {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE},
      {"INSERT", VK_INSERT}, {"HOME", VK_HOME}, {"END", VK_END}, {"PAGEUP", VK_PRIOR},
      {"PAGEDOWN", VK_NEXT}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN},
      {"SHIFT", VK_SHIFT}, {"CTRL", VK_CONTROL}, {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU}};
  auto it = names.find(n);
  if (it != names.end()) return it->second;
  if (n.size() >= 2 && n[0] == 'F' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    int f = std::atoi(n.c_str() + 1);
    if (f >= 1 && f <= 12) return VK_F1 + f - 1;
  }
  if (n.rfind("NUMPAD", 0) == 0 && n.size() == 7 && std::isdigit(static_cast<unsigned char>(n[6]))) {
    return VK_NUMPAD0 + (n[6] - '0');
  }
  char* end = nullptr;
  long v = std::strtol(name.c_str(), &end, 0);
  if (end && *end == 0 && !name.empty() && v > 0 && v < 256) return static_cast<int>(v);
  return -1;
}

int button_of(const std::string& s) {
  if (s.empty() || s == "left") return 0;
  if (s == "right") return 1;
  if (s == "middle") return 2;
  return -1;
}

// The key that types a character of a `text` line, or -1.
int key_of_char(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  if (c == ' ') return VK_SPACE;
  return -1;
}

// A whole number among the line's arguments; false when it is not one.
bool number(std::istringstream& ss, long long lo, long long hi, long long* v) {
  std::string w;
  if (!(ss >> w)) return false;
  char* end = nullptr;
  errno = 0;
  *v = std::strtoll(w.c_str(), &end, 10);
  return end && !*end && errno != ERANGE && *v >= lo && *v <= hi;
}

// Parses a script; false with the first fault in *err.
bool parse_script(const std::string& text, std::vector<Segment>* segments, ScriptError* err) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  using K = host::InputEvent::Kind;
  auto fail = [&](const std::string& what) {
    *err = {n, what};
    return false;
  };
  segments->assign(1, Segment{});
  uint64_t limit = kDefaultWaitMs;
  while (std::getline(in, line)) {
    ++n;
    // A comment goes with the blanks before it: "text ab   # ..." types
    // "ab", and a title waited for is the title alone.
    if (auto h = line.find('#'); h != std::string::npos) {
      line.erase(h);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ss(line);
    std::string time_s, cmd;
    if (!(ss >> time_s)) continue;
    char* end = nullptr;
    errno = 0;
    long long ms = std::strtoll(time_s.c_str(), &end, 10);
    if (!end || *end || ms < 0 || errno == ERANGE || ms > (1ll << 40)) return fail("bad time \"" + time_s + "\"");
    if (!(ss >> cmd)) return fail("no command");
    std::vector<Step>& steps = segments->back().steps;
    Step s;
    s.ms = static_cast<uint64_t>(ms);
    s.line = n;
    auto xy = [&](host::InputEvent& e) { return static_cast<bool>(ss >> e.x >> e.y); };
    auto rest = [&] {
      std::string r;
      std::getline(ss, r);
      if (!r.empty() && r[0] == ' ') r.erase(0, 1);
      return r;
    };
    if (cmd == "move") {
      s.event.kind = K::MouseMove;
      if (!xy(s.event)) return fail(cmd + " needs X Y");
      steps.push_back(s);
    } else if (cmd == "down" || cmd == "up" || cmd == "click") {
      if (!xy(s.event)) return fail(cmd + " needs X Y");
      std::string b;
      ss >> b;
      s.event.button = button_of(b);
      if (s.event.button < 0) return fail("unknown button \"" + b + "\"");
      s.event.kind = cmd == "up" ? K::MouseUp : K::MouseDown;
      steps.push_back(s);
      if (cmd == "click") {
        s.ms += 50;
        s.event.kind = K::MouseUp;
        steps.push_back(s);
      }
    } else if (cmd == "wheel") {
      s.event.kind = K::Wheel;
      if (!(ss >> s.event.delta)) return fail("wheel needs a delta");
      steps.push_back(s);
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      std::string k;
      ss >> k;
      s.event.vkey = key_code(k);
      if (s.event.vkey < 0) return fail("unknown key \"" + k + "\"");
      s.event.kind = cmd == "keyup" ? K::KeyUp : K::KeyDown;
      steps.push_back(s);
      if (cmd == "key") {
        s.ms += 50;
        s.event.kind = K::KeyUp;
        steps.push_back(s);
      }
    } else if (cmd == "text") {
      // A key for each character a key types, so that a program that
      // reads the keyboard's state sees it too.
      const std::string chars = utf8_to_cp1252(rest());
      for (size_t i = 0; i < chars.size(); ++i) {
        Step c = s;
        c.ms = s.ms + 50 * i;
        c.event.text = std::string(1, chars[i]);
        c.event.vkey = key_of_char(static_cast<unsigned char>(chars[i]));
        c.event.kind = c.event.vkey < 0 ? K::Text : K::KeyDown;
        steps.push_back(c);
        if (c.event.vkey < 0) continue;
        c.ms += 25;
        c.event.kind = K::KeyUp;
        c.event.text.clear();
        steps.push_back(c);
      }
    } else if (cmd == "screenshot") {
      s.op = Step::Op::Screenshot;
      if (!(ss >> s.text)) return fail("screenshot needs a path");
      steps.push_back(s);
    } else if (cmd == "close") {
      s.op = Step::Op::Close;
      steps.push_back(s);
    } else if (cmd == "wait-limit") {
      long long v = 0;
      if (!number(ss, 1, 1ll << 40, &v)) return fail("wait-limit needs a time in ms");
      limit = static_cast<uint64_t>(v);
    } else if (cmd == "wait-window" || cmd == "wait-pixel" || cmd == "wait-change") {
      s.limit_ms = limit;
      s.source = line.substr(line.find(cmd));
      while (!s.source.empty() && std::isspace(static_cast<unsigned char>(s.source.back())))
        s.source.pop_back();
      long long v[4] = {};
      if (cmd == "wait-window") {
        s.op = Step::Op::WaitWindow;
        s.text = host_to_cp1252(rest());
        if (s.text.empty()) return fail("wait-window needs a title");
      } else if (cmd == "wait-pixel") {
        s.op = Step::Op::WaitPixel;
        std::string colour;
        if (!number(ss, 0, 65535, &v[0]) || !number(ss, 0, 65535, &v[1]) || !(ss >> colour) ||
            colour.size() != 6 || colour.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
          return fail("wait-pixel needs X Y RRGGBB");
        s.rgb = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16));
        s.rect = {static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + 1),
                  static_cast<LONG>(v[1] + 1)};
      } else {
        s.op = Step::Op::WaitChange;
        for (long long& x : v)
          if (!number(ss, 0, 65535, &x)) return fail("wait-change needs X Y W H");
        if (v[2] == 0 || v[3] == 0) return fail("wait-change needs X Y W H");
        s.rect = {static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                  static_cast<LONG>(v[1] + v[3])};
      }
      segments->back().has_wait = true;
      segments->back().wait = s;
      segments->push_back(Segment{});
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
  }
  for (Segment& g : *segments)
    std::stable_sort(g.steps.begin(), g.steps.end(),
                     [](const Step& a, const Step& b) { return a.ms < b.ms; });
  return true;
}

void load_script(const std::string& file) {
  const HostFile in = read_host_file(file, kLargestScript);
  if (in.error) {
    std::fprintf(stderr, "compat: COMPAT_INPUT: cannot read %s (%s)\n", file.c_str(), host_file_error_text(in.error));
    std::exit(2);
  }
  ScriptError err{};
  if (!parse_script(in.bytes, &run().segments, &err)) {
    std::fprintf(stderr, "compat: COMPAT_INPUT %s line %d: %s\n", file.c_str(), err.line, err.what.c_str());
    std::exit(2);
  }
  run().file = file;
}

std::string numbered(const std::string& path, uint64_t ms) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return path + "-" + std::to_string(ms);
  }
  return path.substr(0, dot) + "-" + std::to_string(ms) + path.substr(dot);
}

void close_all() {
  std::vector<HWND> list;
  {
    std::lock_guard g(lock());
    list = top_levels();
  }
  for (HWND h : list) post(h, WM_CLOSE, 0, 0);
}

// The exit screenshot's file: COMPAT_SCREENSHOT, read at the first pump (or
// now, for a run that ends before).
std::string exit_screenshot() {
  if (run().started) return run().screenshot;
  const char* s = std::getenv("COMPAT_SCREENSHOT");
  return s ? s : "";
}

// The exit screenshot shows the program's last frame: the windows going at
// the end, the bare desktop left behind them, a display mode put back, are
// not in it.  What a window or a mode switch is about to clear is kept
// when the program drew since the last picture kept; at exit that picture
// is written, unless the program drew again after it.
void write_exit_screenshot(const std::string& path) {
  const Run& r = run();
  if (r.last_frame && r.last_frame_drawings == desktop::drawings()) host::save_picture(path, *r.last_frame);
  else host::save_screenshot(path);
}

void at_exit_screenshot() {
  const std::string p = exit_screenshot();
  if (!p.empty()) write_exit_screenshot(p);
}

// Ends the process when a bounded run overstays, even one that never
// takes a message.
std::atomic<bool> g_watchdog{false};

// Ends this process's children (a message box the host shows from a child
// process, programs the run started), so that the run leaves nothing.
void end_children() {
  const pid_t self = getpid();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream in(e.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == self) kill(static_cast<pid_t>(std::atol(name.c_str())), SIGKILL);
  }
}

// Ends the run at once with `code`: the screenshot asked for, the children
// ended.
[[noreturn]] void end_run(int code) {
  vclock::ending();
  if (const std::string shot = exit_screenshot(); !shot.empty()) write_exit_screenshot(shot);
  end_children();
  std::fflush(nullptr);
  _exit(code);
}

// When the run's end sent its close (process_ms), -1 before.
std::atomic<int64_t> g_closed_ms{-1};

// The watch's look at an overstaying run at `now_ms`: nothing when it is to
// be cut now, else when to look again.  A program with no window yet runs
// on (a tool runs to its end), but may still open one: it is looked at
// again a grace later (100 ms at least: a grace of 0 would spin), so that
// a window that comes late is not left running for ever.  A program with
// a window has its grace from the close it was sent (at its first message
// after the end); one whose window came since the last look gets another
// look for that first message; one that took no message since the end is
// cut.
std::optional<uint64_t> next_look(uint64_t now_ms, uint64_t grace_ms, bool* had_no_window) {
  const uint64_t again_ms = now_ms + std::max<uint64_t>(grace_ms, 100);
  if (!host::chosen()) {
    *had_no_window = true;
    return again_ms;
  }
  const int64_t closed = g_closed_ms.load();
  if (closed >= 0 && now_ms < static_cast<uint64_t>(closed) + grace_ms) return closed + grace_ms;
  if (closed < 0 && *had_no_window) {
    *had_no_window = false;
    return again_ms;
  }
  return std::nullopt;
}

void overstayed() {
  std::fprintf(stderr, "compat: COMPAT_RUN_MS is over and the program is still running; ending it\n");
  end_run(kCutShort);
}

// Watches the run from `run_ms + grace_ms` on (see next_look).
void start_watchdog(uint64_t run_ms, uint64_t grace_ms) {
  if (vclock::here()) {
    // On the virtual clock the watch waits in the run's time; it does not
    // keep a run whose other threads all wait for ever from ending.
    const vclock::Id turn = vclock::reserve_thread(false);
    std::thread([turn, run_ms, grace_ms] {
      vclock::enter(turn);
      uint64_t at_ms = run_ms + grace_ms;
      bool had_no_window = false;
      for (;;) {
        const uint64_t until = vclock::origin_ns() + at_ms * 1000000ull;
        while (vclock::here() && !vclock::wait(until)) {
        }
        if (!vclock::here()) return;  // the process ends on its own
        const std::optional<uint64_t> next = next_look(process_ms(), grace_ms, &had_no_window);
        if (!next) break;
        at_ms = *next;
      }
      overstayed();
    }).detach();
    return;
  }
  std::thread([run_ms, grace_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(run_ms + grace_ms));
    bool had_no_window = false;
    for (;;) {
      const uint64_t now = process_ms();
      const std::optional<uint64_t> next = next_look(now, grace_ms, &had_no_window);
      if (!next) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(*next - now));
    }
    overstayed();
  }).detach();
}

// This process's own script: the first of COMPAT_INPUT's list.  The rest
// is left in the environment for the programs it starts, so an installer
// that hands over to another program, which starts a player, can be driven
// whole; with one script, the programs it starts get none.
std::string& own_script() {
  static std::string s;
  return s;
}

void take_own_script() {
  own_script().clear();
  const char* s = std::getenv("COMPAT_INPUT");
  if (!s) return;
  std::string list = s;
  const size_t semi = list.find(';');
  own_script() = list.substr(0, semi);
  if (semi == std::string::npos || semi + 1 == list.size()) {
    unsetenv("COMPAT_INPUT");
  } else {
    setenv("COMPAT_INPUT", list.substr(semi + 1).c_str(), 1);
  }
}

// The run's settings, read (and a wrong one refused) when the library loads.
struct Settings {
  std::optional<uint64_t> run_ms;
  uint64_t grace_ms = 2000;
  std::vector<uint64_t> shots_at;
};

Settings& settings() {
  static auto* s = new Settings;  // read by the bounded run's watch at any time
  return *s;
}

void read_settings() {
  using kernel::kLongestSettingMs;
  constexpr char kMs[] = "a whole number of milliseconds";
  Settings& s = settings();
  s.run_ms = kernel::number_setting("COMPAT_RUN_MS", kLongestSettingMs, kMs);
  s.grace_ms = kernel::number_setting("COMPAT_RUN_GRACE_MS", kLongestSettingMs, kMs).value_or(2000);
  s.shots_at.clear();
  if (const char* at = std::getenv("COMPAT_SCREENSHOT_AT")) {
    std::stringstream ss(at);
    std::string item;
    while (std::getline(ss, item, ',')) {
      uint64_t ms = 0;
      if (!kernel::whole_number(item, kLongestSettingMs, &ms))
        kernel::refuse_setting("COMPAT_SCREENSHOT_AT", at, "whole numbers of milliseconds, comma-separated");
      s.shots_at.push_back(ms);
    }
    std::sort(s.shots_at.begin(), s.shots_at.end());
  }
}

// Started when the library loads, counted from there.
__attribute__((constructor)) void watch_from_load() {
  vclock::set_end_hook([](int code, const char*) { end_run(code); });
  take_own_script();
  read_settings();
  const Settings& s = settings();
  if (!s.run_ms) return;
  g_watchdog = true;
  start_watchdog(*s.run_ms, s.grace_ms);
}

void start() {
  Run& r = run();
  r.started = true;
  if (!own_script().empty()) load_script(own_script());
  const Settings& s = settings();
  if (const char* shot = std::getenv("COMPAT_SCREENSHOT"); shot && *shot) {
    r.screenshot = shot;
    desktop::framebuffer();  // the desktop outlives the exit handler
    static bool registered = false;
    if (!registered) std::atexit(at_exit_screenshot);
    registered = true;
    r.shots_at = s.shots_at;
  }
  if (s.run_ms) {
    r.run_ms = static_cast<int64_t>(*s.run_ms);
    if (!g_watchdog.exchange(true)) start_watchdog(*s.run_ms, s.grace_ms);
  }
}

// Whether a wait of the script is met (no lock held).
bool met(Run& r, const Step& w) {
  switch (w.op) {
    case Step::Op::WaitWindow: {
      std::lock_guard g(lock());
      for (HWND h : top_levels()) {
        Window* win = find(h);
        if (win && !win->destroying && win->title == w.text && visible_on_screen(win)) return true;
      }
      return false;
    }
    case Step::Op::WaitPixel: {
      const std::vector<uint32_t> p = host::read_desktop(w.rect);
      return !p.empty() && p[0] == w.rgb;
    }
    case Step::Op::WaitChange: return host::read_desktop(w.rect) != r.before;
    default: return true;
  }
}

[[noreturn]] void wait_failed(const Run& r, const Step& w) {
  std::fprintf(stderr, "compat: COMPAT_INPUT %s line %d: \"%s\" not met within %llu ms\n", r.file.c_str(), w.line,
               w.source.c_str(), static_cast<unsigned long long>(w.limit_ms));
  end_run(3);
}

// The steps due at now_ms, in order, past the waits met by now.
std::vector<Step> due_steps(uint64_t now_ms) {
  Run& r = run();
  std::vector<Step> due;
  for (;;) {
    Step wait;
    bool begun;
    {
      std::lock_guard g(lock());
      if (r.seg >= r.segments.size()) return due;
      const Segment& seg = r.segments[r.seg];
      while (r.next < seg.steps.size() && r.seg_origin_ms + seg.steps[r.next].ms <= now_ms)
        due.push_back(seg.steps[r.next++]);
      if (!seg.has_wait || r.seg_origin_ms + seg.wait.ms > now_ms) return due;
      // wait-change compares with the rectangle as it was when the line's
      // time came, before the input due then.
      if (seg.wait.op == Step::Op::WaitChange && !r.snapped) {
        r.before = host::read_desktop(seg.wait.rect);
        r.snapped = true;
      }
      if (r.next < seg.steps.size()) return due;
      wait = seg.wait;
      begun = r.waiting;
      // A wait is looked at once per ms of the clock.
      if (begun && r.last_check_ms == now_ms) return due;
      r.last_check_ms = now_ms;
      if (!begun) {
        r.waiting = true;
        r.wait_begin_ms = now_ms;
      }
    }
    if (!met(r, wait)) {
      if (now_ms - r.wait_begin_ms >= wait.limit_ms) wait_failed(r, wait);
      return due;
    }
    std::lock_guard g(lock());
    ++r.seg;
    r.next = 0;
    r.seg_origin_ms = now_ms;
    r.waiting = r.snapped = false;
  }
}

}  // namespace

void before_screen_clears() {
  Run& r = run();
  if (exit_screenshot().empty()) return;
  const uint64_t drawn = desktop::drawings();
  if (r.last_frame && r.last_frame_drawings == drawn) return;
  r.last_frame = host::capture_desktop();
  r.last_frame_drawings = drawn;
}

void start_environment_run() {
  std::lock_guard g(lock());
  if (!run().started) start();
}

uint64_t host_due_ns() {
  const uint64_t now = clock_ns();
  std::lock_guard g(lock());
  const Run& r = run();
  if (!r.started) return now;
  uint64_t due = UINT64_MAX;
  if (vclock::on() && host::current().has_own_input()) due = process_ms() + 10;
  if (r.seg < r.segments.size()) {
    const Segment& seg = r.segments[r.seg];
    if (r.next < seg.steps.size()) {
      due = r.seg_origin_ms + seg.steps[r.next].ms;
    } else if (seg.has_wait) {
      // A wait begun is looked at every 10 ms, and at its limit.
      due = r.waiting ? std::min(process_ms() + 10, r.wait_begin_ms + seg.wait.limit_ms)
                      : r.seg_origin_ms + seg.wait.ms;
    }
  }
  if (r.next_shot < r.shots_at.size()) due = std::min(due, r.shots_at[r.next_shot]);
  if (r.run_ms >= 0 && !r.closed) due = std::min<uint64_t>(due, static_cast<uint64_t>(r.run_ms));
  if (due == UINT64_MAX) return vclock::kNever;
  return std::max<uint64_t>(now, vclock::origin_ns() + due * 1000000ull);
}

// Whether environment_tick has anything to look at (lock held): the run
// not yet started, script lines or screenshots ahead, a bounded run open.
bool environment_pending() {
  const Run& r = run();
  return !r.started || r.seg < r.segments.size() || r.next_shot < r.shots_at.size() ||
         (r.run_ms >= 0 && !r.closed);
}

void environment_tick(std::vector<host::InputEvent>* out) {
  start_environment_run();
  Run& r = run();
  const uint64_t now_ms = process_ms();
  for (const Step& s : due_steps(now_ms)) {
    switch (s.op) {
      case Step::Op::Event: out->push_back(s.event); break;
      case Step::Op::Screenshot: host::save_screenshot(s.text); break;
      case Step::Op::Close: close_all(); break;
      default: break;
    }
  }
  while (r.next_shot < r.shots_at.size() && r.shots_at[r.next_shot] <= now_ms) {
    host::save_screenshot(numbered(r.screenshot, r.shots_at[r.next_shot]));
    ++r.next_shot;
  }
  if (r.run_ms >= 0 && !r.closed && now_ms >= static_cast<uint64_t>(r.run_ms)) {
    r.closed = true;
    g_closed_ms = static_cast<int64_t>(now_ms);
    close_all();
  }
}

}  // namespace compat::user

void compat::host::reload_environment() {
  std::lock_guard g(user::lock());
  user::run() = user::Run{};
  user::g_closed_ms = -1;
  user::take_own_script();
  user::read_settings();
  user::start();
}

int compat::host::check_input_script(const std::string& text, std::string* error) {
  std::vector<user::Segment> segments;
  user::ScriptError err{};
  if (!user::parse_script(text, &segments, &err)) {
    if (error) *error = "line " + std::to_string(err.line) + ": " + err.what;
    return -1;
  }
  int n = 0;
  for (const user::Segment& s : segments) n += static_cast<int>(s.steps.size()) + (s.has_wait ? 1 : 0);
  return n;
}
