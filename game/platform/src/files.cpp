// The game's file helpers: location codes, whole-file loads and saves,
// reads and writes on open handles, line readers and the error box.
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "compat/win32.h"

const char* _pLastError = nullptr;
const char* _pLastFile = nullptr;
char _txtBufLine[5000];
int32_t _NumLine = 0;
char _txtBufName[1024];
char _txtExtCD[257];
char _txtExtDUR[512];
int32_t _NiveauInstall = 1;

namespace {

constexpr const char kCaption[] = "Kalvenor: ERREUR!";
constexpr const char kNotFound[] = "%s est introuvable!";
constexpr const char kReadProblem[] = "%s a un problème de lecture!";
constexpr const char kCannotCreate[] = "Impossible de créer %s";
constexpr const char kWriteProblem[] = "Problème d'écriture dans %s";

// The name an error shows: a copy, so that the next GetExtNameFile (which
// rewrites `_txtBufName`) does not change it.  A longer name is cut.
char g_lastFile[1024];
// "Erreur dans %s à la ligne <n>": the line number goes in before the
// message is stored, since the error box fills in one name only.
char g_lineError[64];

void SetLastFile(const char* name) {
  if (name != g_lastFile) std::snprintf(g_lastFile, sizeof g_lastFile, "%s", name ? name : "");
  _pLastFile = g_lastFile;
}

void StoreError(const char* format, const char* name) {
  SetLastFile(name);
  _pLastError = format;
}

void ShowLineError() {
  std::snprintf(g_lineError, sizeof g_lineError, "Erreur dans %%s à la ligne %d", _NumLine);
  MessageError(g_lineError);
}

std::string_view Bounded(const char* text, size_t size) { return {text, strnlen(text, size)}; }

// Expands "%s" (with arg) and "%%" of format; any other '%' is copied as it
// stands, so a stored text can never read an argument that is not there.
void Expand(char* out, size_t size, const char* format, const char* arg) {
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < size) out[n++] = c;
  };
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      for (const char* a = arg; *a; ++a) put(*a);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else {
      put(*p);
    }
  }
  if (size) out[n] = 0;
}

// Reads count bytes, looping over partial reads; false when a read fails.
bool ReadAll(HANDLE h, void* buffer, uint32_t count, uint32_t* got) {
  *got = 0;
  auto* p = static_cast<char*>(buffer);
  while (*got < count) {
    DWORD n = 0;
    if (!ReadFile(h, p + *got, count - *got, &n, nullptr)) return false;
    if (n == 0) break;
    *got += n;
  }
  return true;
}

enum class LineRead { kLine, kEndOfFile, kFailed };

// One line, CR LF ended, into line[0..size-1].  kEndOfFile when the file
// had no byte left at all; kFailed when a read fails or the line does not
// fit the buffer (the rest of it is not read: a file without line ends is
// refused after `size` bytes, not read to its end).
LineRead ReadLine(HANDLE h, char* line, uint32_t size) {
  ++_NumLine;
  uint32_t n = 0;
  bool any = false;
  for (;;) {
    char c;
    DWORD got = 0;
    if (!ReadFile(h, &c, 1, &got, nullptr)) return LineRead::kFailed;
    if (got == 0) break;
    any = true;
    if (c == '\r') {
      if (!ReadFile(h, &c, 1, &got, nullptr)) return LineRead::kFailed;  // the LF, whatever it is
      break;
    }
    if (n + 1 >= size) return LineRead::kFailed;
    line[n++] = c;
  }
  if (size) line[n] = 0;
  return any ? LineRead::kLine : LineRead::kEndOfFile;
}

// An opened file, its reads and writes buffered; null when it did not open.
HANDLE Opened(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  compat::SetFileBuffered(h);
  return h;
}

}  // namespace

char* GetExtNameFile(const char* name) {
  char built[sizeof _txtBufName];
  built[0] = 0;
  size_t len = name ? std::strlen(name) : 0;
  const char* root = nullptr;
  size_t rootSize = 0, skip = 0;
  if (len >= 1 && name[0] == 'C') {
    root = _txtExtCD, rootSize = sizeof _txtExtCD, skip = 1;
  } else if (len >= 2 && name[1] == '2') {
    if (_NiveauInstall == 2) root = _txtExtDUR, rootSize = sizeof _txtExtDUR;
    else root = _txtExtCD, rootSize = sizeof _txtExtCD;
    skip = 2;
  } else if (len >= 2) {
    root = _txtExtDUR, rootSize = sizeof _txtExtDUR, skip = 2;
  }
  if (root) {
    std::string_view r = Bounded(root, rootSize);
    std::string_view rest(name + skip, len - skip);
    if (r.size() + rest.size() < sizeof built) {
      std::memcpy(built, r.data(), r.size());
      std::memcpy(built + r.size(), rest.data(), rest.size());
      built[r.size() + rest.size()] = 0;
    }
  }
  std::memcpy(_txtBufName, built, std::strlen(built) + 1);
  return _txtBufName;
}

