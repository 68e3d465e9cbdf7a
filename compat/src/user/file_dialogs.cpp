// The common open and save dialogs (compat/commdlg.h): a dialog of the
// layer's own, run like any modal dialog, over the file layer's names.
//
// Folders are kept in the program's form: a drive path ("D:\saves") with
// backslashes, a host path ("/home/...") with slashes; names typed in the
// field may use either separator.  Names beginning with '.' (the host's
// hidden files) are not listed.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "compat/commdlg.h"
#include "compat/paths.h"
#include "compat/winbase.h"
#include "user/dialogs.h"
#include "user/trap.h"

namespace {

constexpr int kFolder = 1088;  // the folder shown
constexpr int kHelp = 1038;
constexpr int kList = 1120;
constexpr int kTypes = 1136;
constexpr int kName = 1152;
constexpr UINT kLbGetCurSel = 0x0188;
constexpr WORD kLbnSelChange = 1, kLbnDblClk = 2, kCbnSelChange = 1;

constexpr DWORD kFlags = OFN_SHOWHELP | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_CREATEPROMPT;

// Set only by run and choose and read by CommDlgExtendedError; it is per thread and reset to zero
// at the start of each run, so it describes the last dialog run on this thread.
thread_local DWORD g_error = 0;  // CommDlgExtendedError

struct Entry {
  std::string name;
  bool folder = false;
};

// State of one dialog run, made on the stack by run and handed to file_dialog_proc through
// WM_INITDIALOG's lParam, then kept in the window's GWLP_USERDATA. entries is parallel to the list
// box lines: entry i is line i, since the list box has no sort style and fill_list adds them in
// order.
struct FileDialog {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  std::string title;
  std::string folder;
  std::vector<std::pair<std::string, std::string>> types;  // description, patterns
  // Set by ok when the name field holds '*' or '?', and cleared when another type is picked in the
  // combo box; while it is set it overrides the type's patterns.
  std::string typed_pattern;  // a pattern typed in the field, while it holds
  std::vector<Entry> entries;
};

// Used as the key of the case-insensitive sort in fill_list.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }
bool has_drive(const std::string& p) { return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':'; }
bool is_absolute(const std::string& p) { return (!p.empty() && is_sep(p[0])) || has_drive(p); }
// Drive paths are written with backslashes, host paths with slashes.
char sep_of(const std::string& p) { return has_drive(p) || (!p.empty() && p[0] == '\\') ? '\\' : '/'; }

// The path with "." and ".." taken out and one kind of separator; a root
// ("/", "D:\") keeps its separator, any other folder has none at its end.
std::string normalise(const std::string& path) {
  // For example "D:/a/./b/../c/" gives sep '\', root "D:\", parts "a" and "c", and so "D:\a\c". A
  // ".." at the root is dropped, and an empty path gives ".".
  const char sep = sep_of(path);
  std::string root;
  size_t at = 0;
  if (has_drive(path)) {
    root = path.substr(0, 2) + sep;
    at = 2;
  } else if (!path.empty() && is_sep(path[0])) {
    root = std::string(1, sep);
  }
  std::vector<std::string> parts;
  std::string part;
  // The loop runs one step past the end so that the last part is also closed.
  for (size_t i = at; i <= path.size(); ++i) {
    if (i == path.size() || is_sep(path[i])) {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += path[i];
    }
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(1, sep) : std::string()) + parts[i];
  return out.empty() ? "." : out;
}

std::string join(const std::string& folder, const std::string& name) {
  // An absolute name wins over the folder; one that starts with a separator but has no drive takes
  // the folder's drive. For example, folder "D:\saves" and name "\x.txt" give "D:\x.txt".
  if (is_absolute(name)) return normalise(has_drive(name) || !has_drive(folder) ? name : folder.substr(0, 2) + name);
  const char sep = sep_of(folder);
  // For example "/home/u" and "a\b" give "/home/u/a\b", which normalise turns into "/home/u/a/b".
  return normalise(folder + (folder.empty() || is_sep(folder.back()) ? "" : std::string(1, sep)) + name);
}

// "D:" and "D:\" are both roots; for these fill_list adds no ".." line.
bool is_root(const std::string& folder) { return folder == "/" || folder == "\\" || (has_drive(folder) && folder.size() <= 3); }

// Where the name begins in a path.
size_t name_offset(const std::string& path) {
  // For example "C:\a\b.txt" gives 5 and "D:x.txt" gives 2 (just after the drive); a bare name
  // gives 0.
  size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos && has_drive(path)) return 2;
  return cut == std::string::npos ? 0 : cut + 1;
}

