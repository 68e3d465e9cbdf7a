// CErrors and CFiles, and their flat interface on one global instance.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/debug.h"
#include "platform/files.h"
#include "platform/wrappers.h"

namespace {

// Copies name into out (size bytes), shortened to "..." and the name's end
// when it does not fit.
void ShortName(char* out, size_t size, const char* name) {
  // The name is shortened to fit size bytes, and size must be at least 4. Example: a 10-character
  // name with size 8 keeps "..." and its last 4 characters.
  size_t len = std::strlen(name);
  if (len < size) {
    std::memcpy(out, name, len + 1);
    return;
  }
  size_t keep = size - 4;  // "..." + the end + the zero
  std::memcpy(out, "...", 3);
  std::memcpy(out + 3, name + len - keep, keep + 1);
}

}  // namespace

// ---- CErrors ----------------------------------------------------------------

void CErrors::OutDebug(const char* text, uint32_t number) {
  OutputDebugStringA(text ? text : "");
  char line[16];
  std::snprintf(line, sizeof line, "%u \n", number);
  OutputDebugStringA(line);
}

// OK returns to the caller. Cancel flushes every C stream and ends the process at once with status
// 1, without running exit handlers or destructors.
void CErrors::Error(const char* caption, const char* text) {
  if (MessageBoxA(GetActiveWindow(), text, caption, MB_SYSTEMMODAL | MB_OKCANCEL) == IDCANCEL) {
    // The user gave up after an error: end at once, and not as a success.
    std::fflush(nullptr);
    std::_Exit(1);
  }
}

// ---- CFiles -----------------------------------------------------------------

CFiles::CFiles() : errors_(new CErrors) { fileName_[0] = 0; }

CFiles::~CFiles() { delete errors_; }

void CFiles::Report(const char* caption, const char* name) {
  static constexpr char kPrefix[] = "Sur le fichier : ";
  char text[128];
  // The text is the prefix, then the shortened name, then the line that DriveFolderLine gives for
  // the name.
  std::memcpy(text, kPrefix, sizeof kPrefix);
  ShortName(text + sizeof kPrefix - 1, sizeof text - (sizeof kPrefix - 1), name ? name : "");
  errors_->Error(caption, (text + DriveFolderLine(name)).c_str());
}

int32_t CFiles::FileOpen(const char* name, int32_t mode, HANDLE* handle) {
  *handle = INVALID_HANDLE_VALUE;
  HANDLE h = INVALID_HANDLE_VALUE;
  // Only kModeRead and kModeWrite open anything. Write mode creates or truncates the file, with no
  // sharing. Any other mode, or a null name, is reported and returns kErrOpen, leaving the handle
  // invalid.
  if (name && mode == kModeRead) {
    h = compat::OpenFileBounded(name, compat::kLargestFile);
  } else if (name && mode == kModeWrite) {
    h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) {
    Report("ERREUR FileOpen", name);
    return kErrOpen;
  }
  *handle = h;
  // The shortened name is kept for later error reports. It belongs to the last file opened, not to
  // any one handle.
  ShortName(fileName_, sizeof fileName_, name);
  return 0;
}

int32_t CFiles::FileRead(HANDLE h, void* buffer, uint32_t count, uint32_t* read) {
  auto* p = static_cast<char*>(buffer);
  uint32_t total = 0;
  int32_t result = 0;
  while (total < count) {
    // Reads in pieces of at most 512 bytes until count is reached. Example: 1200 bytes are read as
    // 512, 512 and 176.
    DWORD piece = count - total < 512 ? count - total : 512;
    DWORD got = 0;
    if (!ReadFile(h, p + total, piece, &got, nullptr)) {
      Report("ERREUR ReadFile", fileName_);
      result = kErrRead;
      break;
    }
    // End of file stops the loop early with result 0, and read then holds the shorter total.
    if (got == 0) break;
    total += got;
  }
  *read = total;
  return result;
}

int32_t CFiles::FileWrite(HANDLE h, const void* buffer, uint32_t count, uint32_t* written) {
  DWORD n = 0;
  BOOL ok = WriteFile(h, buffer, count, &n, nullptr);
  *written = n;
  // A write that stores fewer bytes than asked is reported as an error too.
  if (!ok || n != count) {
    Report("ERREUR WriteFile", fileName_);
    return kErrWrite;
  }
  return 0;
}

int32_t CFiles::FileClose(HANDLE h) {
  if (!CloseHandle(h)) {
    errors_->Error("ERREUR CloseFile", "");
    return kErrClose;
  }
  return 0;
}

int32_t CFiles::FileGetLen(HANDLE h, uint32_t* length) {
  DWORD size = GetFileSize(h, nullptr);
  // GetFileSize returns only the low 32 bits. A real size can equal INVALID_FILE_SIZE, so
  // GetLastError tells the two cases apart.
  if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
    Report("ERREUR File Get Len", fileName_);
    return kErrGetLen;
  }
  *length = size;
  return 0;
}