namespace {

// Opens a coded name for LoadFile/LoadFileMem, as a file of at most `max`
// bytes, and gives its size; stores the error and returns null on failure.
HANDLE OpenCoded(const char* name, uint32_t max, uint32_t* size) {
  const char* path = GetExtNameFile(name);
  if (!*path) {
    StoreError(kNotFound, name ? name : "");
    return nullptr;
  }
  HANDLE h = compat::OpenFileBounded(path, max);
  if (h == INVALID_HANDLE_VALUE) {
    StoreError(OpenErrorFormat(path, GetLastError()), path);
    return nullptr;
  }
  DWORD high = 0;
  DWORD low = GetFileSize(h, &high);
  if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0) {
    StoreError(kReadProblem, path);
    CloseHandle(h);
    return nullptr;
  }
  *size = low;
  return h;
}

}  // namespace

int32_t LoadFile(const char* name, void* buffer, uint32_t size, uint32_t* loaded) {
  if (loaded) *loaded = 0;
  uint32_t len = 0;
  HANDLE h = OpenCoded(name, size, &len);
  if (!h) return 0;
  uint32_t got = 0;
  if (!ReadAll(h, buffer, len, &got) || got != len) {
    StoreError(kReadProblem, _txtBufName);
    CloseHandle(h);
    return 0;
  }
  CloseHandle(h);
  if (loaded) *loaded = len;
  return 1;
}

void* LoadFileMem(const char* name, uint32_t* size, uint32_t max) {
  if (size) *size = 0;
  uint32_t len = 0;
  HANDLE h = OpenCoded(name, max, &len);
  if (!h) return nullptr;
  void* block = GetMemoire(len);
  if (!block) {
    CloseHandle(h);
    return nullptr;
  }
  uint32_t got = 0;
  if (!ReadAll(h, block, len, &got) || got != len) {
    StoreError(kReadProblem, _txtBufName);
    CloseHandle(h);
    FreeMemoire(block);
    return nullptr;
  }
  CloseHandle(h);
  if (size) *size = len;
  return block;
}

int32_t SaveFile(const char* path, const void* bytes, uint32_t count) {
  SetLastFile(path);
  HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    MessageError(kCannotCreate);
    return 0;
  }
  DWORD written = 0;
  if (!WriteFile(h, bytes, count, &written, nullptr) || written != count) {
    MessageError(kWriteProblem);
    CloseHandle(h);
    return 0;
  }
  CloseHandle(h);
  return 1;
}

HANDLE OpenFileErr(const char* path, uint64_t max) {
  SetLastFile(path);
  HANDLE h = Opened(compat::OpenFileBounded(path, max));
  if (!h) MessageError(OpenErrorFormat(path, GetLastError()));
  return h;
}

HANDLE CreateFileErr(const char* path) {
  SetLastFile(path);
  HANDLE h = Opened(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) MessageError(kCannotCreate);
  return h;
}

HANDLE OpenFileUpdate(const char* path) {
  SetLastFile(path);
  HANDLE h = Opened(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) {
    MessageError(kCannotCreate);
    return nullptr;
  }
  SetFilePointer(h, 0, nullptr, FILE_END);
  return h;
}

int32_t ReadInFile(HANDLE h, void* buffer, uint32_t count) {
  uint32_t got = 0;
  if (!ReadAll(h, buffer, count, &got)) {
    MessageError(kReadProblem);
    CloseHandle(h);
    return 0;
  }
  return 1;
}

int32_t LoadInFile(HANDLE h, void* buffer, uint32_t count) {
  uint32_t got = 0;
  if (!ReadAll(h, buffer, count, &got) || got != count) {
    ShowLineError();
    CloseHandle(h);
    return 0;
  }
  return 1;
}