DWORD attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
bool is_folder(const std::string& path) {
  DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The filter's pairs; none means every file.
std::vector<std::pair<std::string, std::string>> parse_filter(LPCSTR filter) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* p = filter; p && *p;) {
    std::string description = p;
    p += description.size() + 1;
    std::string patterns = p;
    p += patterns.size() + 1;
    out.emplace_back(description, patterns.empty() ? "*.*" : patterns);
    if (!*(p - 1) && !patterns.size()) break;
  }
  return out;
}

// The patterns are separated by ';'. Leading spaces are dropped and empty items are skipped, so
// "*.sav; *.bak" tries "*.sav" and then "*.bak".
bool matches(const std::string& patterns, const std::string& name) {
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(at, end - at);
    while (!one.empty() && one.front() == ' ') one.erase(0, 1);
    if (!one.empty() && compat::wildcard_match(one.c_str(), name.c_str())) return true;
    at = end + 1;
  }
  return false;
}

std::string current_patterns(const FileDialog& d, HWND dlg) {
  // A typed pattern comes before the combo box. If no type is selected (CB_GETCURSEL gives a
  // negative value) or there are no types, every file is shown.
  if (!d.typed_pattern.empty()) return d.typed_pattern;
  LRESULT type = SendDlgItemMessageA(dlg, kTypes, CB_GETCURSEL, 0, 0);
  if (type >= 0 && type < static_cast<LRESULT>(d.types.size())) return d.types[static_cast<size_t>(type)].second;
  return "*.*";
}

