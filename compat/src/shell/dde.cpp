// DDE client to the Program Manager, whose groups and items become desktop
// entries (see compat/ddeml.h).
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/ddeml.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/winbase.h"
#include "kernel/process.h"
#include "kernel/waitable.h"

namespace {

struct Str {
  std::string text;
};
struct Data {
  std::string bytes;
};
struct Conv {
  DWORD instance;
};

std::mutex g_mu;
DWORD g_next_instance = 1;
std::map<DWORD, UINT> g_instances;  // instance -> last error
std::string g_current_group;        // the Program Manager's current group

// A folder or file name: no separators, no leading dot.
std::string safe_name(const std::string& cp1252) {
  std::string s = compat::cp1252_to_utf8(cp1252);
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') c = '_';
  while (!s.empty() && (s[0] == '.' || s[0] == ' ')) s.erase(0, 1);
  return s.empty() ? "_" : s;
}

std::string applications() { return compat::data_home() + "/applications"; }

// The group's folder and its missing parents (a fresh account has no
// ~/.local yet).
bool make_group_folder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

// A string value of a desktop entry: backslash, newline, tab and return
// escaped, so that a value stays on its own line.
std::string desktop_string(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// A command line as a program and its arguments.  A program whose path
// holds blanks may stand unquoted: the shortest run of leading words that
// names an existing program is the program, as the system reads such a
// line; else the first word.
struct Command {
  std::string program;  // host path when found, else the first word as written
  bool found = false;
  std::vector<std::string> args;
};

Command parse_command(const std::string& line) {
  Command c;
  std::string name;  // the line up to here, quotes dropped
  bool quoted = false;
  for (size_t i = 0; i <= line.size(); ++i) {
    const char ch = i < line.size() ? line[i] : ' ';
    if (ch == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted || (ch != ' ' && ch != '\t')) {
      name += ch;
      continue;
    }
    if (name.find_first_not_of(" \t") == std::string::npos) continue;
    if (auto p = compat::kernel::find_program(name.substr(name.find_first_not_of(" \t")))) {
      c.program = *p;
      c.found = true;
      c.args = compat::kernel::split_command_line(i < line.size() ? line.substr(i) : "");
      return c;
    }
    name += ch;
  }
  const auto words = compat::kernel::split_command_line(line);
  if (words.empty()) return c;
  c.program = compat::cp1252_to_utf8(words[0]);
  c.args.assign(words.begin() + 1, words.end());
  return c;
}

bool has_control(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A desktop entry's Exec line: each argument quoted when it holds a
// reserved character ('"', '`', '$' and '\\' escaped inside the quotes),
// '%' doubled, then escaped as a string value.  An argument with a control
// character cannot be written: nullopt.
std::optional<std::string> exec_line(const Command& command) {
  std::vector<std::string> args = {command.program};
  for (const auto& a : command.args) args.push_back(compat::cp1252_to_utf8(a));
  std::string out;
  for (const std::string& a : args) {
    if (has_control(a)) return std::nullopt;
    bool quote = a.empty() || a.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string q = quote ? "\"" : "";
    for (char c : a) {
      if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) q += '\\';
      if (c == '%') q += '%';
      q += c;
    }
    if (quote) q += '"';
    if (!out.empty()) out += ' ';
    out += q;
  }
  return desktop_string(out);
}

// The entry's icon: the item's icon file when the command gives one (the
// third argument), else the program's own: a PNG beside it with its name
// ("kv" or "kv.exe" -> "kv.png").  None when that file is not there, unless
// the program is not there either: its icon may come with it.
std::optional<std::string> icon_of(const Command& command, const std::vector<std::string>& args) {
  std::optional<std::string> path;
  std::error_code ec;
  if (args.size() > 2 && !args[2].empty()) {
    if (auto r = compat::resolve_path(args[2].c_str()); r && r->exists) path = r->path;
  } else {
    std::filesystem::path png;
    if (command.found) {
      png = command.program;
    } else if (auto r = compat::resolve_path(compat::host_to_cp1252(command.program).c_str()); r && !r->exists) {
      png = r->path;
    } else {
      return std::nullopt;
    }
    png.replace_extension(".png");
    if (!command.found || std::filesystem::is_regular_file(png, ec)) path = png.string();
  }
  if (!path || has_control(*path)) return std::nullopt;
  return path;
}

// The class of the program's windows: its file name (without ".exe", as
// the program found for it is named).
std::string window_class(const Command& command) {
  std::string name = std::filesystem::path(command.program).filename().string();
  if (name.size() > 4 && compat::cp1252_iequal(name.substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
  return name;
}

// The entry's working folder: the program's own.
std::optional<std::string> folder_of(const Command& command) {
  if (!command.found) return std::nullopt;
  std::string dir = std::filesystem::path(command.program).parent_path().string();
  if (dir.empty() || has_control(dir)) return std::nullopt;
  return dir;
}

// Splits "Name(a,b)" into its name and arguments.
bool parse_call(const std::string& cmd, std::string* name, std::vector<std::string>* args) {
  auto open = cmd.find('(');
  auto close = cmd.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  *name = cmd.substr(0, open);
  std::string inner = cmd.substr(open + 1, close - open - 1);
  args->clear();
  std::string cur;
  bool quoted = false;
  for (char c : inner) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted) {
      args->push_back(cur);
      cur.clear();
    } else
      cur += c;
  }
  args->push_back(cur);
  return true;
}

bool execute(const std::string& text) {
  // One or more "[Command(args)]" in a row.
  size_t at = 0;
  bool ok = true;
  while ((at = text.find('[', at)) != std::string::npos) {
    // The command ends at the first ']' outside double quotes.
    size_t end = at + 1;
    for (bool quoted = false; end < text.size() && (quoted || text[end] != ']'); ++end)
      if (text[end] == '"') quoted = !quoted;
    if (end >= text.size()) return false;
    std::string name;
    std::vector<std::string> args;
    if (!parse_call(text.substr(at + 1, end - at - 1), &name, &args)) return false;
    at = end + 1;
    std::lock_guard l(g_mu);
    if (compat::cp1252_iequal(name, "CreateGroup") || compat::cp1252_iequal(name, "ShowGroup")) {
      g_current_group = args[0];
      std::string dir = applications() + "/" + safe_name(args[0]);
      if (compat::cp1252_iequal(name, "CreateGroup"))
        ok = make_group_folder(dir) && ok;
      else
        ok = ok && ::access(dir.c_str(), F_OK) == 0;
    } else if (compat::cp1252_iequal(name, "AddItem")) {
      if (g_current_group.empty()) return false;
      std::string item = args.size() > 1 && !args[1].empty() ? args[1] : args[0];
      std::string dir = applications() + "/" + safe_name(g_current_group);
      if (!make_group_folder(dir)) return false;
      const Command command = parse_command(args[0]);
      const auto exec = exec_line(command);
      if (!exec) return false;
      std::string body = "[Desktop Entry]\nType=Application\nName=" + desktop_string(compat::cp1252_to_utf8(item)) +
                         "\nExec=" + *exec + "\n";
      if (const auto folder = folder_of(command)) body += "Path=" + desktop_string(*folder) + "\n";
      if (const auto icon = icon_of(command, args)) body += "Icon=" + desktop_string(*icon) + "\n";
      // The window's class is the program's file name (the sdl2 host's
      // windows take it): the desktop groups the window with its entry.
      if (const std::string cls = window_class(command); !cls.empty() && !has_control(cls))
        body += "StartupWMClass=" + desktop_string(cls) + "\n";
      body += "Categories=Game;\n";
      // Mend: written by the layer's one writer (a plain open of "NAME.tmp"
      // waited for good on a FIFO there, and wrote through a link there
      // into the file it names).
      ok = compat::replace_host_file(dir + "/" + safe_name(item) + ".desktop", body) && ok;
    } else {
      compat::kernel::unsupported("Program Manager command");
    }
  }
  return ok;
}

}  // namespace

std::string compat::desktop_entry_path(const std::string& group, const std::string& item) {
  return applications() + "/" + safe_name(group) + "/" + safe_name(item) + ".desktop";
}

UINT DdeInitializeA(LPDWORD instance, PFNCALLBACK, DWORD flags, DWORD) {
  if (!instance) return DMLERR_INVALIDPARAMETER;
  if (!(flags & APPCMD_CLIENTONLY)) compat::kernel::unsupported("DdeInitializeA without APPCMD_CLIENTONLY");
  std::lock_guard l(g_mu);
  *instance = g_next_instance++;
  g_instances[*instance] = DMLERR_NO_ERROR;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
  std::lock_guard l(g_mu);
  return g_instances.erase(instance) ? TRUE : FALSE;
}

HSZ DdeCreateStringHandleA(DWORD, LPCSTR text, int) {
  return reinterpret_cast<HSZ>(new Str{text ? text : ""});
}

BOOL DdeFreeStringHandle(DWORD, HSZ hsz) {
  delete reinterpret_cast<Str*>(hsz);
  return TRUE;
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT) {
  auto* s = reinterpret_cast<Str*>(service);
  auto* t = reinterpret_cast<Str*>(topic);
  if (!s || !t || !compat::cp1252_iequal(s->text, "PROGMAN") || !compat::cp1252_iequal(t->text, "PROGMAN")) {
    std::lock_guard l(g_mu);
    g_instances[instance] = DMLERR_NOTPROCESSED;
    return nullptr;
  }
  return reinterpret_cast<HCONV>(new Conv{instance});
}

BOOL DdeDisconnect(HCONV conv) {
  delete reinterpret_cast<Conv*>(conv);
  return TRUE;
}

HDDEDATA DdeCreateDataHandle(DWORD, LPBYTE data, DWORD size, DWORD offset, HSZ, UINT format, UINT flags) {
  if (format != CF_TEXT && format != 0) compat::kernel::unsupported("DdeCreateDataHandle format");
  if (flags) compat::kernel::unsupported("DdeCreateDataHandle flags");
  auto* d = new Data;
  if (data) d->bytes.assign(reinterpret_cast<const char*>(data) + offset, size);
  return reinterpret_cast<HDDEDATA>(d);
}

BOOL DdeFreeDataHandle(HDDEDATA data) {
  delete reinterpret_cast<Data*>(data);
  return TRUE;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD size, HCONV conv, HSZ, UINT, UINT type, DWORD,
                              LPDWORD result) {
  if (type != XTYP_EXECUTE) compat::kernel::unsupported("DdeClientTransaction type");
  if (!conv) return nullptr;
  std::string text;
  if (size == 0xFFFFFFFFu) {
    auto* d = reinterpret_cast<Data*>(data);
    if (d) text = d->bytes;
    delete d;
  } else if (data) {
    text.assign(reinterpret_cast<const char*>(data), size);
  }
  text.resize(std::strlen(text.c_str()));
  bool ok = execute(text);
  if (result) *result = ok ? 1 : 0;
  if (!ok) {
    std::lock_guard l(g_mu);
    g_instances[reinterpret_cast<Conv*>(conv)->instance] = DMLERR_NOTPROCESSED;
  }
  return ok ? reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(1)) : nullptr;
}

UINT DdeGetLastError(DWORD instance) {
  std::lock_guard l(g_mu);
  auto it = g_instances.find(instance);
  return it == g_instances.end() ? DMLERR_DLL_USAGE : it->second;
}