int32_t SaveInFile(HANDLE h, const void* buffer, uint32_t count) {
  DWORD written = 0;
  if (!WriteFile(h, buffer, count, &written, nullptr) || written != count) {
    MessageError(kWriteProblem);
    CloseHandle(h);
    return 0;
  }
  return 1;
}

int32_t LoadLineInFile(HANDLE h, char* line, uint32_t size, uint32_t maxSkipped) {
  for (uint32_t skipped = 0;; ++skipped) {
    LineRead r = ReadLine(h, line, size);
    if (r == LineRead::kLine && line[0] != 0 && line[0] != ';') return 1;
    if (r != LineRead::kLine || skipped == maxSkipped) {
      ShowLineError();
      CloseHandle(h);
      return 0;
    }
  }
}

int32_t LoadLineInFile2(HANDLE h, char* line, uint32_t size) {
  LineRead r = ReadLine(h, line, size);
  if (r == LineRead::kFailed) {
    CloseHandle(h);
    return 0;
  }
  return r == LineRead::kLine && line[0] != 0 ? 1 : 0;
}

void MessageError(const char* text) {
  _pLastError = text;
  PrintLastError();
}

void MessageErrorFile(const char* format, const char* path) {
  SetLastFile(path);
  MessageError(format);
}

const char* SystemErrorText(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL: return "le disque est plein";
    case ERROR_WRITE_PROTECT: return "le disque est protégé en écriture";
    case ERROR_ACCESS_DENIED: return "l'accès à ce dossier est refusé";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "le dossier est introuvable";
    case ERROR_TOO_MANY_OPEN_FILES: return "trop de fichiers sont ouverts";
    case ERROR_NOT_ENOUGH_MEMORY: return "il n'y a pas assez de mémoire";
    case ERROR_BAD_FILE_TYPE: return "ce n'est pas un fichier ordinaire";
    case ERROR_CANT_RESOLVE_FILENAME: return "ses liens forment une boucle";
    default: return "le disque a refusé l'écriture";
  }
}

const char* OpenErrorFormat(const char* path, DWORD code) {
  // A folder under the file's name: no such file.
  if (code == ERROR_ACCESS_DENIED && path) {
    const DWORD a = GetFileAttributesA(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return kNotFound;
  }
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return kNotFound;
    case ERROR_ACCESS_DENIED: return "%s a un problème de lecture!\n(l'accès à ce fichier ou à son dossier est refusé)";
    case ERROR_BAD_FILE_TYPE: return "%s a un problème de lecture!\n(ce n'est pas un fichier ordinaire)";
    case ERROR_CANT_RESOLVE_FILENAME: return "%s a un problème de lecture!\n(ses liens forment une boucle)";
    case ERROR_FILE_TOO_LARGE: return "%s a un problème de lecture!\n(il est plus grand qu'un tel fichier ne peut l'être)";
    case ERROR_TOO_MANY_OPEN_FILES: return "%s a un problème de lecture!\n(trop de fichiers sont ouverts)";
    default: return kReadProblem;
  }
}

std::string OneStylePath(const char* path) {
  std::string p = path ? path : "";
  const bool drive = p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
  if (drive || p.find('/') == std::string::npos) {
    for (char& c : p)
      if (c == '/') c = '\\';
  } else {
    for (char& c : p)
      if (c == '\\') c = '/';
  }
  return p;
}

std::string DriveFolderLine(const char* path) {
  if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return {};
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  const auto folder = compat::drive_folder(letter);
  return folder ? std::string("\n(") + letter + ": est le dossier " + compat::host_to_cp1252(*folder) + ")"
                : std::string("\n(le lecteur ") + letter + ": n'est relié à aucun dossier)";
}

void PrintLastError() {
  if (!_pLastError) return;
  MessageBeep(MB_ICONEXCLAMATION);
  // Built aside first: the message or the name may live in _txtBufLine.
  char text[sizeof _txtBufLine];
  if (_pLastFile) Expand(text, sizeof text, _pLastError, OneStylePath(_pLastFile).c_str());
  else std::snprintf(text, sizeof text, "%s", _pLastError);
  if (_pLastFile) {
    const size_t n = std::strlen(text);
    std::snprintf(text + n, sizeof text - n, "%s", DriveFolderLine(_pLastFile).c_str());
  }
  std::memcpy(_txtBufLine, text, std::strlen(text) + 1);
  _pLastError = nullptr;
  MessageBoxA(nullptr, _txtBufLine, kCaption, MB_SYSTEMMODAL | MB_ICONWARNING | MB_OK);
}
