// Runs driven by the environment (any program, any host; see README.md):
//   COMPAT_RUN_MS        after this many ms, WM_CLOSE to every top-level
//                        window; COMPAT_RUN_GRACE_MS later (default 2000)
//                        the process ends (exit code 0) if still alive.
//   COMPAT_INPUT         a script of timed input events (below); a list
//                        "a.txt;b.txt;c.txt" drives a chain of programs:
//                        this one plays the first, the programs it starts
//                        (and theirs) the next ones, one per generation
//                        ("a.txt;;c.txt": the second generation has none).
//   COMPAT_SCREENSHOT    image written at exit (.png, else .bmp);
//   COMPAT_SCREENSHOT_AT comma-separated times in ms: the same image is
//                        also written then, as NAME-<ms>.EXT.
// Script lines: "<ms> <command> <arguments>", '#' starts a comment; times
// count from the start of the process, in the platform clock:
//   move X Y | down X Y [left|right|middle] | up X Y [button]
//   click X Y [button]   (down, and up 50 ms later)
//   wheel DELTA          (120 per notch)
//   keydown KEY | keyup KEY | key KEY (down, and up 50 ms later)
//   text CHARACTERS      (UTF-8 in the file, typed as characters)
//   screenshot PATH | close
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
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "user/wm.h"

namespace compat::user {
namespace {

struct Step {
  uint64_t ms = 0;
  enum class Op { Event, Screenshot, Close } op = Op::Event;
  host::InputEvent event;
  std::string path;
};

struct Run {
  bool started = false;
  std::vector<Step> steps;  // sorted by time
  size_t next = 0;
  int64_t run_ms = -1;
  bool closed = false;
  std::string screenshot;
  std::vector<uint64_t> shots_at;
  size_t next_shot = 0;
};

Run& run() {
  static Run r;
  return r;
}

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

// Parses a script; false with the first fault in *err.
bool parse_script(const std::string& text, std::vector<Step>* steps, ScriptError* err) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  using K = host::InputEvent::Kind;
  auto fail = [&](const std::string& what) {
    *err = {n, what};
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ss(line);
    std::string time_s, cmd;
    if (!(ss >> time_s)) continue;
    char* end = nullptr;
    errno = 0;
    long long ms = std::strtoll(time_s.c_str(), &end, 10);
    if (!end || *end || ms < 0 || errno == ERANGE || ms > (1ll << 40)) return fail("bad time \"" + time_s + "\"");
    if (!(ss >> cmd)) return fail("no command");
    Step s;
    s.ms = static_cast<uint64_t>(ms);
    auto xy = [&](host::InputEvent& e) { return static_cast<bool>(ss >> e.x >> e.y); };
    if (cmd == "move") {
      s.event.kind = K::MouseMove;
      if (!xy(s.event)) return fail(cmd + " needs X Y");
      steps->push_back(s);
    } else if (cmd == "down" || cmd == "up" || cmd == "click") {
      if (!xy(s.event)) return fail(cmd + " needs X Y");
      std::string b;
      ss >> b;
      s.event.button = button_of(b);
      if (s.event.button < 0) return fail("unknown button \"" + b + "\"");
      s.event.kind = cmd == "up" ? K::MouseUp : K::MouseDown;
      steps->push_back(s);
      if (cmd == "click") {
        s.ms += 50;
        s.event.kind = K::MouseUp;
        steps->push_back(s);
      }
    } else if (cmd == "wheel") {
      s.event.kind = K::Wheel;
      if (!(ss >> s.event.delta)) return fail("wheel needs a delta");
      steps->push_back(s);
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      std::string k;
      ss >> k;
      s.event.vkey = key_code(k);
      if (s.event.vkey < 0) return fail("unknown key \"" + k + "\"");
      s.event.kind = cmd == "keyup" ? K::KeyUp : K::KeyDown;
      steps->push_back(s);
      if (cmd == "key") {
        s.ms += 50;
        s.event.kind = K::KeyUp;
        steps->push_back(s);
      }
    } else if (cmd == "text") {
      std::string rest;
      std::getline(ss, rest);
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      s.event.kind = K::Text;
      s.event.text = utf8_to_cp1252(rest);
      steps->push_back(s);
    } else if (cmd == "screenshot") {
      s.op = Step::Op::Screenshot;
      if (!(ss >> s.path)) return fail("screenshot needs a path");
      steps->push_back(s);
    } else if (cmd == "close") {
      s.op = Step::Op::Close;
      steps->push_back(s);
    } else {
      return fail("unknown command \"" + cmd + "\"");
    }
  }
  std::stable_sort(steps->begin(), steps->end(), [](const Step& a, const Step& b) { return a.ms < b.ms; });
  return true;
}

void load_script(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "compat: COMPAT_INPUT: cannot read %s\n", file.c_str());
    std::exit(2);
  }
  std::stringstream all;
  all << in.rdbuf();
  ScriptError err{};
  if (!parse_script(all.str(), &run().steps, &err)) {
    std::fprintf(stderr, "compat: COMPAT_INPUT %s line %d: %s\n", file.c_str(), err.line, err.what.c_str());
    std::exit(2);
  }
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