// Lists the folder: ".." (but at a root), its folders, then the files its
// patterns take, each group in alphabetical order.
void fill_list(FileDialog& d, HWND dlg) {
  SetDlgItemTextA(dlg, kFolder, d.folder.c_str());
  const std::string patterns = current_patterns(d, dlg);
  std::vector<Entry> folders, files;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(join(d.folder, "*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      // This skips the "." and ".." that the find returns as well as hidden host names; ".." is
      // added by hand below, and only when not at a root.
      if (name.empty() || name[0] == '.') continue;
      // Folders are listed whatever the patterns are, so the user can always move between them.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back({name, true});
      else if (matches(patterns, name)) files.push_back({name, false});
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  auto by_name = [](const Entry& a, const Entry& b) { return upper(a.name) < upper(b.name); };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  d.entries.clear();
  if (!is_root(d.folder)) d.entries.push_back({"..", true});
  d.entries.insert(d.entries.end(), folders.begin(), folders.end());
  d.entries.insert(d.entries.end(), files.begin(), files.end());
  SendDlgItemMessageA(dlg, kList, LB_RESETCONTENT, 0, 0);
  for (const Entry& e : d.entries) {
    // Folders are shown in brackets, as "[saves]".
    std::string line = e.folder ? "[" + e.name + "]" : e.name;
    SendDlgItemMessageA(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

void open_folder(FileDialog& d, HWND dlg, const std::string& folder) {
  d.folder = folder;
  fill_list(d, dlg);
}

int selected(const FileDialog& d, HWND dlg) {
  LRESULT i = SendDlgItemMessageA(dlg, kList, kLbGetCurSel, 0, 0);
  return i >= 0 && i < static_cast<LRESULT>(d.entries.size()) ? static_cast<int>(i) : -1;
}

int warn(const FileDialog& d, HWND dlg, const std::string& text, UINT type) {
  return MessageBoxA(dlg, text.c_str(), d.title.c_str(), type);
}

// The path chosen: the results in the caller's record; false when the
// dialog stays open (a check failed, or the answer was no).
bool choose(FileDialog& d, HWND dlg, std::string path) {
  // The order of the checks below is: the folder must exist, then the file must exist, then the
  // user is asked whether to create it. Each refusal shows a message and leaves the dialog open.
  OPENFILENAMEA& o = *d.ofn;
  size_t name_at = name_offset(path);
  // The default extension is added only when the name part has no dot at all, so "save" becomes
  // "save.sav" while "save.old" stays as it is.
  if (path.find('.', name_at) == std::string::npos && o.lpstrDefExt && *o.lpstrDefExt)
    path += std::string(".") + o.lpstrDefExt;
  const std::string name = path.substr(name_at);
  // name_at includes the trailing separator, so the folder is given to normalise to strip it
  // before the check.
  std::string folder = name_at ? path.substr(0, name_at) : d.folder;
  if ((o.Flags & OFN_PATHMUSTEXIST) && !is_folder(normalise(folder))) {
    warn(d, dlg, path + "\nChemin introuvable.\nVérifiez le chemin et recommencez.", MB_OK | MB_ICONWARNING);
    return false;
  }
  const DWORD a = attributes(path);
  const bool exists = a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  if ((o.Flags & OFN_FILEMUSTEXIST) && !exists) {
    warn(d, dlg, name + "\nFichier introuvable.\nVérifiez le nom du fichier et recommencez.", MB_OK | MB_ICONWARNING);
    return false;
  }
  if ((o.Flags & OFN_CREATEPROMPT) && !exists &&
      warn(d, dlg, name + "\nCe fichier n'existe pas.\nVoulez-vous le créer ?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  LRESULT type = SendDlgItemMessageA(dlg, kTypes, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL counts from 0, and nFilterIndex counts from 1.
  if (type >= 0) o.nFilterIndex = static_cast<DWORD>(type) + 1;
  // When the buffer is too small, the first two bytes receive the length needed, low byte first
  // and capped at 0xFFFF. The dialog then ends with 0, so run returns FALSE and
  // CommDlgExtendedError gives FNERR_BUFFERTOOSMALL.
  if (path.size() + 1 > o.nMaxFile) {
    if (o.lpstrFile && o.nMaxFile >= 2) {
      const size_t need = std::min<size_t>(path.size() + 1, 0xFFFF);
      o.lpstrFile[0] = static_cast<char>(need & 0xFF);
      o.lpstrFile[1] = static_cast<char>(need >> 8);
    }
    g_error = FNERR_BUFFERTOOSMALL;
    EndDialog(dlg, 0);
    return true;
  }
  std::memcpy(o.lpstrFile, path.c_str(), path.size() + 1);
  if (o.lpstrFileTitle && o.nMaxFileTitle > 0) {
    // The title is cut to fit nMaxFileTitle and is always NUL-terminated.
    const size_t n = std::min<size_t>(name.size(), o.nMaxFileTitle - 1);
    std::memcpy(o.lpstrFileTitle, name.data(), n);
    o.lpstrFileTitle[n] = 0;
  }
  // This is recomputed because the default extension may have lengthened the path. For
  // "D:\saves\a.sav", nFileOffset is 9 and nFileExtension is 11; with no dot in the name,
  // nFileExtension points at the terminating NUL.
  name_at = name_offset(path);
  const size_t dot = path.find_last_of('.');
  o.nFileOffset = static_cast<WORD>(name_at);
  o.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= name_at ? dot + 1 : path.size());
  EndDialog(dlg, 1);
  return true;
}

// OK: a folder opens, a pattern lists its files, a file name is chosen.
void ok(FileDialog& d, HWND dlg) {
  int sel = selected(d, dlg);
  // Pressing Enter while the list has focus on a folder line opens it and ignores the name field.
  if (GetFocus() == GetDlgItem(dlg, kList) && sel >= 0 && d.entries[static_cast<size_t>(sel)].folder) {
    open_folder(d, dlg, join(d.folder, d.entries[static_cast<size_t>(sel)].name));
    return;
  }
  char typed[MAX_PATH] = {};
  GetDlgItemTextA(dlg, kName, typed, sizeof typed);
  std::string text = typed;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (text.empty()) {
    if (sel >= 0 && d.entries[static_cast<size_t>(sel)].folder)
      open_folder(d, dlg, join(d.folder, d.entries[static_cast<size_t>(sel)].name));
    return;
  }
  // A bare drive such as "D:" becomes "D:\" so that join takes it as that drive's root rather than
  // a name.
  if (has_drive(text) && text.size() == 2) text += '\\';
  if (text.find_first_of("*?") != std::string::npos) {
    const size_t at = name_offset(text);
    // A folder in front of the pattern, as in "saves\*.sav", moves the dialog there first; it must
    // exist, otherwise nothing changes.
    if (at) {
      const std::string folder = join(d.folder, text.substr(0, at));
      if (!is_folder(folder)) {
        warn(d, dlg, text + "\nChemin introuvable.\nVérifiez le chemin et recommencez.", MB_OK | MB_ICONWARNING);
        return;
      }
      d.folder = folder;
    }
    d.typed_pattern = text.substr(at);
    fill_list(d, dlg);
    return;
  }
  const std::string path = join(d.folder, text);
  // A typed folder name opens that folder and clears the field, instead of being chosen as a file.
  if (is_folder(path)) {
    SetDlgItemTextA(dlg, kName, "");
    open_folder(d, dlg, path);
    return;
  }
  choose(d, dlg, path);
}

INT_PTR CALLBACK file_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Before WM_INITDIALOG stores the pointer, this reads zero, so d is null; WM_COMMAND checks for
  // that.
  auto* d = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dlg, GWLP_USERDATA));
  switch (msg) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<FileDialog*>(lp);
      SetWindowLongPtrA(dlg, GWLP_USERDATA, lp);
      for (const auto& type : d->types)
        SendDlgItemMessageA(dlg, kTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.first.c_str()));
      if (!d->types.empty()) {
        // An nFilterIndex of 0 or one past the list selects the first type.
        DWORD index = d->ofn->nFilterIndex ? d->ofn->nFilterIndex - 1 : 0;
        if (index >= d->types.size()) index = 0;
        SendDlgItemMessageA(dlg, kTypes, CB_SETCURSEL, index, 0);
      }
      if (d->ofn->lpstrFile && d->ofn->lpstrFile[0]) {
        std::string start = d->ofn->lpstrFile;
        // Only the name part of the starting path is put in the field; the folder shown comes from
        // run.
        SetDlgItemTextA(dlg, kName, start.substr(name_offset(start)).c_str());
      }
      fill_list(*d, dlg);
      SetFocus(GetDlgItem(dlg, kName));
      // FALSE keeps the focus that was just set on the name field.
      return FALSE;
    }
    case WM_COMMAND: {
      if (!d) return FALSE;
      const WORD id = LOWORD(wp), code = HIWORD(wp);
      if (id == IDOK) {
        ok(*d, dlg);
      } else if (id == IDCANCEL) {
        EndDialog(dlg, 0);
      } else if (id == kHelp && code == BN_CLICKED) {
        if (d->ofn->hwndOwner)
          SendMessageA(d->ofn->hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dlg),
                       reinterpret_cast<LPARAM>(d->ofn));
      } else if (id == kList && (code == kLbnSelChange || code == kLbnDblClk)) {
        const int sel = selected(*d, dlg);
        if (sel < 0) return TRUE;
        // The entry is copied because opening a folder rebuilds d->entries, which would leave a
        // reference dangling.
        const Entry e = d->entries[static_cast<size_t>(sel)];
        // A single click on a file copies its name into the field; a double click also opens the
        // folder or chooses the file.
        if (!e.folder) SetDlgItemTextA(dlg, kName, e.name.c_str());
        if (code == kLbnDblClk) {
          if (e.folder) open_folder(*d, dlg, join(d->folder, e.name));
          else choose(*d, dlg, join(d->folder, e.name));
        }
      } else if (id == kTypes && code == kCbnSelChange) {
        d->typed_pattern.clear();
        fill_list(*d, dlg);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

compat::resources::DialogTemplate file_dialog_template(const FileDialog& d) {
  using compat::resources::DialogControl;
  compat::resources::DialogTemplate t;
  t.title = d.title;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 280;
  // The dialog is 16 dialog units taller when there is room for the help button.
  t.cy = (d.ofn->Flags & OFN_SHOWHELP) ? 198 : 182;
  t.font = "MS Sans Serif";
  t.font_size = 8;
  t.controls = {
      {"STATIC", "Dossier :", -1, SS_LEFT, 7, 7, 38, 9},
      {"STATIC", "", kFolder, SS_LEFT, 46, 7, 227, 9},
      {"LISTBOX", "", kList, WS_TABSTOP | WS_BORDER, 7, 19, 266, 118},
      {"STATIC", "Nom du fichier :", -1, SS_LEFT, 7, 145, 58, 9},
      {"EDIT", "", kName, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 66, 143, 152, 12},
      {"STATIC", "Type :", -1, SS_LEFT, 7, 163, 58, 9},
      {"COMBOBOX", "", kTypes, WS_TABSTOP | CBS_DROPDOWNLIST, 66, 161, 152, 60},
      {"BUTTON", d.save ? "Enregistrer" : "Ouvrir", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 224, 142, 50, 14},
      {"BUTTON", "Annuler", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 224, 160, 50, 14},
  };
  if (d.ofn->Flags & OFN_SHOWHELP)
    t.controls.push_back({"BUTTON", "Aide", kHelp, WS_TABSTOP | BS_PUSHBUTTON, 224, 178, 50, 14});
  return t;
}

BOOL run(LPOPENFILENAMEA ofn, bool save) {
  g_error = 0;
  // A missing or empty file buffer fails before any window is made.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    g_error = 0xFFFF;  // CDERR_DIALOGFAILURE
    return FALSE;
  }
  // Flags outside kFlags, hooks, templates and custom filters are reported through unsupported.
  if ((ofn->Flags & ~kFlags) || ofn->lpfnHook || ofn->lpTemplateName || ofn->lpstrCustomFilter)
    compat::user::unsupported("common file dialog flag, hook, template or custom filter");
  FileDialog d;
  d.ofn = ofn;
  d.save = save;
  // The title falls back to "Enregistrer sous" (save as) or "Ouvrir" (open).
  d.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Enregistrer sous" : "Ouvrir");
  d.types = parse_filter(ofn->lpstrFilter);
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
    d.folder = normalise(ofn->lpstrInitialDir);
  } else {
    char cwd[MAX_PATH * 4] = {};
    // With no initial folder, the current directory is used, and "/" if that cannot be read.
    d.folder = GetCurrentDirectoryA(sizeof cwd, cwd) ? normalise(cwd) : "/";
  }
  // d lives on this stack frame, and dialog_box returns only after the dialog is destroyed, so the
  // pointer given to the procedure stays valid for the whole run.
  INT_PTR r = compat::user::dialog_box(file_dialog_template(d), ofn->hwndOwner, file_dialog_proc,
                                       reinterpret_cast<LPARAM>(&d));
  if (r < 0) g_error = 0xFFFF;
  // Only choose ends the dialog with 1. Cancel, closing the window and a buffer that is too small
  // all end it with 0, and a negative result means no dialog could be made.
  return r == 1 ? TRUE : FALSE;
}

}  // namespace

// kind 1 opens a file that must exist, and kind 2 saves one, with an offer to create it. path and
// name share the same size, and both are cleared before the dialog runs.
BOOL compat::browse_for_file(HWND owner, LPCSTR title, LPCSTR default_ext, LPCSTR filter, int kind, char* path,
                             char* name, DWORD size) {
  if ((kind != 1 && kind != 2) || !path || !name || size == 0) return FALSE;
  path[0] = name[0] = 0;
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.hwndOwner = owner;
  // The owner's instance handle is copied into the record; with no owner it is null.
  o.hInstance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
  o.lpstrFilter = filter;
  o.nFilterIndex = 1;
  o.lpstrFile = path;
  o.nMaxFile = size;
  o.lpstrFileTitle = name;
  o.nMaxFileTitle = size;
  o.lpstrTitle = title;
  o.lpstrDefExt = default_ext;
  o.Flags = (kind == 1 ? OFN_FILEMUSTEXIST : OFN_CREATEPROMPT) | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
  return kind == 1 ? GetOpenFileNameA(&o) : GetSaveFileNameA(&o);
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return run(ofn, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return run(ofn, true); }
DWORD CommDlgExtendedError() { return g_error; }