int32_t CFiles::FileCopy(HANDLE destination, HANDLE source) {
  char buffer[2048];
  for (;;) {
    uint32_t got = 0, written = 0;
    // Copies 2048 bytes at a time from the current positions until a read gives nothing. FileRead
    // and FileWrite show their own error boxes, and the copy always returns 0.
    FileRead(source, buffer, sizeof buffer, &got);
    FileWrite(destination, buffer, got, &written);
    if (got == 0) return 0;
  }
}

int32_t CFiles::FileMoveIn(HANDLE h, int32_t position, uint32_t* newPosition) {
  // The position counts from the file's start. Only the low 32 bits of the new position are
  // returned.
  DWORD at = SetFilePointer(h, position, nullptr, FILE_BEGIN);
  if (at == INVALID_SET_FILE_POINTER) return kErrMove;
  *newPosition = at;
  return 0;
}

int32_t CFiles::FileRelativeMoveIn(HANDLE h, int32_t distance, uint32_t* newPosition) {
  DWORD at = SetFilePointer(h, distance, nullptr, FILE_CURRENT);
  if (at == INVALID_SET_FILE_POINTER) return kErrRelativeMove;
  *newPosition = at;
  return 0;
}

int32_t CFiles::IsFileExist(const char* name) {
  return name && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int32_t CFiles::FileBrowse(HWND owner, const char* title, const char* defaultExtension, const char* filter,
                           int32_t mode, char* path) {
  char file[256], file_title[256];
  if (!compat::browse_for_file(owner, title, defaultExtension, filter, mode, file, file_title, sizeof file))
    return kErrBrowse;
  // path receives the full chosen name, up to 256 bytes with its zero.
  if (path) std::memcpy(path, file, std::strlen(file) + 1);
  return 0;
}

// ---- flat interface ---------------------------------------------------------

CFiles* _pCFiles = nullptr;
CErrors* _pCErrors = nullptr;

namespace {
// Without the global object: the hook, and -1.
template <typename Obj, typename Fn>
auto Forward(Obj* obj, Fn fn) -> decltype(fn(*obj)) {
  // Without the object, the debug hook is called and -1 is returned. Otherwise the call's own
  // result is passed back.
  if (!obj) {
    BreakDebug();
    return -1;
  }
  return fn(*obj);
}
}  // namespace

void C_CreateFilesObj() {
  delete _pCFiles;
  _pCFiles = new CFiles;
}
void C_DeleteFilesObj() {
  delete _pCFiles;
  _pCFiles = nullptr;
}
int32_t C_FileOpen(const char* name, int32_t mode, HANDLE* handle) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileOpen(name, mode, handle); });
}
int32_t C_FileRead(HANDLE h, void* buffer, uint32_t count, uint32_t* read) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileRead(h, buffer, count, read); });
}
int32_t C_FileWrite(HANDLE h, const void* buffer, uint32_t count, uint32_t* written) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileWrite(h, buffer, count, written); });
}
int32_t C_FileClose(HANDLE h) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileClose(h); });
}
int32_t C_FileGetLen(HANDLE h, uint32_t* length) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileGetLen(h, length); });
}
int32_t C_FileCopy(HANDLE destination, HANDLE source) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileCopy(destination, source); });
}
int32_t C_FileMoveIn(HANDLE h, int32_t position, uint32_t* newPosition) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileMoveIn(h, position, newPosition); });
}
int32_t C_FileRelativeMoveIn(HANDLE h, int32_t distance, uint32_t* newPosition) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.FileRelativeMoveIn(h, distance, newPosition); });
}
int32_t C_IsFileExist(const char* name) {
  return Forward(_pCFiles, [&](CFiles& f) { return f.IsFileExist(name); });
}
int32_t C_FileBrowse(HWND owner, const char* title, const char* defaultExtension, const char* filter,
                     int32_t mode, char* path) {
  return Forward(_pCFiles,
                 [&](CFiles& f) { return f.FileBrowse(owner, title, defaultExtension, filter, mode, path); });
}

void C_CreateErrorsObj() {
  delete _pCErrors;
  _pCErrors = new CErrors;
}
void C_DeleteErrorsObj() {
  delete _pCErrors;
  _pCErrors = nullptr;
}
// Once the object exists, this and C_Erreur always return 0.
int32_t C_OutDebug(const char* text, uint32_t number) {
  return Forward(_pCErrors, [&](CErrors& e) {
    e.OutDebug(text, number);
    return 0;
  });
}
int32_t C_Erreur(const char* caption, const char* text) {
  return Forward(_pCErrors, [&](CErrors& e) {
    e.Error(caption, text);
    return 0;
  });
}