void at_exit_screenshot() {
  const std::string& p = run().screenshot;
  if (!p.empty()) host::save_screenshot(p);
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

void start_watchdog(int64_t total_ms) {
  std::thread([total_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(total_ms));
    std::fprintf(stderr, "compat: COMPAT_RUN_MS is over and the program is still running; ending it\n");
    if (const char* shot = std::getenv("COMPAT_SCREENSHOT"); shot && *shot) host::save_screenshot(shot);
    end_children();
    std::fflush(nullptr);
    _exit(0);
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

// Started when the library loads, counted from there.
__attribute__((constructor)) void watch_from_load() {
  take_own_script();
  const char* s = std::getenv("COMPAT_RUN_MS");
  if (!s || !*s) return;
  int64_t grace = 2000;
  if (const char* g = std::getenv("COMPAT_RUN_GRACE_MS")) grace = std::max(0ll, std::atoll(g));
  g_watchdog = true;
  start_watchdog(std::max(0ll, std::atoll(s)) + grace);
}

void start() {
  Run& r = run();
  r.started = true;
  if (!own_script().empty()) load_script(own_script());
  if (const char* s = std::getenv("COMPAT_SCREENSHOT"); s && *s) {
    r.screenshot = s;
    desktop::framebuffer();  // the desktop outlives the exit handler
    static bool registered = false;
    if (!registered) std::atexit(at_exit_screenshot);
    registered = true;
    if (const char* at = std::getenv("COMPAT_SCREENSHOT_AT")) {
      std::stringstream ss(at);
      std::string item;
      while (std::getline(ss, item, ',')) {
        if (!item.empty()) r.shots_at.push_back(std::strtoull(item.c_str(), nullptr, 10));
      }
      std::sort(r.shots_at.begin(), r.shots_at.end());
    }
  }
  if (const char* s = std::getenv("COMPAT_RUN_MS"); s && *s) {
    r.run_ms = std::max(0ll, std::atoll(s));
    int64_t grace = 2000;
    if (const char* g = std::getenv("COMPAT_RUN_GRACE_MS")) grace = std::max(0ll, std::atoll(g));
    if (!g_watchdog.exchange(true)) start_watchdog(r.run_ms + grace);
  }
}

}  // namespace

void start_environment_run() {
  std::lock_guard g(lock());
  if (!run().started) start();
}

void environment_tick(std::vector<host::InputEvent>* out) {
  start_environment_run();
  Run& r = run();
  uint64_t now_ms = clock_ns() / 1000000ull;
  std::vector<Step> due;
  {
    std::lock_guard g(lock());
    while (r.next < r.steps.size() && r.steps[r.next].ms <= now_ms) due.push_back(r.steps[r.next++]);
  }
  for (const Step& s : due) {
    switch (s.op) {
      case Step::Op::Event: out->push_back(s.event); break;
      case Step::Op::Screenshot: host::save_screenshot(s.path); break;
      case Step::Op::Close: close_all(); break;
    }
  }
  while (r.next_shot < r.shots_at.size() && r.shots_at[r.next_shot] <= now_ms) {
    host::save_screenshot(numbered(r.screenshot, r.shots_at[r.next_shot]));
    ++r.next_shot;
  }
  if (r.run_ms >= 0 && !r.closed && now_ms >= static_cast<uint64_t>(r.run_ms)) {
    r.closed = true;
    close_all();
  }
}

}  // namespace compat::user

void compat::host::reload_environment() {
  std::lock_guard g(user::lock());
  user::run() = user::Run{};
  user::take_own_script();
  user::start();
}

int compat::host::check_input_script(const std::string& text, std::string* error) {
  std::vector<user::Step> steps;
  user::ScriptError err{};
  if (!user::parse_script(text, &steps, &err)) {
    if (error) *error = "line " + std::to_string(err.line) + ": " + err.what;
    return -1;
  }
  return static_cast<int>(steps.size());
}
